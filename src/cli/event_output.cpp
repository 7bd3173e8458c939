/*
 * Supports commands that list events: it turns the --from and --to texts into a range of Julian
 * days, formats instants, and writes each event as text, csv or JSON. A command parses its format
 * and range first, builds an EventWriter with its keys, passes one vector of fields per event to
 * write, and calls flush at the end. The writer gathers output in one buffer and hands it on by
 * size or elapsed time. Whether a zone was given decides both where days begin and whether local
 * times appear.
 */
#include "cli/event_output.h"

#include <date/date.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "astro/start.h"
#include "astro/zodiac.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/parse.h"
#include "cli/quote.h"

namespace cli {

namespace {

using astro::kUnixEpochJd;

// Under this much buffered text, and this soon after the last hand-over, output waits.
constexpr std::size_t kFlushBytes = 1 << 16;
constexpr auto kFlushInterval = std::chrono::milliseconds(250);

// The date's 0h UT as a Julian day: 1970-01-02 is one day after the epoch, so kUnixEpochJd + 1.
double jd_of(const Date& d) {
    return kUnixEpochJd + static_cast<double>(astro::days_from_civil(d.year, d.month, d.day));
}

// A day has 1440 minutes, and rounding is to the nearest one, so 23:59:40 becomes 00:00 of the
// next day.
long long unix_minute(double jd) {
    return std::llround((jd - kUnixEpochJd) * 1440);
}

// The instant at which a local date begins in the zone.
double local_midnight(const StartOptions& zone, const Date& d) {
    // A copy is changed, so the caller's zone options keep their own date and time.
    StartOptions o = zone;
    o.date = iso_date(d.year, d.month, d.day);
    o.time = "00:00";
    return resolve_start(o).juldate;
}

Date next_day(const Date& d) {
    // Going through sys_days carries over month and year ends: 2027-02-28 becomes 2027-03-01,
    // where adding 1 to the day number would give no valid date.
    const date::year_month_day n{date::sys_days{date::year{d.year} / d.month / d.day} +
                                 date::days{1}};
    return {static_cast<int>(n.year()), static_cast<int>(static_cast<unsigned>(n.month())),
            static_cast<int>(static_cast<unsigned>(n.day()))};
}

}  // namespace

Format parse_format(const std::string& text) {
    if (text == "text") return Format::text;
    if (text == "csv") return Format::csv;
    if (text == "json") return Format::json;
    throw InputError("--format: " + quote_value(text) + " is not one of text, csv, json");
}

DayRange day_range(const std::string& from_text, const std::string& to_text,
                   const StartOptions& zone) {
    const Date from = parse_date("--from", from_text);
    const Date to = parse_date("--to", to_text);
    // The order is checked on the plain dates, before a zone comes into play. Equal dates pass and
    // give a range of one day.
    if (jd_of(to) < jd_of(from))
        throw InputError("--to: " + quote_value(to_text) + " is before --from " +
                         quote_value(from_text));
    if (!zone_given(zone)) return {jd_of(from), jd_of(to) + 1};
    // The end is the next day's own midnight, not the start of the last day plus 1, because a
    // local day on which the clocks change does not last 24 hours.
    return {local_midnight(zone, from), local_midnight(zone, next_day(to))};
}

std::string minute_text(double jd, bool iso) {
    using namespace std::chrono;
    // Rounding comes before formatting, so a carry past midnight moves the date along with the
    // clock.
    const auto m = sys_time<minutes>(minutes(unix_minute(jd)));
    return date::format(iso ? "%Y-%m-%dT%H:%MZ" : "%Y-%m-%d %H:%M UT", m);
}

std::string sign_form(double longitude) {
    return astro::sign_form_text(longitude);
}

void add_range_options(CLI::App* cmd, std::string& from, std::string& to, std::string& format) {
    cmd->add_option("--from", from, "First day, YYYY-MM-DD (from 0h UT, or 0h in the zone given)")
        ->type_name("YYYY-MM-DD")
        ->required();
    cmd->add_option("--to", to, "Last day, YYYY-MM-DD (to its end)")
        ->type_name("YYYY-MM-DD")
        ->required();
    cmd->add_option("--format", format, "text (default), csv or json")->type_name("text|csv|json");
}

void add_output_zone_options(CLI::App* cmd, StartOptions& zone) {
    // This call has to come first: get_option below finds only an option that is already
    // registered.
    add_zone_options(cmd, zone);
    // Here no zone option means Universal Time, not the system's zone.
    cmd->get_option("--zone")->description(
        "Hours WEST of Greenwich, added to local standard time to get Universal Time, -14 to 12 "
        "(5 for New York, -1 for Paris); default: Universal Time");
}

Field text_field(const char* key, std::string value) {
    return {key, Field::Type::text, std::move(value), 0};
}

Field real_field(const char* key, double value) {
    return {key, Field::Type::real, {}, value};
}

Field absent_field(const char* key) {
    return {key, Field::Type::absent, {}, 0};
}

// The number of fields depends on zone, so the command must add "local" to its keys under the same
// condition, directly after "utc".
void add_instant_fields(std::vector<Field>& fields, double jd, const StartOptions* zone) {
    fields.push_back(text_field("utc", minute_text(jd, true)));
    if (zone) fields.push_back(text_field("local", local_minute_text(*zone, jd, true)));
}

std::string instant_text(double jd, const StartOptions* zone) {
    return minute_text(jd, false) + (zone ? "  " + local_minute_text(*zone, jd, false) : "");
}

EventWriter::EventWriter(std::ostream& out, Format format, const std::vector<const char*>& keys)
    : out_(out), format_(format), last_flush_(std::chrono::steady_clock::now()) {
    // The header only goes into the buffer here. It leaves with the first hand-over, so a search
    // without events still prints it once flush is called.
    if (format_ != Format::csv) return;
    CsvRow header(buf_);
    for (const char* k : keys) header.text(k);
    header.end();
}

// A csv row is written by position and takes no notice of the keys, so fields in another order
// than the header's would land in the wrong columns. JSON takes its names from the fields
// themselves.
void EventWriter::write(const std::vector<Field>& fields, const std::string& text_line) {
    if (format_ == Format::text) {
        buf_ += text_line;
        buf_ += '\n';
    } else if (format_ == Format::csv) {
        CsvRow row(buf_);
        for (const Field& f : fields) {
            // An absent field takes the text branch with its empty string, which keeps the later
            // cells under their headers.
            if (f.type == Field::Type::real)
                row.real(f.real);
            else
                row.text(f.text);
        }
        row.end();
    } else {
        JsonWriter j(buf_);
        j.begin_object();
        for (const Field& f : fields) {
            if (f.type == Field::Type::absent) continue;
            j.key(f.key);
            if (f.type == Field::Type::real)
                j.real(f.real);
            else
                j.text(f.text);
        }
        j.end_object();
        buf_ += '\n';
    }
    // The clock is read only when an event is written: one coming 300 ms after the last hand-over
    // goes out at once, while a quick burst collects until 64 KiB or a quarter second is reached.
    const auto now = std::chrono::steady_clock::now();
    if (buf_.size() >= kFlushBytes || now - last_flush_ >= kFlushInterval) {
        flush();
        last_flush_ = now;
    }
}

// Nothing else empties the buffer after the last event, so what is still in it reaches the stream
// only through this call.
void EventWriter::flush() {
    write_text(out_, buf_);
    buf_.clear();
    out_.flush();
}

}  // namespace cli
