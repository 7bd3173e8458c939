/*
 * Turns the text of command line options into checked dates, times, numbers, angles and offsets.
 * Most parsers cut the text with split, check the form of the pieces, convert them and then check
 * ranges; a bad value goes to fail, which throws InputError with the option's name in front.
 * read_real and check_jd report through their return value instead. Numbers are read with
 * from_chars, which ignores the locale.
 */
#include "cli/parse.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cli/quote.h"
#include "date/sccdate.h"

namespace cli {

namespace {

std::string quoted(std::string_view text) {
    return quote_value(text);
}

// Does not return, so code after a failed check can rely on what was checked.
[[noreturn]] void fail(std::string_view option, const std::string& what) {
    throw InputError(std::string(option) + ": " + what);
}

// An empty piece is refused, which is how a missing field, as in "12::30", is caught.
bool all_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// For text that all_digits accepted and whose length the caller has limited (four digits at most
// here), so it cannot overflow an int.
int to_int(std::string_view digits) {
    int v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v;
}

}  // namespace

// month must be 1 to 12, since it indexes the table. sccdileap decides whether February has 29
// days.
int days_in_month(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && cal::sccdileap(year) == 1) return 29;
    return kDays[month - 1];
}

// The year needs exactly four digits, month and day one or two: "2024-3-5" is accepted. A leading
// minus makes a fourth, empty piece and is refused.
Date parse_date(std::string_view option, std::string_view text) {
    const auto parts = split(text, '-');
    if (parts.size() != 3 || parts[0].size() != 4 || !all_digits(parts[0]) || parts[1].size() > 2 ||
        !all_digits(parts[1]) || parts[2].size() > 2 || !all_digits(parts[2]))
        fail(option, quoted(text) + " is not a date of the form YYYY-MM-DD");
    Date d{to_int(parts[0]), to_int(parts[1]), to_int(parts[2])};
    // Has to come before days_in_month, which would read outside its table for month 0 or 13.
    if (d.month < 1 || d.month > 12)
        fail(option, "month " + std::to_string(d.month) + " is outside 1 to 12");
    const int last = days_in_month(d.year, d.month);
    if (d.day < 1 || d.day > last)
        fail(option, "day " + std::to_string(d.day) + " is outside 1 to " + std::to_string(last) +
                         " for " + std::string(parts[0]) + "-" + std::string(parts[1]));
    return d;
}

// One or two digits a field, and seconds default to 0: "7:05" gives 7, 5, 0. Neither 24:00 nor a
// 60th second is accepted.
ClockTime parse_clock(std::string_view option, std::string_view text) {
    const auto parts = split(text, ':');
    bool ok = parts.size() == 2 || parts.size() == 3;
    for (auto p : parts) ok = ok && p.size() <= 2 && all_digits(p);
    if (!ok) fail(option, quoted(text) + " is not a time of the form HH:MM or HH:MM:SS");
    ClockTime t{to_int(parts[0]), to_int(parts[1]), parts.size() == 3 ? to_int(parts[2]) : 0};
    if (t.hours > 23) fail(option, "hour " + std::to_string(t.hours) + " is outside 0 to 23");
    if (t.minutes > 59)
        fail(option, "minutes " + std::to_string(t.minutes) + " are outside 0 to 59");
    if (t.seconds > 59)
        fail(option, "seconds " + std::to_string(t.seconds) + " are outside 0 to 59");
    return t;
}

int parse_int(std::string_view option, std::string_view text, int lo, int hi) {
    std::string_view body = text;
    // from_chars does not take a leading plus, so it is removed here.
    if (!body.empty() && body[0] == '+') body.remove_prefix(1);
    long long v = 0;
    const char* end = body.data() + body.size();
    auto [ptr, ec] = std::from_chars(body.data(), end, v);
    // Tested before the range, so "12x" is called no whole number. A number too long for long long
    // still has its digits consumed (ptr == end), so it passes here and is reported below as out
    // of range.
    if (body.empty() || body[0] == '+' || ptr != end || ec == std::errc::invalid_argument)
        fail(option, quoted(text) + " is not a whole number");
    // The ec test is needed besides the bounds: on overflow from_chars leaves v at 0, which may
    // lie between lo and hi.
    if (ec == std::errc::result_out_of_range || v < lo || v > hi)
        fail(option,
             quoted(text) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
}

// Surrounding blanks and one leading plus are allowed, so " +2.5 " gives 2.5, and an exponent too:
// "1e3" gives 1000. Infinity, nan and values too large for a double are refused. *value is written
// only on success.
bool read_real(std::string_view text, double* value) {
    text = trim(text);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    if (text.empty() || text[0] == '+') return false;
    const char* end = text.data() + text.size();
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

double parse_real(std::string_view option, std::string_view text) {
    double v = 0;
    if (!read_real(text, &v)) fail(option, quoted(text) + " is not a finite number");
    return v;
}

double parse_real(std::string_view option, std::string_view text, double lo, double hi) {
    const double v = parse_real(option, text);
    // Both bounds are allowed. A nan, which would pass both comparisons, has already been refused
    // by read_real.
    if (v < lo || v > hi) {
        char range[64];
        std::snprintf(range, sizeof range, " is outside %g to %g", lo, hi);
        fail(option, quoted(trim(text)) + range);
    }
    return v;
}

// Returns the complaint, or an empty text when the value is good; parse_jd puts the option's name
// in front. *value is already set when the range test fails, so use it only after an empty result.
std::string check_jd(std::string_view text, double* value) {
    if (!read_real(text, value)) return quoted(text) + " is not a finite number";
    if (*value < kMinJd || *value > kMaxJd)
        return quoted(trim(text)) + " is outside -10000000 to 10000000";
    return {};
}

double parse_jd(std::string_view option, std::string_view text) {
    double v = 0;
    const std::string what = check_jd(text, &v);
    if (!what.empty()) fail(option, what);
    return v;
}

namespace {

// [-]D.D: decimal degrees, to the nearest second of arc.
Dms parse_decimal_degrees(std::string_view option, std::string_view text, int max_deg) {
    // Reached from parse_dms only when the text holds a point. Digits are required before it but
    // not after: "12." is read as 12, while ".5" is refused.
    std::string_view body = text;
    const bool negative = !body.empty() && body[0] == '-';
    if (negative) body.remove_prefix(1);
    const std::size_t dot = body.find('.');
    const std::string_view whole = body.substr(0, dot), part = body.substr(dot + 1);
    if (whole.size() > 3 || !all_digits(whole) || (!part.empty() && !all_digits(part)) ||
        part.size() > 12)
        fail(option, quoted(text) + " is not an angle of the form [-]D:M:S or [-]D.D");
    double v = 0;
    std::from_chars(body.data(), body.data() + body.size(), v);
    // Compared before rounding, so a value just above the limit is refused even if it would round
    // down to it.
    if (v > max_deg)
        fail(option, quoted(text) + " is beyond " + std::to_string(max_deg) + " degrees");
    // Rounding the whole angle once lets seconds carry: 1.99999 gives 7199.964, so 7200 and
    // 2:00:00, not 1:59:60. For 12.51 the total is 45036: 45036 / 3600 = 12, 750 % 60 = 30 and
    // 45036 % 60 = 36.
    const long total = std::lround(v * 3600);
    Dms a{static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
          static_cast<int>(total % 60)};
    // The sign goes on each field, because degrees of 0 could not carry it: -0.5 becomes 0, -30,
    // 0.
    if (negative) a = {-a.deg, -a.min, -a.sec};
    return a;
}

}  // namespace

// Minutes and seconds may be left out: "12" gives 12, 0, 0. Text with a point goes to
// parse_decimal_degrees instead.
Dms parse_dms(std::string_view option, std::string_view text, int max_deg) {
    if (text.find('.') != std::string_view::npos)
        return parse_decimal_degrees(option, text, max_deg);
    std::string_view body = text;
    const bool negative = !body.empty() && body[0] == '-';
    if (negative) body.remove_prefix(1);
    const auto parts = split(body, ':');
    // split returns at least one piece, so parts[0] exists even for empty text, which all_digits
    // then refuses.
    bool ok = parts.size() <= 3 && parts[0].size() <= 3;
    for (std::size_t i = 0; i < parts.size(); ++i)
        ok = ok && all_digits(parts[i]) && (i == 0 || parts[i].size() <= 2);
    if (!ok) fail(option, quoted(text) + " is not an angle of the form [-]D:M:S");
    Dms a{to_int(parts[0]), parts.size() > 1 ? to_int(parts[1]) : 0,
          parts.size() > 2 ? to_int(parts[2]) : 0};
    if (a.min > 59) fail(option, "minutes " + std::to_string(a.min) + " are outside 0 to 59");
    if (a.sec > 59) fail(option, "seconds " + std::to_string(a.sec) + " are outside 0 to 59");
    // The limit itself is allowed but nothing past it: with max_deg 90, 90:0:0 passes and 90:0:1
    // does not.
    if (a.deg > max_deg || (a.deg == max_deg && (a.min > 0 || a.sec > 0)))
        fail(option, quoted(text) + " is beyond " + std::to_string(max_deg) + " degrees");
    if (negative) a = {-a.deg, -a.min, -a.sec};
    return a;
}

// plus and minus are capital letters, since the last character is raised to upper case before
// comparing. With 'N' and 'S', "33:52s" gives -33, -52, 0.
Dms parse_place_angle(std::string_view option, std::string_view text, int max_deg, char plus,
                      char minus) {
    // text.back() below needs at least one character; parse_dms reports the empty text.
    if (text.empty()) return parse_dms(option, text, max_deg);
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    const std::string form = " is not an angle of the form [-]D:M:S, [-]D.D, D:M:S" +
                             std::string(1, plus) + " or D.D" + std::string(1, minus);
    if (last != plus && last != minus) {
        if (std::isalpha(static_cast<unsigned char>(last))) fail(option, quoted(text) + form);
        return parse_dms(option, text, max_deg);
    }
    const std::string_view body = text.substr(0, text.size() - 1);
    // A minus sign and a direction letter together are refused, so the sign is set by one of them
    // only.
    if (body.empty() || body[0] == '-') fail(option, quoted(text) + form);
    Dms a = parse_dms(option, body, max_deg);
    if (last == minus) a = {-a.deg, -a.min, -a.sec};
    return a;
}

// Returns seconds, positive for '+'. The sign is required, and the hours need two digits: "-0530"
// gives 5 * 3600 + 30 * 60 = 19800, so -19800.
long parse_utc_offset(std::string_view option, std::string_view text) {
    auto bad = [&] {
        fail(option, quoted(text) + " is not an offset of the form +HH:MM or -HH:MM");
    };
    // bad() throws, so text[0] and the pieces below are read only from text of a fitting length.
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) bad();
    const bool west = text[0] == '-';
    std::string_view body = text.substr(1);
    std::string_view hh, mm = "00";
    if (body.size() == 2) {
        hh = body;
    } else if (body.size() == 4) {
        hh = body.substr(0, 2), mm = body.substr(2);
    } else if (body.size() == 5 && body[2] == ':') {
        hh = body.substr(0, 2), mm = body.substr(3);
    } else {
        bad();
    }
    if (!all_digits(hh) || !all_digits(mm)) bad();
    const int h = to_int(hh), m = to_int(mm);
    if (m > 59) fail(option, "minutes " + std::to_string(m) + " are outside 0 to 59");
    // Checked in minutes without the sign, so the limit is the same both ways: 14:00 passes, 14:01
    // does not.
    if (h * 60 + m > 14 * 60) fail(option, quoted(text) + " is beyond 14 hours");
    const long seconds = h * 3600L + m * 60L;
    return west ? -seconds : seconds;
}

// n separators give n + 1 pieces, empty ones included: "a::b" gives "a", "" and "b". The pieces
// are views into text, whose characters must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t pos = text.find(sep, start);
        parts.push_back(text.substr(start, pos == std::string_view::npos ? pos : pos - start));
        if (pos == std::string_view::npos) return parts;
        start = pos + 1;
    }
}

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    std::size_t b = s.find_first_not_of(ws);
    // Blank text has no first character to keep; without this return, substr would throw on npos.
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

}  // namespace cli
