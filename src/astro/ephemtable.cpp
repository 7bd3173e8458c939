#include "astro/ephemtable.h"

#include <charconv>
#include <cstdio>
#include <string_view>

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

// Copies a C string without its end; the row's texts are a few bytes, shorter than a call.
char* put(char* p, const char* s) {
    while (*s) *p++ = *s++;
    return p;
}

// Room for any int that to_chars writes, sign included.
constexpr std::size_t kIntChars = 11;

// printf's "%2d" and the text around it, written with to_chars: a row holds 21 of them, and
// printf, or a string per piece, costs more than the row's arithmetic. Writes at most
// strlen(before) + kIntChars + strlen(after) bytes.
char* put_padded2(char* p, const char* before, int value, const char* after) {
    p = put(p, before);
    if (value >= 0 && value < 10) *p++ = ' ';
    p = std::to_chars(p, p + kIntChars, value).ptr;
    return put(p, after);
}

struct Column {
    const int* deg;
    const char* sign;
    const int* min;
    const int* retro;  // nullptr: the Sun and the Moon carry no mark
};

// Chart A's sign form of body i (the named globals P1ADEG ... are references into it), read
// afresh at every row.
Column column(int i) {
    SignForm& f = signformA[i];
    return {&f.DEG, f.STR, &f.MIN, kRetro[i]};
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

namespace {

// The row's pieces in order, given to a sink's number(before, value, after, attr) (printf's
// "%2d" with text around it) and text(s, attr): the one description of a row that the window's
// pieces and the batch tool's plain text are both made from.
template <typename Sink>
void emit_row(Sink& sink) {
    sink.number("  ", dayofmonth, " ", kAttrTable);
    for (int i = 0; i < kBodyCount; ++i) {
        const Column c = column(i);
        sink.number("", *c.deg, "", kAttrDegrees);
        sink.text(c.sign, kAttrSign);
        sink.number("", *c.min, c.retro ? "" : " ", kAttrMinutes);
        if (!c.retro) continue;
        if (*c.retro == 1) {
            sink.text("R", kAttrRetro);
        } else if (i < kBodyCount - 1) {
            sink.text(" ", kAttrMinutes);
        }
        // Pluto without a mark ends the row one column short, so nothing follows.
    }
}

// Most bytes emit_row writes: the day field (two spaces, a number, a space), then per body two
// numbers, the sign code (two letters) and at most two one-byte texts.
constexpr std::size_t kMaxRowText = 3 + kIntChars + kBodyCount * (2 * kIntChars + 2 + 2);

struct PiecesSink {
    Pieces& out;
    void number(const char* before, int value, const char* after, std::uint8_t attr) {
        char buf[2 + kIntChars + 2];  // every caller puts at most two bytes on either side
        out.push_back({std::string(buf, put_padded2(buf, before, value, after)), attr});
    }
    void text(const char* s, std::uint8_t attr) { out.push_back({s, attr}); }
};

struct TextSink {
    char* p;
    void number(const char* before, int value, const char* after, std::uint8_t) {
        p = put_padded2(p, before, value, after);
    }
    void text(const char* s, std::uint8_t) { p = put(p, s); }
};

void compute_row() {
    planetscalc();
    apply_zodiac_to_record(zodiac);
    fillplanetsA();
    convertplanetsA();
}

void step_row() {
    juldate = juldate + 1.0;
    advance_shown_day();
}

}  // namespace

Pieces row_pieces() {
    Pieces out;
    out.reserve(41);
    PiecesSink sink{out};
    emit_row(sink);
    return out;
}

void append_row_text(std::string& out) {
    char buf[kMaxRowText];
    TextSink sink{buf};
    emit_row(sink);
    out.append(buf, sink.p);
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
    compute_row();
    Pieces row = row_pieces();
    step_row();
    return row;
}

void table_next_row(std::string& text) {
    compute_row();
    append_row_text(text);
    step_row();
}

}  // namespace astro
