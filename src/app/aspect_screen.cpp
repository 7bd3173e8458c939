#include "app/aspect_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/entry.h"
#include "astro/aspects.h"
#include "astro/calendar.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "ui/key.h"
#include "win/win.h"

namespace app {

namespace {

constexpr ASPECTINFO kInitialAspects = {
    "03", "02", "1949", "08",  "06", "00", "PM", "05", "N", "N",  // chart B's clock
    "00", "00", "N",    "000", "00", "W",                         // place of chart A
    "00", "00", "N",    "000", "00", "W",                         // place of chart B
    "5",  "3",                                                    // orbs
};

std::int16_t aspectField = 0;

// Attributes of the grid window.
constexpr std::uint8_t kGridText = 0x07;
constexpr std::uint8_t kGridBorder = 0x0b;
constexpr std::uint8_t kGridLabel = 0x0e;
constexpr std::uint8_t kGridFrameText = 0x0f;
constexpr std::uint8_t kHard = 0x0c;   // light red
constexpr std::uint8_t kSoft = 0x0a;   // light green
constexpr std::uint8_t kMinor = 0x0b;  // light cyan
constexpr std::uint8_t kNone = 0x08;   // dark grey

// Grid geometry inside the window's text area: the row labels, then 15 cells of 4 columns.
constexpr int kLabelColumn = 4;
constexpr int kFirstCellColumn = 10;
constexpr int kCellWidth = 4;

// Row labels (chart A) and the three-letter column labels (chart B) that fit over a cell.
constexpr const char* kPointLabels[15] = {"Sun", "Moon", "Mer",  "Ven", "Mar", "Jup", "Sat", "Ura",
                                          "Nep", "Plu",  "Node", "Asc", "MC",  "Vtx", "EP"};
constexpr const char* kColumnLabels[15] = {"Sun", "Mon", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura",
                                           "Nep", "Plu", "Nod", "Asc", "MC",  "Vtx", "EP"};

std::int16_t to16(long v) {
    return static_cast<std::int16_t>(v);
}

void compute_chart(const StartInstant& s, const Place& p, bool chartA) {
    using namespace astro;
    set_start(s);
    set_place(p);
    day = dayofmonth;
    caljuldt2(static_cast<double>(month), static_cast<double>(day), static_cast<double>(year),
              hours, minutes, seconds, morneve, TIMEZONE, WAR, SAVINGS);
    planetscalc();
    if (chartA) {
        fillplanetsA();
        convertplanetsA();
    } else {
        fillplanetsB();
        convertplanetsB();
    }
}

// Chart A: the start of the last table, or the system clock's now before any table.
StartInstant chart_a_start() {
    if (lastTableStart) return *lastTableStart;
    const StartInstant saved = current_start();
    getsysdate();
    const StartInstant now = current_start();
    set_start(saved);
    return now;
}

void draw_static_form_text(const StartInstant& a) {
    win::w_pos(kForm, 1, 0);
    win::w_color(kForm, 0x0b);
    win::w_printf(kForm, "Chart A: %s", instant_text(a).c_str());
    win::w_pos(kForm, 1, 16);
    win::w_puts(kForm, "Latitude N or S, longitude E or W; orbs in degrees.");
}

}  // namespace

ASPECTINFO aspectUser = kInitialAspects;

ui::KOV_DATA templateAspects[kAspectFields + 1] = {
    {"Chart B  Date-Month: ", aspectUser.month2, "99", 2, 1, 2, -1, -1, 0, 1, nullptr},
    {"Day: ", aspectUser.day2, "99", 2, 27, 2, -1, -1, 0, 2, nullptr},
    {"Year: ", aspectUser.year2, "9999", 4, 37, 2, -1, -1, 0, 3, nullptr},
    {"Time-Hour: ", aspectUser.hour2, "99", 2, 1, 4, -1, -1, 0, 4, nullptr},
    {"Min: ", aspectUser.min2, "99", 2, 17, 4, -1, -1, 0, 5, nullptr},
    {"Sec: ", aspectUser.sec2, "99", 2, 27, 4, -1, -1, 0, 6, nullptr},
    {"AM or PM: ", aspectUser.morneve2, "UU", 2, 37, 4, -1, -1, 0, 7, nullptr},
    {"Time Zone (1-24 GMT=0 EST=5,CST=6,MTN=7,etc): ", aspectUser.zone2, "99", 2, 1, 6, -1, -1, 0,
     8, nullptr},
    {"Was War Time in effect? (Y or N): ", aspectUser.war2, "U", 1, 1, 8, -1, -1, 0, 9, nullptr},
    {"Was DayLight Savings in effect?(Y or N): ", aspectUser.savings2, "U", 1, 1, 9, -1, -1, 0, 10,
     nullptr},
    {"Place A  Latitude: ", aspectUser.latdegA, "99", 2, 1, 11, -1, -1, 0, 11, nullptr},
    {"deg ", aspectUser.latminA, "99", 2, 23, 11, -1, -1, 0, 12, nullptr},
    {"min ", aspectUser.latdirA, "U", 1, 30, 11, -1, -1, 0, 13, nullptr},
    {"Longitude: ", aspectUser.longdegA, "999", 3, 37, 11, -1, -1, 0, 14, nullptr},
    {"deg ", aspectUser.longminA, "99", 2, 52, 11, -1, -1, 0, 15, nullptr},
    {"min ", aspectUser.longdirA, "U", 1, 59, 11, -1, -1, 0, 16, nullptr},
    {"Place B  Latitude: ", aspectUser.latdegB, "99", 2, 1, 12, -1, -1, 0, 17, nullptr},
    {"deg ", aspectUser.latminB, "99", 2, 23, 12, -1, -1, 0, 18, nullptr},
    {"min ", aspectUser.latdirB, "U", 1, 30, 12, -1, -1, 0, 19, nullptr},
    {"Longitude: ", aspectUser.longdegB, "999", 3, 37, 12, -1, -1, 0, 20, nullptr},
    {"deg ", aspectUser.longminB, "99", 2, 52, 12, -1, -1, 0, 21, nullptr},
    {"min ", aspectUser.longdirB, "U", 1, 59, 12, -1, -1, 0, 22, nullptr},
    {"Orb of Sun, Moon, Vertex, East Point: ", aspectUser.sunorb1, "9999", 4, 1, 14, -1, -1, 0, 23,
     nullptr},
    {"Other orbs: ", aspectUser.plnorb1, "9999", 4, 45, 14, -1, -1, 0, 24, nullptr},
    {nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr},
};

StartInstant chart_b_start(const ASPECTINFO& a) {
    StartInstant s{};
    s.month = to16(std::atol(a.month2));
    s.dayofmonth = to16(std::atol(a.day2));
    s.year = to16(std::atol(a.year2));
    s.hours = to16(std::atol(a.hour2));
    s.minutes = to16(std::atol(a.min2));
    s.seconds = to16(std::atol(a.sec2));
    s.morneve = pm_answer(a.morneve2) ? 1 : 0;
    s.TIMEZONE = zone_from_answer(std::atol(a.zone2));
    s.WAR = yes_answer(a.war2) ? 1 : 0;
    s.SAVINGS = yes_answer(a.savings2) ? 1 : 0;
    s.clock = astro::HourClock::typed12;
    return s;
}

Place place_from_answers(const char* latdeg, const char* latmin, const char* latdir,
                         const char* longdeg, const char* longmin, const char* longdir) {
    const int lat = (latdir[0] == 'S' || latdir[0] == 's') ? -1 : 1;
    const int lon = (longdir[0] == 'E' || longdir[0] == 'e') ? -1 : 1;
    Place p{};
    p.LATDEG = to16(lat * std::atol(latdeg));
    p.LATMIN = to16(lat * std::atol(latmin));
    p.LATSEC = 0;
    p.LONGDEG = to16(lon * std::atol(longdeg));
    p.LONGMIN = to16(lon * std::atol(longmin));
    p.LONGSEC = 0;
    return p;
}

double orb_from_answer(const char* text) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s", text);
    for (char* c = buf; *c; ++c) {
        if (*c == ',') *c = '.';
    }
    char* end = nullptr;
    const double v = std::strtod(buf, &end);
    return end == buf ? 0.0 : v;
}

void compute_aspects(const StartInstant& a, const Place& placeA, const StartInstant& b,
                     const Place& placeB, double sunOrb, double planetOrb) {
    const StartInstant savedStart = current_start();
    const Place savedPlace = current_place();
    const std::int16_t savedDay = astro::day;
    const double savedJuldate = astro::juldate;

    compute_chart(a, placeA, true);
    compute_chart(b, placeB, false);
    astro::sunorb = sunOrb;
    astro::plnorb = planetOrb;
    astro::matrixcalc();

    set_start(savedStart);
    set_place(savedPlace);
    astro::day = savedDay;
    astro::juldate = savedJuldate;
}

std::string instant_text(const StartInstant& s) {
    const astro::ShownHour h = astro::shown_hour(s.clock, s.hours, s.morneve);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%s:%s %s zone %d%s%s", s.month, s.dayofmonth,
                  s.year, h.hour, astro::two_digit_text(s.minutes).c_str(),
                  astro::two_digit_text(s.seconds).c_str(), h.suffix, s.TIMEZONE,
                  s.WAR ? " war" : "", s.SAVINGS ? " DST" : "");
    return buf;
}

std::uint8_t aspect_attr(const char* code) {
    for (const char* hard : {"CJN", "SQU", "OPP", "SEM", "SQD"}) {
        if (std::strcmp(code, hard) == 0) return kHard;
    }
    for (const char* soft : {"SXT", "TRI"}) {
        if (std::strcmp(code, soft) == 0) return kSoft;
    }
    for (const char* minor : {"SSX", "QTL", "BIQ", "INC"}) {
        if (std::strcmp(code, minor) == 0) return kMinor;
    }
    return kNone;
}

void show_aspect_grid(const StartInstant& a, const StartInstant& b) {
    win::w_def(kAspectGrid, 2, 1, 77, 23, kGridText, kGridBorder, 4, 5);
    win::w_open(kAspectGrid);

    // The two instants on the top frame, each in its half.
    const std::string left = " A: " + instant_text(a) + " ";
    const std::string right = " B: " + instant_text(b) + " ";
    win::w_bputs(kAspectGrid, 1, 2, kGridFrameText, left.substr(0, 35).c_str());
    const int rightColumn = 74 - static_cast<int>(right.size() > 35 ? 35 : right.size());
    win::w_bputs(kAspectGrid, 1, rightColumn, kGridFrameText, right.substr(0, 35).c_str());
    win::w_bputs(kAspectGrid, 0, 27, kGridFrameText, "PRESS ANY KEY FOR MENU");

    win::w_pos(kAspectGrid, kLabelColumn, 0);
    win::w_color(kAspectGrid, kNone);
    win::w_puts(kAspectGrid, "A\\B");
    win::w_color(kAspectGrid, kGridLabel);
    for (int j = 0; j < 15; ++j) {
        win::w_pos(kAspectGrid, kFirstCellColumn + kCellWidth * j, 0);
        win::w_puts(kAspectGrid, kColumnLabels[j]);
    }
    for (int i = 0; i < 15; ++i) {
        win::w_pos(kAspectGrid, kLabelColumn, 1 + i);
        win::w_color(kAspectGrid, kGridLabel);
        win::w_puts(kAspectGrid, kPointLabels[i]);
        for (int j = 0; j < 15; ++j) {
            const char* code = astro::aspgrid[i][j];
            win::w_pos(kAspectGrid, kFirstCellColumn + kCellWidth * j, 1 + i);
            win::w_color(kAspectGrid, aspect_attr(code));
            win::w_puts(kAspectGrid, code);
        }
    }

    // What the colours mean, and the orbs in use.
    win::w_pos(kAspectGrid, kLabelColumn, 17);
    win::w_color(kAspectGrid, kHard);
    win::w_puts(kAspectGrid, "hard: CJN SQU OPP SEM SQD   ");
    win::w_color(kAspectGrid, kSoft);
    win::w_puts(kAspectGrid, "soft: SXT TRI   ");
    win::w_color(kAspectGrid, kMinor);
    win::w_puts(kAspectGrid, "minor: SSX QTL BIQ INC");
    win::w_pos(kAspectGrid, kLabelColumn, 19);
    win::w_color(kAspectGrid, kGridText);
    win::w_printf(kAspectGrid, "Orbs: %g for the Sun, the Moon and B's Vertex and East Point",
                  astro::sunorb);
    win::w_pos(kAspectGrid, kLabelColumn, 20);
    win::w_printf(kAspectGrid, "      %g for every other pair", astro::plnorb);
    win::w_coff();
}

void run_aspects() {
    const StartInstant a = chart_a_start();

    win::w_def(kCover, 2, 1, 77, 23, 0x11, 0x11, 0, 5);
    win::w_def(kForm, 3, 2, 76, 22, 0x00, 0x00, 4, 5);
    win::w_title(kForm, " Press ESC when done ", 2, 4, 0x0b);
    win::w_open(kCover);
    win::w_open(kForm);
    draw_static_form_text(a);
    run_form(kCover, kForm, templateAspects, aspectField);
    win::w_remove(kForm);
    win::w_remove(kCover);

    const StartInstant b = chart_b_start(aspectUser);
    const Place placeA =
        place_from_answers(aspectUser.latdegA, aspectUser.latminA, aspectUser.latdirA,
                           aspectUser.longdegA, aspectUser.longminA, aspectUser.longdirA);
    const Place placeB =
        place_from_answers(aspectUser.latdegB, aspectUser.latminB, aspectUser.latdirB,
                           aspectUser.longdegB, aspectUser.longminB, aspectUser.longdirB);
    compute_aspects(a, placeA, b, placeB, orb_from_answer(aspectUser.sunorb1),
                    orb_from_answer(aspectUser.plnorb1));

    show_aspect_grid(a, b);
    ui::k_read();
    win::w_remove(kAspectGrid);
}

void reset_aspects() {
    aspectUser = kInitialAspects;
    aspectField = 0;
    for (ui::KOV_DATA* f = templateAspects; f->response; ++f) f->responseX = f->responseY = -1;
}

}  // namespace app
