/*
 * Lets the user compare two charts: a form collects chart B, both places and the orbs, and a
 * window then shows the 15 x 15 grid of aspect codes. run_aspects drives it: it fixes chart A's
 * instant, runs the form, turns the answers into StartInstant, Place and orb values, calls
 * compute_aspects and then show_aspect_grid. Both charts are computed in turn on the same astro
 * globals, so compute_aspects saves the caller's start values first and puts them back at the end.
 * The grid, the orbs, the wheel charts and the houses stay in globals, where the display code
 * finds them, so computing has to come before drawing.
 */
#include "app/aspect_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/entry.h"
#include "app/houses_screen.h"
#include "app/look.h"
#include "astro/aspects.h"
#include "astro/ayanamsa.h"
#include "astro/calendar.h"
#include "astro/globals.h"
#include "astro/names.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "gfx/wheel.h"
#include "ui/key.h"
#include "win/win.h"

namespace app {

namespace {

// The values go to the members of ASPECTINFO by position, so a member added or moved there needs
// the same change here. aspectUser starts as a copy of this and reset_aspects copies it in again.
constexpr ASPECTINFO kInitialAspects = {
    "03", "02", "1949", "08",  "06", "00", "PM", "05", "N", "N",  // chart B's clock
    "00", "00", "N",    "000", "00", "W",                         // place of chart A
    "00", "00", "N",    "000", "00", "W",                         // place of chart B
    "5",  "3",                                                    // orbs
};

// Handed to run_form and kept at file scope, so its value outlasts one use of the screen until
// reset_aspects sets it back.
std::int16_t aspectField = kFirstField;

// Attributes of the grid window.
using win::text_attr;
constexpr std::uint8_t kGridText = text_attr(win::kLightGrey, win::kBlack);
constexpr std::uint8_t kGridLabel = text_attr(win::kYellow, win::kBlack);
constexpr std::uint8_t kGridFrameText = text_attr(win::kWhite, win::kBlack);
// The aspect kinds in the colours the chart wheel draws their lines in, on black.
constexpr std::uint8_t kind_attr(astro::AspectClass kind) {
    // The cast takes the wheel's colour number over as a window colour unchanged, which needs both
    // numberings to agree.
    return text_attr(static_cast<win::Colour>(gfx::aspect_colour(kind)), win::kBlack);
}
constexpr std::uint8_t kHard = kind_attr(astro::AspectClass::hard);
constexpr std::uint8_t kSoft = kind_attr(astro::AspectClass::soft);
constexpr std::uint8_t kMinor = kind_attr(astro::AspectClass::minor);
constexpr std::uint8_t kNone = kind_attr(astro::AspectClass::none);
constexpr WindowLook kGridLook =
    panel_look(kGridText, text_attr(win::kLightCyan, win::kBlack), win::kFrameDouble);

// Grid geometry inside the window's text area: the row labels, then 15 cells of 4 columns.
constexpr int kLabelColumn = 4;
// Labels start at column 4, so a label has six columns before the first cell overwrites it. Cell j
// starts at 10 + 4 * j: the last one, j = 14, is at column 66, and its three-letter code ends at
// 68.
constexpr int kFirstCellColumn = 10;
constexpr int kCellWidth = 4;

// The labels of the grid are the core's short names, but for what this screen has always
// shown: the Moon and the node in full on their rows (chart A), and "Mon" over the Moon's
// column (chart B), where the short name is "Moo".
constexpr int kMoon = 1;
constexpr int kNode = 10;
// The point indexes the name tables directly, so it has to be a valid index in the aspect grid's
// order.
const char* row_label(int point) {
    return point == kMoon || point == kNode ? astro::kPointNames[point] : astro::kPointShort[point];
}
const char* column_label(int point) {
    return point == kMoon ? "Mon" : astro::kPointShort[point];
}

// The form's place fields hold at most three digits, so the values narrowed here lie between -999
// and 999 and fit.
std::int16_t to16(long v) {
    return static_cast<std::int16_t>(v);
}

// The two charts of the grid computed last, for the wheel.
gfx::WheelChart wheelA, wheelB;

// Returns the chart's Julian date.
double compute_chart(const StartInstant& s, const Place& p, bool chartA) {
    using namespace astro;
    // The calculation takes its input from globals, so the instant and the place have to be set
    // before anything below runs.
    set_start(s);
    set_place(p);
    // day is a global of its own beside dayofmonth. Without this copy the Julian date would be
    // worked out for the day left by an earlier calculation.
    day = dayofmonth;
    caljuldt2(static_cast<double>(month), static_cast<double>(day), static_cast<double>(year),
              hours, minutes, seconds, morneve, TIMEZONE, WAR, SAVINGS);
    planetscalc();
    // Needs the positions planetscalc has just produced, and has to be done before they are filed
    // as chart A or B, so that the wheel and the houses are built from the converted values.
    apply_zodiac_to_record(zodiac);
    if (chartA) {
        fillplanetsA();
        convertplanetsA();
        // wheel_chart_A is given only the caption and finds the positions in the globals, so it
        // has to follow the fill and convert calls.
        wheelA = gfx::wheel_chart_A(instant_text(s));
        // Left in a global for the houses window, because show_houses takes no arguments.
        app::housesA = app::chart_houses(astro::chartA);
    } else {
        fillplanetsB();
        convertplanetsB();
        wheelB = gfx::wheel_chart_B(instant_text(s));
        app::housesB = app::chart_houses(astro::chartB);
    }
    // The next chart leaves its own date in the same global, so each caller gets the value before
    // that happens.
    return juldate;
}

// Chart A: the start of the last table, or the system clock's now before any table.
StartInstant chart_a_start() {
    if (lastTableStart) return *lastTableStart;
    // getsysdate delivers the time only by writing the start globals. They are saved, read back as
    // the result and then restored, or merely opening this screen would change the start date of
    // the next table.
    const StartInstant saved = current_start();
    getsysdate();
    const StartInstant now = current_start();
    set_start(saved);
    return now;
}

// Writes into the form window, which has to be open already. Rows 0 and 16 lie outside the rows
// used by the fields, 2 to 14.
void draw_static_form_text(const StartInstant& a) {
    win::w_pos(kForm, 1, 0);
    win::w_color(kForm, kFormNoteAttr);
    win::w_printf(kForm, "Chart A: %s", instant_text(a).c_str());
    win::w_pos(kForm, 1, 16);
    win::w_puts(kForm, "Latitude N or S, longitude E or W; orbs in degrees.");
}

}  // namespace

// templateAspects points into this object, so the form edits the answers in place. Each
// bufferLength there is one less than the array it points to, such as 4 for year2[5], which leaves
// room for the terminating zero.
ASPECTINFO aspectUser = kInitialAspects;

// clang-format off
ui::KOV_DATA templateAspects[kAspectFields + 1] = {
    {.prompt = "Chart B  Date-Month: ", .response = aspectUser.month2,
     .mask = "99", .bufferLength = 2, .promptX = 1, .promptY = 2, .helpIndex = 1},
    {.prompt = "Day: ", .response = aspectUser.day2,
     .mask = "99", .bufferLength = 2, .promptX = 27, .promptY = 2, .helpIndex = 2},
    {.prompt = "Year: ", .response = aspectUser.year2,
     .mask = "9999", .bufferLength = 4, .promptX = 37, .promptY = 2, .helpIndex = 3},
    {.prompt = "Time-Hour: ", .response = aspectUser.hour2,
     .mask = "99", .bufferLength = 2, .promptX = 1, .promptY = 4, .helpIndex = 4},
    {.prompt = "Min: ", .response = aspectUser.min2,
     .mask = "99", .bufferLength = 2, .promptX = 17, .promptY = 4, .helpIndex = 5},
    {.prompt = "Sec: ", .response = aspectUser.sec2,
     .mask = "99", .bufferLength = 2, .promptX = 27, .promptY = 4, .helpIndex = 6},
    {.prompt = "AM or PM: ", .response = aspectUser.morneve2,
     .mask = "UU", .bufferLength = 2, .promptX = 37, .promptY = 4, .helpIndex = 7},
    {.prompt = "Time Zone (1-24 GMT=0 EST=5,CST=6,MTN=7,etc): ", .response = aspectUser.zone2,
     .mask = "99", .bufferLength = 2, .promptX = 1, .promptY = 6, .helpIndex = 8},
    {.prompt = "Was War Time in effect? (Y or N): ", .response = aspectUser.war2,
     .mask = "U", .bufferLength = 1, .promptX = 1, .promptY = 8, .helpIndex = 9},
    {.prompt = "Was DayLight Savings in effect?(Y or N): ", .response = aspectUser.savings2,
     .mask = "U", .bufferLength = 1, .promptX = 1, .promptY = 9, .helpIndex = 10},
    {.prompt = "Place A  Latitude: ", .response = aspectUser.latdegA,
     .mask = "99", .bufferLength = 2, .promptX = 1, .promptY = 11, .helpIndex = 11},
    {.prompt = "deg ", .response = aspectUser.latminA,
     .mask = "99", .bufferLength = 2, .promptX = 23, .promptY = 11, .helpIndex = 12},
    {.prompt = "min ", .response = aspectUser.latdirA,
     .mask = "U", .bufferLength = 1, .promptX = 30, .promptY = 11, .helpIndex = 13},
    {.prompt = "Longitude: ", .response = aspectUser.longdegA,
     .mask = "999", .bufferLength = 3, .promptX = 37, .promptY = 11, .helpIndex = 14},
    {.prompt = "deg ", .response = aspectUser.longminA,
     .mask = "99", .bufferLength = 2, .promptX = 52, .promptY = 11, .helpIndex = 15},
    {.prompt = "min ", .response = aspectUser.longdirA,
     .mask = "U", .bufferLength = 1, .promptX = 59, .promptY = 11, .helpIndex = 16},
    {.prompt = "Place B  Latitude: ", .response = aspectUser.latdegB,
     .mask = "99", .bufferLength = 2, .promptX = 1, .promptY = 12, .helpIndex = 17},
    {.prompt = "deg ", .response = aspectUser.latminB,
     .mask = "99", .bufferLength = 2, .promptX = 23, .promptY = 12, .helpIndex = 18},
    {.prompt = "min ", .response = aspectUser.latdirB,
     .mask = "U", .bufferLength = 1, .promptX = 30, .promptY = 12, .helpIndex = 19},
    {.prompt = "Longitude: ", .response = aspectUser.longdegB,
     .mask = "999", .bufferLength = 3, .promptX = 37, .promptY = 12, .helpIndex = 20},
    {.prompt = "deg ", .response = aspectUser.longminB,
     .mask = "99", .bufferLength = 2, .promptX = 52, .promptY = 12, .helpIndex = 21},
    {.prompt = "min ", .response = aspectUser.longdirB,
     .mask = "U", .bufferLength = 1, .promptX = 59, .promptY = 12, .helpIndex = 22},
    {.prompt = "Orb of Sun, Moon, Vertex, East Point: ", .response = aspectUser.sunorb1,
     .mask = "9999", .bufferLength = 4, .promptX = 1, .promptY = 14, .helpIndex = 23},
    {.prompt = "Other orbs: ", .response = aspectUser.plnorb1,
     .mask = "9999", .bufferLength = 4, .promptX = 45, .promptY = 14, .helpIndex = 24},
    {},  // the end
};
// clang-format on

StartInstant chart_b_start(const ASPECTINFO& a) {
    return start_from_answers(a.month2, a.day2, a.year2, a.hour2, a.min2, a.sec2, a.morneve2,
                              a.zone2, a.war2, a.savings2);
}

Place place_from_answers(const char* latdeg, const char* latmin, const char* latdir,
                         const char* longdeg, const char* longmin, const char* longdir) {
    // Any answer other than S or s, a blank one included, counts as north; in the same way
    // anything but E or e counts as west.
    const int lat = (latdir[0] == 'S' || latdir[0] == 's') ? -1 : 1;
    const int lon = (longdir[0] == 'E' || longdir[0] == 'e') ? -1 : 1;
    Place p{};
    // The sign goes on the minutes as well as the degrees, since zero degrees cannot carry one:
    // "00", "30", "S" gives LATDEG 0 and LATMIN -30. A blank answer reads as 0, and leading zeros
    // do no harm because atol reads decimal.
    p.LATDEG = to16(lat * std::atol(latdeg));
    p.LATMIN = to16(lat * std::atol(latmin));
    p.LATSEC = 0;
    p.LONGDEG = to16(lon * std::atol(longdeg));
    p.LONGMIN = to16(lon * std::atol(longmin));
    p.LONGSEC = 0;
    return p;
}

// Works on a copy because the answer is const and its commas have to become points for strtod:
// "2,5" becomes "2.5" and gives 2.5. Text beyond 15 characters is cut off by snprintf.
double orb_from_answer(const char* text) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s", text);
    for (char* c = buf; *c; ++c) {
        if (*c == ',') *c = '.';
    }
    char* end = nullptr;
    const double v = std::strtod(buf, &end);
    // end still at the start of buf means that no number was read, as with a blank answer. Text
    // after a number is ignored, so "3x" gives 3.
    return end == buf ? 0.0 : v;
}

void compute_aspects(const StartInstant& a, const Place& placeA, const StartInstant& b,
                     const Place& placeB, double sunOrb, double planetOrb) {
    // Taken before the first compute_chart, which overwrites all four. day and juldate are saved
    // on their own because compute_chart changes them besides the start and the place.
    const StartInstant savedStart = current_start();
    const Place savedPlace = current_place();
    const std::int16_t savedDay = astro::day;
    const double savedJuldate = astro::juldate;

    const double jdA = compute_chart(a, placeA, true);
    const double jdB = compute_chart(b, placeB, false);
    // The orbs are globals that matrixcalc_tropical needs set beforehand. They are not put back
    // with the rest, because show_aspect_grid prints them under the grid.
    astro::sunorb = sunOrb;
    astro::plnorb = planetOrb;
    // Each chart went through the zodiac conversion at its own instant, so the call is given the
    // zodiac and both Julian dates. It needs both charts filed.
    astro::matrixcalc_tropical(astro::zodiac, jdA, jdB);

    set_start(savedStart);
    set_place(savedPlace);
    astro::day = savedDay;
    astro::juldate = savedJuldate;
}

std::uint8_t aspect_attr(const char* code) {
    return kind_attr(astro::aspect_class(code));
}

// Draws what compute_aspects left in aspgrid, sunorb and plnorb. The two instants serve only as
// captions, so they have to be the ones that were computed.
void show_aspect_grid(const StartInstant& a, const StartInstant& b) {
    define_window(kAspectGrid, kGridLook);
    win::w_open(kAspectGrid);

    // The two instants on the top frame, each in its half.
    const std::string left = " A: " + instant_text(a) + " ";
    const std::string right = " B: " + instant_text(b) + " ";
    win::w_bputs(kAspectGrid, win::kBputsTop, 2, kGridFrameText, left.substr(0, 35).c_str());
    // Aligns the caption to end at column 73: 31 characters start at 43, and a caption cut to 35
    // starts at 39. That stays clear of the left caption, which starts at 2 and reaches column 36
    // at most.
    const int rightColumn = 74 - static_cast<int>(right.size() > 35 ? 35 : right.size());
    win::w_bputs(kAspectGrid, win::kBputsTop, rightColumn, kGridFrameText,
                 right.substr(0, 35).c_str());
    win::w_bputs(kAspectGrid, win::kBputsBottom, 27, kGridFrameText, "PRESS ANY KEY FOR MENU");

    win::w_pos(kAspectGrid, kLabelColumn, 0);
    win::w_color(kAspectGrid, kNone);
    win::w_puts(kAspectGrid, "A\\B");
    win::w_color(kAspectGrid, kGridLabel);
    for (int j = 0; j < astro::kPointCount; ++j) {
        win::w_pos(kAspectGrid, kFirstCellColumn + kCellWidth * j, 0);
        win::w_puts(kAspectGrid, column_label(j));
    }
    for (int i = 0; i < astro::kPointCount; ++i) {
        // Row 0 holds the column labels, so point i is on row 1 + i and the last one on row 15,
        // above the legend at 17.
        win::w_pos(kAspectGrid, kLabelColumn, 1 + i);
        win::w_color(kAspectGrid, kGridLabel);
        win::w_puts(kAspectGrid, row_label(i));
        for (int j = 0; j < 15; ++j) {
            const char* code = astro::aspgrid[i][j];
            // Row i is chart A's point and column j chart B's: i = 1, j = 2 lands at column 18,
            // row 2.
            win::w_pos(kAspectGrid, kFirstCellColumn + kCellWidth * j, 1 + i);
            win::w_color(kAspectGrid, aspect_attr(code));
            win::w_puts(kAspectGrid, code);
        }
    }

    // What the colours mean, and the orbs in use.
    win::w_pos(kAspectGrid, kLabelColumn, 17);
    // Only the first part of the legend is positioned. The others continue where the last text
    // ended, so the trailing spaces are what separates them.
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
    // The six leading spaces match the length of "Orbs: " and put this number under the one above.
    win::w_printf(kAspectGrid, "      %g for every other pair", astro::plnorb);
    win::w_coff();
}

void run_aspects() {
    // Fixed before the form opens, so that the instant shown on the form is the one computed, even
    // when it comes from the running clock.
    const StartInstant a = chart_a_start();

    define_window(kCover, kCoverLook);
    define_window(kForm, form_look(3, 2, 76, 22));
    title_window(kForm, kFormTitle);
    win::w_open(kCover);
    win::w_open(kForm);
    draw_static_form_text(a);
    run_form(kCover, kForm, templateAspects, aspectField);
    win::w_remove(kForm);
    win::w_remove(kCover);

    // The form has no way out that skips the grid: once run_form returns, the answers are used as
    // they stand.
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
    // W shows the two charts as a wheel, H their houses, and either comes back to the grid;
    // any other key ends it.
    for (std::int16_t key = ui::k_read();; key = ui::k_read()) {
        if (key == 'W' || key == 'w') {
            // The callback holds the wheel on screen until a key is pressed and drops that key, so
            // it is not taken as a command by this loop.
            gfx::show_wheel(wheelA, &wheelB, [] { ui::k_read(); });
        } else if (key == 'H' || key == 'h') {
            show_houses();
        } else {
            break;
        }
    }
    win::w_remove(kAspectGrid);
}

void reset_aspects() {
    // Copies the defaults into the existing object, which keeps the pointers in templateAspects
    // valid.
    aspectUser = kInitialAspects;
    aspectField = kFirstField;
    // The empty last entry has a null response and ends the loop. The response positions go back
    // to the F_AFTERPROMPT marker, so no coordinates from an earlier form remain in the table.
    for (ui::KOV_DATA* f = templateAspects; f->response; ++f)
        f->responseX = f->responseY = ui::F_AFTERPROMPT;
}

}  // namespace app
