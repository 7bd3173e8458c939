// What the commands that list events in time (stations, ingresses, transits, returns, lunar)
// share: their range of days, their instants as text, and one writer that prints each event
// as a text line, a csv row or a JSON line the moment it is found.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/zoneopts.h"

namespace CLI {
class App;
}

namespace cli {

// --from and --to (both required) and --format.
void add_range_options(CLI::App* cmd, std::string& from, std::string& to, std::string& format);

// The zone options of an event command: with one, the days of --from and --to are the zone's
// and every instant is also given on its clock; without, Universal Time only.
void add_output_zone_options(CLI::App* cmd, StartOptions& zone);

enum class Format { text, csv, json };

// --format's value; throws InputError for anything but text, csv and json.
Format parse_format(const std::string& text);

// The days --from to --to: from 0h of the first to the end of the last, in Universal Time or,
// with a zone, on the zone's clock. A --to before --from throws InputError.
struct DayRange {
    double from_jd, to_jd;
};
DayRange day_range(const std::string& from, const std::string& to, const StartOptions& zone);

// An instant to the nearest minute in UT: "2027-01-09T23:11Z" (iso) or "2027-01-09 23:11 UT".
std::string minute_text(double jd, bool iso);
// A longitude as the table prints it: degrees, sign code, minutes ("29CP30").
std::string sign_form(double longitude);

// One value of an event's record; an absent one is an empty csv cell and no JSON key.
struct Field {
    const char* key;
    enum class Type { text, real, absent } type;
    std::string text;
    double real = 0;
};
Field text_field(const char* key, std::string value);
Field real_field(const char* key, double value);
Field absent_field(const char* key);

// Writes the events of one command as they come: a csv header of the record's keys first, and
// the output handed on at least every quarter second, so that a long search shows its first
// events at once and a reader of a pipe gets them as they are found.
class EventWriter {
  public:
    EventWriter(std::ostream& out, Format format, const std::vector<const char*>& keys);
    EventWriter(const EventWriter&) = delete;
    EventWriter& operator=(const EventWriter&) = delete;
    // The fields in the order of the keys; text_line (without its newline) for text.
    void write(const std::vector<Field>& fields, const std::string& text_line);
    // Hands on what is buffered; the command calls it once it has written its last event.
    void flush();

  private:
    std::ostream& out_;
    Format format_;
    std::string buf_;
    std::chrono::steady_clock::time_point last_flush_;
};

// The instant of an event in UT and, with a zone, on its clock: the fields utc and local.
void add_instant_fields(std::vector<Field>& fields, double jd, const StartOptions* zone);
// "2027-01-09 23:11 UT" or, with a zone, followed by two spaces and the zone's clock.
std::string instant_text(double jd, const StartOptions* zone);

}  // namespace cli
