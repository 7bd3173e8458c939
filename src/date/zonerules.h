// A named zone's clock for every instant, read from the system's compiled zone files. A file
// lists its changes of offset up to some year and ends with a rule (a POSIX TZ string such as
// EST5EDT,M3.2.0,M11.1.0) that gives every later year; both are applied here, the way the C
// library's own localtime does, so that a zone keeps its daylight saving after 2037.
#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cal {

// One stretch of a zone's clock with the same offset: [begin, end) in seconds since
// 1970-01-01 0h UT.
struct ZonePeriod {
    long long begin = LLONG_MIN, end = LLONG_MAX;
    long offset = 0;  // seconds east of Greenwich, daylight saving included
    long save = 0;    // the daylight saving in it, seconds (0 in standard time)
    bool dst = false;
    bool mean_time = false;  // the zone's local mean time, before its first standard time
    std::string abbrev;
    long standard() const { return offset - save; }
};

// A rule of the POSIX TZ form "std offset [dst [offset] [,start[/time],end[/time]]]".
class PosixRule {
  public:
    // Empty when the text is not such a rule.
    static std::optional<PosixRule> parse(std::string_view text);
    ZonePeriod at(long long t) const;

  private:
    struct Change {
        char kind = 'M';  // 'J' day 1-365 without 29 February, 'D' day 0-365, 'M' month rule
        int day = 0, week = 0, month = 0;
        long time = 7200;  // local seconds after 0h of that day
    };
    long long change_in(const Change& c, int year, long offset) const;
    ZonePeriod period(bool dst) const;

    std::string std_name_, dst_name_;
    long std_offset_ = 0, dst_offset_ = 0;  // seconds east
    bool has_dst_ = false;
    Change start_, end_;
};

class ZoneRules {
  public:
    // The zone of that name from the system's database (TZDIR, else /usr/share/zoneinfo).
    // Empty, with the reason in *why, for a name that is not one (or not a safe file name).
    static std::shared_ptr<const ZoneRules> load(std::string_view name, std::string* why);
    // The same from the bytes of a compiled zone file.
    static std::shared_ptr<const ZoneRules> parse(std::string_view tzif, std::string* why);

    ZonePeriod at(long long t) const;

    // The instants whose clock reads local time `local` (seconds since 1970-01-01 0h on the
    // zone's clock): one, two where the clock shows it twice, none where it skips it. With
    // none, `first` and `second` are the periods before and after the gap.
    struct Local {
        enum Kind { unique, repeated, skipped } kind = unique;
        ZonePeriod first, second;
    };
    Local at_local(long long local) const;

  private:
    struct Type {
        long offset;
        bool dst;
        std::string abbrev;
    };
    ZonePeriod period_of(std::size_t transition_count, std::size_t type) const;
    std::size_t first_type() const;

    std::vector<long long> transitions_;   // instants of the changes, ascending
    std::vector<unsigned char> types_of_;  // type in force from each change on
    std::vector<Type> types_;
    std::optional<PosixRule> footer_;
};

// The directory of the compiled zone files: TZDIR, else /usr/share/zoneinfo.
std::string zone_directory();

// Whether text is a name that may be looked up as a file under the zone directory: letters,
// digits and "_+-./" only, no empty, "." or ".." component, not absolute.
bool safe_zone_name(std::string_view name);

// "+01:00", "-04:56:02": an offset east, its seconds shown only when it has some.
std::string offset_text(long seconds_east);

}  // namespace cal
