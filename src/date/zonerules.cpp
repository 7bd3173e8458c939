/*
 * Finds the offset, summer-time shift and abbreviation of a zone at an instant, and the periods in
 * which its clock shows a given local time. ZoneRules::load reads a compiled zone file and keeps
 * the result; parse turns the bytes into sorted changes, their types and, from the text at the
 * end, a PosixRule. ZoneRules::at searches the changes and hands instants from the last one on to
 * that rule, if there is one; at_local walks the periods that at returns. Instants are seconds
 * since 1970-01-01 0h UT, offsets are seconds east, and a period includes its begin but not its
 * end.
 */
#include "date/zonerules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "astro/start.h"

namespace cal {

namespace {

constexpr long kDay = 86400;

int year_of(long long t) {
    return astro::civil_from_seconds(t).year;
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// A cursor over the text of a rule.
struct Reader {
    std::string_view s;
    std::size_t i = 0;
    bool done() const { return i >= s.size(); }
    char peek() const { return done() ? '\0' : s[i]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++i;
        return true;
    }
    // Stops after max_digits and leaves further digits for the next token to trip over: in
    // "M123.1.0" it takes 12, and the 3 stands where a point is needed.
    bool number(long* v, int max_digits) {
        int n = 0;
        long x = 0;
        while (!done() && std::isdigit(static_cast<unsigned char>(s[i])) && n < max_digits)
            x = x * 10 + (s[i++] - '0'), ++n;
        *v = x;
        return n > 0;
    }
    // A zone abbreviation: three or more letters, or <...> of letters, digits, + and -.
    bool name(std::string* out) {
        const std::size_t b = i;
        if (take('<')) {
            while (!done() && s[i] != '>') {
                const char c = s[i];
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-')
                    return false;
                ++i;
            }
            // Past the '>' the length must drop both brackets: for <+03>, b is 0 and i is 5, which
            // leaves the 3 characters +03.
            if (!take('>')) return false;
            *out = std::string(s.substr(b + 1, i - b - 2));
            return out->size() >= 3;
        }
        while (!done() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
        *out = std::string(s.substr(b, i - b));
        return out->size() >= 3;
    }
    // [+-]hh[:mm[:ss]], as seconds; `max_hours` bounds the hours.
    bool clock(long* seconds, long max_hours) {
        // The sign is taken first and applied to the whole sum, so -3:30 is -12600 seconds, not -3
        // hours plus 30 minutes.
        const bool minus = take('-');
        if (!minus) take('+');
        long h = 0, m = 0, sec = 0;
        if (!number(&h, 3) || h > max_hours) return false;
        if (take(':')) {
            if (!number(&m, 2) || m > 59) return false;
            if (take(':') && (!number(&sec, 2) || sec > 59)) return false;
        }
        *seconds = (h * 3600 + m * 60 + sec) * (minus ? -1 : 1);
        return true;
    }
};

// Day of the week (0 = Sunday) of the days since 1970-01-01, a Thursday.
int weekday(long long days) {
    // A C++ remainder takes the sign of the dividend, so 7 is added for days before 1970: day -5
    // gives -1, then 6, a Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

}  // namespace

std::optional<PosixRule> PosixRule::parse(std::string_view text) {
    PosixRule r;
    Reader in{text};
    long west = 0;
    if (!in.name(&r.std_name_) || !in.clock(&west, 24)) return std::nullopt;
    // The text counts west as positive and the fields count east, hence the minus: EST5 becomes
    // -18000.
    r.std_offset_ = -west;
    if (in.done()) return r;
    if (!in.name(&r.dst_name_)) return std::nullopt;
    r.has_dst_ = true;
    // One hour ahead of standard time, unless the text gives summer time an offset of its own,
    // which is a full offset from Universal Time and not a shift.
    r.dst_offset_ = r.std_offset_ + 3600;
    if (!in.done() && in.peek() != ',') {
        if (!in.clock(&west, 24)) return std::nullopt;
        r.dst_offset_ = -west;
    }
    // Without dates, the rule the C library assumes: the United States' since 2007.
    r.start_ = {'M', 0, 2, 3, 7200};
    r.end_ = {'M', 0, 1, 11, 7200};
    if (in.done()) return r;
    // Reads one change date: month, week and weekday after M, a day from 1 after J, or a bare day
    // number from 0. The time is 02:00 unless a /time follows.
    auto change = [&](Change* c) {
        if (!in.take(',')) return false;
        long a = 0, b = 0, d = 0;
        if (in.take('M')) {
            if (!in.number(&a, 2) || !in.take('.') || !in.number(&b, 1) || !in.take('.') ||
                !in.number(&d, 1) || a < 1 || a > 12 || b < 1 || b > 5 || d > 6)
                return false;
            *c = {'M', static_cast<int>(d), static_cast<int>(b), static_cast<int>(a), 7200};
        } else if (in.take('J')) {
            if (!in.number(&a, 3) || a < 1 || a > 365) return false;
            *c = {'J', static_cast<int>(a), 0, 0, 7200};
        } else {
            if (!in.number(&a, 3) || a > 365) return false;
            *c = {'D', static_cast<int>(a), 0, 0, 7200};
        }
        // The time may be negative or run past a day, so a change can fall off its named date: /-1
        // means 23:00 the day before.
        if (in.take('/') && !in.clock(&c->time, 167)) return false;
        return true;
    };
    // A start without an end, or text left over, rejects the whole rule.
    if (!change(&r.start_) || !change(&r.end_) || !in.done()) return std::nullopt;
    return r;
}

// The instant of a change in a year, its local time read at `offset` east.
long long PosixRule::change_in(const Change& c, int year, long offset) const {
    const long long jan1 = astro::days_from_civil(year, 1, 1);
    long long days = 0;
    switch (c.kind) {
        case 'J':
            // J days never count 29 February, so J60 is 1 March in every year; from there on a
            // leap year needs one day more.
            days = jan1 + c.day - 1 + (leap(year) && c.day >= 60 ? 1 : 0);
            break;
        case 'D':
            // This form does count 29 February: 59 is that day in a leap year and 1 March in other
            // years.
            days = jan1 + c.day;
            break;
        default: {
            const long long first = astro::days_from_civil(year, c.month, 1);
            static constexpr std::array<int, 12> kLength = {31, 28, 31, 30, 31, 30,
                                                            31, 31, 30, 31, 30, 31};
            const int length = kLength[c.month - 1] + (c.month == 2 && leap(year) ? 1 : 0);
            // Steps from the 1st to the wanted weekday, then on by whole weeks. March 2027 begins
            // on a Monday, so the Sunday of week 5 gives 6 + 28 = 34, which drops to 27, the 28th
            // of the month.
            int d = (c.day - weekday(first) + 7) % 7 + 7 * (c.week - 1);
            while (d >= length) d -= 7;  // week 5: the last such day
            days = first + d;
        }
    }
    return days * kDay + c.time - offset;
}

ZonePeriod PosixRule::period(bool dst) const {
    ZonePeriod p;
    p.dst = dst;
    p.offset = dst ? dst_offset_ : std_offset_;
    p.save = dst ? dst_offset_ - std_offset_ : 0;
    p.abbrev = dst ? dst_name_ : std_name_;
    return p;
}

ZonePeriod PosixRule::at(long long t) const {
    if (!has_dst_) return period(false);
    // As the C library decides it: from the two changes of the Universal Time year.
    const int y = year_of(t);
    // Each change is read on the clock in force just before it. For EST5EDT, 02:00 is 07:00 UT at
    // the start of summer time and 06:00 UT at its end.
    const long long on = change_in(start_, y, std_offset_);
    const long long off = change_in(end_, y, dst_offset_);
    // Where summer spans the new year, the start falls later in the year than the end, and summer
    // time is then everything outside the stretch between them.
    const bool dst = on > off ? (t < off || t >= on) : (t >= on && t < off);
    ZonePeriod p = period(dst);
    std::vector<long long> changes;
    // The years on either side supply the begin for an instant before this year's first change and
    // the end for one after its last.
    for (int yy = y - 1; yy <= y + 1; ++yy) {
        changes.push_back(change_in(start_, yy, std_offset_));
        changes.push_back(change_in(end_, yy, dst_offset_));
    }
    std::sort(changes.begin(), changes.end());
    for (long long c : changes) {
        if (c <= t) p.begin = c;
        if (c > t && p.end == LLONG_MAX) p.end = c;
    }
    return p;
}

namespace {

// Big-endian integers of the file.
long long be(std::string_view s, std::size_t at, int bytes) {
    // The caller must have checked that the bytes are there. Four-byte values go through int32_t
    // to keep their sign: FF FF FF FF is -1.
    unsigned long long v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | static_cast<unsigned char>(s[at + k]);
    if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return static_cast<long long>(v);
}

// The counts in a header, in file order. size gives the length of the data block they describe: 2
// changes, 2 types and 8 characters with 4-byte times make 8 + 2 + 12 + 8 = 30 bytes.
struct Counts {
    long long isut, isstd, leap, time, type, chars;
    std::size_t size(int time_bytes) const {
        return static_cast<std::size_t>(time * time_bytes + time + type * 6 + chars +
                                        leap * (time_bytes + 4) + isstd + isut);
    }
};

bool read_header(std::string_view s, std::size_t at, Counts* c) {
    if (s.size() < at + 44 || s.substr(at, 4) != "TZif") return false;
    *c = {be(s, at + 20, 4), be(s, at + 24, 4), be(s, at + 28, 4),
          be(s, at + 32, 4), be(s, at + 36, 4), be(s, at + 40, 4)};
    // The bounds keep the sums in size small and non-negative. One type at least is needed because
    // first_type falls back on index 0.
    return c->isut >= 0 && c->isstd >= 0 && c->leap >= 0 && c->time >= 0 && c->type >= 1 &&
           c->type <= 256 && c->chars >= 0 && c->time < 100000 && c->chars < 100000 &&
           c->leap < 100000 && c->isut <= c->type && c->isstd <= c->type;
}

}  // namespace

std::shared_ptr<const ZoneRules> ZoneRules::parse(std::string_view s, std::string* why) {
    auto bad = [&](const char* what) {
        if (why) *why = what;
        return nullptr;
    };
    Counts c{};
    if (!read_header(s, 0, &c)) return bad("not a compiled zone file");
    const char version = s[4];
    std::size_t at = 44;
    int time_bytes = 4;
    if (version >= '2') {
        // The 64-bit block after the 32-bit one.
        at += c.size(4);
        if (!read_header(s, at, &c)) return bad("a damaged compiled zone file");
        at += 44;
        time_bytes = 8;
    }
    // This check covers the reads of the data block below, which then need to test only the
    // indexes stored in it.
    if (s.size() < at + c.size(time_bytes)) return bad("a truncated compiled zone file");
    auto z = std::make_shared<ZoneRules>();
    for (long long k = 0; k < c.time; ++k)
        z->transitions_.push_back(be(s, at + static_cast<std::size_t>(k * time_bytes), time_bytes));
    at += static_cast<std::size_t>(c.time * time_bytes);
    for (long long k = 0; k < c.time; ++k) {
        const auto type = static_cast<unsigned char>(s[at + static_cast<std::size_t>(k)]);
        if (type >= c.type) return bad("a damaged compiled zone file");
        z->types_of_.push_back(type);
    }
    at += static_cast<std::size_t>(c.time);
    const std::size_t chars = at + static_cast<std::size_t>(c.type * 6);
    for (long long k = 0; k < c.type; ++k) {
        const std::size_t e = at + static_cast<std::size_t>(k * 6);
        const auto idx = static_cast<unsigned char>(s[e + 5]);
        if (idx >= c.chars) return bad("a damaged compiled zone file");
        // An abbreviation runs to its NUL and an index may point inside a longer one: index 1 in
        // "AEST" reads "EST".
        std::string_view abbr = s.substr(chars + idx, static_cast<std::size_t>(c.chars - idx));
        abbr = abbr.substr(0, abbr.find('\0'));
        z->types_.push_back({static_cast<long>(be(s, e, 4)), s[e + 4] != 0, std::string(abbr)});
    }
    // The binary search in ZoneRules::at needs the changes in ascending order.
    if (!std::is_sorted(z->transitions_.begin(), z->transitions_.end()))
        return bad("a damaged compiled zone file");
    // Moves from the end of the type indexes to the end of the block, past the leap-second entries
    // and flags, which are not used.
    at += c.size(time_bytes) - static_cast<std::size_t>(c.time * (time_bytes + 1));
    if (version >= '2' && at < s.size() && s[at] == '\n') {
        const std::size_t end = s.find('\n', at + 1);
        // With an empty or unreadable rule footer_ stays unset, and the type of the last change
        // then holds for good.
        if (end != std::string_view::npos && end > at + 1)
            z->footer_ = PosixRule::parse(s.substr(at + 1, end - at - 1));
    }
    return z;
}

std::string zone_directory() {
    const char* dir = std::getenv("TZDIR");
    return dir && *dir ? dir : "/usr/share/zoneinfo";
}

// The name is appended to the zone directory, so a leading slash, an empty part, "." and ".." are
// refused; America/Port-au-Prince passes.
bool safe_zone_name(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '/') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char ch : part)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '+' &&
                ch != '-' && ch != '.')
                return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::shared_ptr<const ZoneRules> ZoneRules::load(std::string_view name, std::string* why) {
    // Loaded once a process: the tool reads one zone for every instant of a long listing.
    static std::mutex lock;
    // Keyed by name alone: a later change of TZDIR does not affect a zone already loaded.
    static std::map<std::string, std::shared_ptr<const ZoneRules>, std::less<>> loaded;
    if (!safe_zone_name(name)) {
        if (why) *why = "not a zone name";
        return nullptr;
    }
    const std::lock_guard<std::mutex> hold(lock);
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    const std::string path = zone_directory() + "/" + std::string(name);
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (why) *why = "no such zone";
        return nullptr;
    }
    std::string bytes;
    char buf[4096];
    // The last, short read fails the stream but still delivers bytes, so gcount is tested too.
    while (f.read(buf, sizeof buf) || f.gcount() > 0) {
        bytes.append(buf, static_cast<std::size_t>(f.gcount()));
        if (bytes.size() > (1u << 20)) break;  // no zone file is near this size
    }
    auto z = parse(bytes, why);
    // A failure is not kept, so asking again tries the file again and sets why again.
    if (z) loaded.emplace(std::string(name), z);
    return z;
}

std::size_t ZoneRules::first_type() const {
    // Before the first change, the first standard-time type, as the C library takes it.
    for (std::size_t i = 0; i < types_.size(); ++i)
        if (!types_[i].dst) return i;
    return 0;
}

// The period that change number n - 1 began (n = 0: the one before any change), of `type`.
ZonePeriod ZoneRules::period_of(std::size_t n, std::size_t type) const {
    const Type& ty = types_[type];
    ZonePeriod p;
    p.offset = ty.offset;
    p.dst = ty.dst;
    p.abbrev = ty.abbrev;
    if (n > 0) p.begin = transitions_[n - 1];
    if (n < transitions_.size()) p.end = transitions_[n];
    p.mean_time = n == 0 && ty.abbrev == "LMT";
    if (ty.dst) {
        // The files say only that a period is summer time, not by how much: measured
        // against the nearest standard time before it, or after it where the zone changed
        // its standard offset in between (Apia's summer of 2011 across the date line).
        auto plausible = [&](long standard) {
            return ty.offset - standard > 0 && ty.offset - standard <= 2 * 3600;
        };
        std::optional<long> before, after;
        // Entry n - 1 is the summer period itself, so the search passes over it to earlier ones.
        for (std::size_t k = n; k-- > 0 && !before;)
            if (!types_[types_of_[k]].dst) before = types_[types_of_[k]].offset;
        if (!before && n == 0 && !types_[first_type()].dst) before = types_[first_type()].offset;
        for (std::size_t k = n; k < transitions_.size() && !after; ++k)
            if (!types_[types_of_[k]].dst) after = types_[types_of_[k]].offset;
        long standard = ty.offset - 3600;
        // The standard time before wins unless only the one after gives a shift above zero and up
        // to two hours. For Apia, +14:00 against -11:00 is 25 hours but against +13:00 is one, so
        // save is 3600. With neither known, one hour is assumed.
        if (before && (plausible(*before) || !after || !plausible(*after)))
            standard = *before;
        else if (after)
            standard = *after;
        p.save = ty.offset - standard;
    }
    return p;
}

ZonePeriod ZoneRules::at(long long t) const {
    if (transitions_.empty() || t < transitions_.front()) return period_of(0, first_type());
    // n counts the changes at or before t, so an instant equal to a change belongs to the period
    // it begins.
    const std::size_t n = static_cast<std::size_t>(
        std::upper_bound(transitions_.begin(), transitions_.end(), t) - transitions_.begin());
    if (n == transitions_.size() && footer_) {
        ZonePeriod p = footer_->at(t);
        // The rule knows nothing of the file's changes and may put the begin before the last of
        // them; cutting it there keeps the periods from overlapping.
        if (p.begin < transitions_.back()) p.begin = transitions_.back();
        return p;
    }
    return period_of(n, types_of_[n - 1]);
}

ZoneRules::Local ZoneRules::at_local(long long local) const {
    // No offset exceeds a day and two hours, so every period that can show `local` overlaps
    // the instants within that much of it.
    constexpr long long kReach = 26 * 3600 + 1;
    std::vector<ZonePeriod> near;
    for (ZonePeriod p = at(local - kReach);; p = at(p.end)) {
        near.push_back(p);
        if (p.end == LLONG_MAX || p.end > local + kReach || near.size() > 64) break;
    }
    Local r;
    std::vector<ZonePeriod> hits;
    for (const ZonePeriod& p : near) {
        // Reads the clock with the period's own offset and keeps the period if the instant falls
        // inside it. When EST5EDT ends summer time at 06:00 UT, 01:30 gives 05:30 and 06:30 UT,
        // one in each period, so it is repeated. When summer time starts at 07:00 UT, 02:30 gives
        // 07:30 and 06:30 UT, both outside their periods, so it is skipped.
        const long long t = local - p.offset;
        if (t >= p.begin && t < p.end) hits.push_back(p);
    }
    if (hits.size() >= 2) {
        // The periods were gathered in time order, so first is the earlier reading.
        r.kind = Local::repeated;
        r.first = hits[0];
        r.second = hits[1];
    } else if (hits.size() == 1) {
        r.first = r.second = hits[0];
    } else {
        r.kind = Local::skipped;
        // The last period whose clock had begun before `local`, and the one after it.
        std::size_t k = 0;
        for (std::size_t i = 0; i < near.size(); ++i)
            if (near[i].begin == LLONG_MIN || near[i].begin + near[i].offset <= local) k = i;
        r.first = near[k];
        r.second = near[std::min(k + 1, near.size() - 1)];
    }
    return r;
}

std::string offset_text(long seconds_east) {
    // The sign is printed apart from the digits because the hours can be zero: -1800 gives -00:30,
    // and 1172 gives +00:19:32.
    const long a = seconds_east < 0 ? -seconds_east : seconds_east;
    char buf[32];
    if (a % 60 != 0)
        std::snprintf(buf, sizeof buf, "%c%02ld:%02ld:%02ld", seconds_east < 0 ? '-' : '+',
                      a / 3600, a / 60 % 60, a % 60);
    else
        std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", seconds_east < 0 ? '-' : '+', a / 3600,
                      a / 60 % 60);
    return buf;
}

}  // namespace cal
