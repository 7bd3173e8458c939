#include "astro/ephemtable.h"

#include <charconv>
#include <cstdio>

#include "astro/ayanamsa.h"
#include "astro/calendar.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/start.h"
#include "astro/zodiac.h"

namespace astro {

namespace {

template <typename... Args>
std::string format(const char* fmt, Args... args) {
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, fmt, args...);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, n);
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, fmt, args...);
    return out;
}

struct Column {
    const int* deg;
    const char* sign;
    const int* min;
    const int* retro;  // nullptr: the Sun and the Moon carry no mark
};

// Read through the named globals at every row: they are references into chart A.
Column column(int i) {
    switch (i) {
        case 0:
            return {&P1ADEG, P1ASTR, &P1AMIN, nullptr};
        case 1:
            return {&P2ADEG, P2ASTR, &P2AMIN, nullptr};
        case 2:
            return {&P3ADEG, P3ASTR, &P3AMIN, &retro3};
        case 3:
            return {&P4ADEG, P4ASTR, &P4AMIN, &retro4};
        case 4:
            return {&P5ADEG, P5ASTR, &P5AMIN, &retro5};
        case 5:
            return {&P6ADEG, P6ASTR, &P6AMIN, &retro6};
        case 6:
            return {&P7ADEG, P7ASTR, &P7AMIN, &retro7};
        case 7:
            return {&P8ADEG, P8ASTR, &P8AMIN, &retro8};
        case 8:
            return {&P9ADEG, P9ASTR, &P9AMIN, &retro9};
        default:
            return {&P0ADEG, P0ASTR, &P0AMIN, &retro0};
    }
}

}  // namespace

std::string plain_text(const Pieces& pieces) {
    std::string out;
    for (const Piece& p : pieces) out += p.text;
    return out;
}

ShownHour shown_hour(HourClock clock, int hour, int evening) {
    if (clock == HourClock::typed12) return {hour, evening == 1 ? "PM" : "AM"};
    // The original rule called noon "12 AM"; noon is PM on every clock.
    if (hour == 0) return {12, "AM"};
    if (hour < 12) return {hour, "AM"};
    if (hour == 12) return {12, "PM"};
    return {hour - 12, "PM"};
}

std::string two_digit_text(int value) {
    // Anything below 10 gets the "0", negative values included ("0-5"); 16 bytes hold any int.
    char buf[16];
    char* p = buf;
    if (value < 10) *p++ = '0';
    p = std::to_chars(p, buf + sizeof buf, value).ptr;
    return std::string(buf, p);
}

Pieces header_pieces(HourClock clock) {
    const ShownHour h = shown_hour(clock, hours, morneve);
    Pieces out;
    out.push_back({"Start Day is ", kAttrLabel});
    out.push_back({format("%d/%d/%d", month, dayofmonth, year), kAttrValue});
    out.push_back({"  Time is ", kAttrLabel});
    out.push_back({format("%d:%s:%s %s", h.hour, two_digit_text(minutes).c_str(),
                          two_digit_text(seconds).c_str(), h.suffix),
                   kAttrValue});
    return out;
}

std::string instant_text(const StartInstant& s) {
    const ShownHour h = shown_hour(s.clock, s.hours, s.morneve);
    return format("%d/%d/%d %d:%s:%s %s zone %d%s%s", s.month, s.dayofmonth, s.year, h.hour,
                  two_digit_text(s.minutes).c_str(), two_digit_text(s.seconds).c_str(), h.suffix,
                  s.TIMEZONE, s.WAR ? " war" : "", s.SAVINGS ? " DST" : "");
}

Pieces row_pieces() {
    Pieces out;
    out.reserve(41);
    out.push_back({format("  %2d ", dayofmonth), kAttrTable});
    for (int i = 0; i < 10; ++i) {
        const Column c = column(i);
        out.push_back({format("%2d", *c.deg), kAttrDegrees});
        out.push_back({c.sign, kAttrSign});
        out.push_back({format(c.retro ? "%2d" : "%2d ", *c.min), kAttrMinutes});
        if (!c.retro) continue;
        if (*c.retro == 1) {
            out.push_back({"R", kAttrRetro});
        } else if (i < 9) {
            out.push_back({" ", kAttrMinutes});
        }
        // Pluto without a mark ends the row one column short, so nothing follows.
    }
    return out;
}

void advance_shown_day() {
    dayofmonth = static_cast<std::int16_t>(dayofmonth + 1);
    // One comparison per month, run in order; after one fires the next can no longer match
    // (dayofmonth is then 1), so at most one roll-over happens per day.
    auto roll = [](int m, int end, int next) {
        if (month == m && dayofmonth == end) {
            dayofmonth = 1;
            month = static_cast<std::int16_t>(next);
            return true;
        }
        return false;
    };
    roll(1, 32, 2);
    if (month == 2 && !is_leap_year(year)) roll(2, 29, 3);
    if (month == 2 && is_leap_year(year)) roll(2, 30, 3);
    roll(3, 32, 4);
    roll(4, 31, 5);
    roll(5, 32, 6);
    roll(6, 31, 7);
    roll(7, 32, 8);
    roll(8, 32, 9);
    roll(9, 31, 10);
    roll(10, 32, 11);
    roll(11, 31, 12);
    if (roll(12, 32, 1)) year = static_cast<std::int16_t>(year + 1);
}

void table_begin() {
    day = dayofmonth;
    caljuldt2(static_cast<double>(month), static_cast<double>(day), static_cast<double>(year),
              hours, minutes, seconds, morneve, TIMEZONE, WAR, SAVINGS);
}

Pieces table_next_row() {
    planetscalc();
    apply_zodiac_to_record(zodiac);
    fillplanetsA();
    convertplanetsA();
    Pieces row = row_pieces();
    juldate = juldate + 1.0;
    advance_shown_day();
    return row;
}

}  // namespace astro
