/*
 * Runs the start-date form and holds the checking and conversion that the entry forms share. The
 * fields of templateOne edit the text in user directly. run_form repeats the field editor until
 * the check it was given accepts the answers, and only then does run_entry_screen turn the text
 * into a StartInstant and store it with set_start. The conversion tests no ranges itself, so the
 * check has to come first. Answers and the last field persist between visits in user and
 * entryField until reset_entry_screen restores both.
 */
#include "app/entry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/look.h"
#include "app/state.h"
#include "astro/calendar.h"
#include "astro/globals.h"
#include "ui/field.h"
#include "win/win.h"

namespace app {

namespace {

constexpr USERINFO kInitialUser = {"03", "02", "1949", "08", "06", "00", "PM", "05", "N", "N"};

// The field the form was left on; the editor's current field is shared by every form, so
// each form keeps its own and puts it back before it runs.
std::int16_t entryField = kFirstField;

bool is_text(const char* answer, const char* upper, const char* lower) {
    // Exact comparison with just two spellings: "Pm" or "YES" matches neither and so counts as AM
    // or as a no.
    return std::strcmp(answer, upper) == 0 || std::strcmp(answer, lower) == 0;
}

}  // namespace

// templateOne takes its response pointers from these members, so new values have to be assigned
// into this same object.
USERINFO user = kInitialUser;

// clang-format off
ui::KOV_DATA templateOne[11] = {
    {.prompt = "Date-Month: ", .response = user.month1,
     .mask = "99", .bufferLength = 2, .promptX = 1, .promptY = 2, .helpIndex = 1},
    {.prompt = "Day: ", .response = user.day1,
     .mask = "99", .bufferLength = 2, .promptX = 16, .promptY = 2, .helpIndex = 2},
    {.prompt = "Year: ", .response = user.year1,
     .mask = "9999", .bufferLength = 4, .promptX = 24, .promptY = 2, .helpIndex = 3},
    {.prompt = "Time-Hour: ", .response = user.hour1,
     .mask = "99", .bufferLength = 2, .promptX = 1, .promptY = 4, .helpIndex = 4},
    {.prompt = "Min: ", .response = user.min1,
     .mask = "99", .bufferLength = 2, .promptX = 16, .promptY = 4, .helpIndex = 5},
    {.prompt = "Sec: ", .response = user.sec1,
     .mask = "99", .bufferLength = 2, .promptX = 24, .promptY = 4, .helpIndex = 6},
    {.prompt = "AM or PM: ", .response = user.morneve1,
     .mask = "UU", .bufferLength = 2, .promptX = 1, .promptY = 6, .helpIndex = 7},
    {.prompt = "Time Zone (1-24 GMT=0 EST=5,CST=6,MTN=7,etc): ", .response = user.zone1,
     .mask = "99", .bufferLength = 2, .promptX = 1, .promptY = 8, .helpIndex = 8},
    {.prompt = "Was War Time in effect? (Y or N): ", .response = user.war1,
     .mask = "U", .bufferLength = 1, .promptX = 1, .promptY = 10, .helpIndex = 9},
    {.prompt = "Was DayLight Savings in effect?(Y or N): ", .response = user.savings1,
     .mask = "U", .bufferLength = 1, .promptX = 1, .promptY = 12, .helpIndex = 10},
    {},  // the end
};
// clang-format on

std::int16_t zone_from_answer(long answer) {
    // Answers 13 to 24 wrap to zones east of Greenwich: 23 becomes 23 - 24 = -1, 13 becomes -11
    // and 24 becomes 0. Answers up to 12 stay as hours west.
    if (answer >= 13 && answer <= 24) return static_cast<std::int16_t>(answer - 24);
    return static_cast<std::int16_t>(answer);
}

bool yes_answer(const char* answer) {
    return is_text(answer, "Y", "y");
}
bool pm_answer(const char* answer) {
    return is_text(answer, "PM", "pm");
}

StartInstant start_from_answers(const char* month, const char* day, const char* year,
                                const char* hour, const char* min, const char* sec,
                                const char* morneve, const char* zone, const char* war,
                                const char* savings) {
    // atol gives 0 for empty text, and the cast needs a value that fits 16 bits; a four-digit
    // year, at most 9999, does.
    auto number = [](const char* text) { return static_cast<std::int16_t>(std::atol(text)); };
    StartInstant s;
    s.month = number(month);
    s.dayofmonth = number(day);
    s.year = number(year);
    s.hours = number(hour);
    s.minutes = number(min);
    s.seconds = number(sec);
    s.morneve = pm_answer(morneve) ? 1 : 0;
    s.TIMEZONE = zone_from_answer(std::atol(zone));
    s.WAR = yes_answer(war) ? 1 : 0;
    s.SAVINGS = yes_answer(savings) ? 1 : 0;
    s.clock = astro::HourClock::typed12;
    return s;
}

void run_form(int panel, int form, ui::KOV_DATA* fields, std::int16_t& remembered,
              const FormCheck& check) {
    // Both windows must already be defined, and both are still open on return: the caller removes
    // them.
    win::w_open(panel);
    win::w_open(form);
    for (;;) {
        ui::w_fieldmode(ui::F_ENTER);
        ui::__fieldIndex = remembered;
        ui::w_field(form, fields, kPromptAttr, kPromptAttr, kResponseAttr, kCurrentResponseAttr);
        remembered = ui::__fieldIndex;
        // An empty check accepts whatever was typed and ends the loop after one pass.
        const std::optional<Refusal> refusal = check ? check() : std::nullopt;
        if (!refusal) return;
        // Replaces the field just saved, so that the next pass opens on the one refused.
        remembered = refusal->field;
        std::string line = refusal->reason;
        const int width = win::w_width(form) - 2;
        // Padding with blanks to a fixed width wipes what a longer earlier reason left on the
        // line; resize also cuts a reason that is too long.
        if (width > 0) line.resize(static_cast<std::size_t>(width), ' ');
        win::w_pos(form, 1, win::w_height(form) - 1);
        win::w_color(form, kFormRefusalAttr);
        win::w_puts(form, line.c_str());
        win::noise(20, 1300);
    }
}

namespace {

long answer_number(const ui::KOV_DATA* fields, std::int16_t i) {
    return std::atol(fields[i].response);
}

std::optional<Refusal> refuse(std::int16_t field, std::string reason) {
    return Refusal{field, std::move(reason)};
}

// month must be 1 to 12, since month - 1 indexes the table.
int days_in_month(long year, long month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && astro::is_leap_year(static_cast<int>(year))) return 29;
    return kDays[month - 1];
}

// Minutes of a clock or of an angle.
std::optional<Refusal> check_sixty(const ui::KOV_DATA* fields, std::int16_t i, const char* what) {
    const long v = answer_number(fields, i);
    if (v > 59) return refuse(i, std::string(what) + " " + std::to_string(v) + " is over 59");
    return std::nullopt;
}

// Degrees and minutes of a latitude (max 90) or a longitude (max 180).
std::optional<Refusal> check_angle(const ui::KOV_DATA* fields, std::int16_t first, const char* what,
                                   long max) {
    const long deg = answer_number(fields, first);
    const long min = answer_number(fields, first + 1);
    // Exactly max degrees passes only with no minutes: for a latitude 90:00 stands, while 90:01 is
    // refused on the degrees field. 89:75 gets past this test and is refused on the minutes field
    // below.
    if (deg > max || (deg == max && min > 0)) {
        char angle[32];
        std::snprintf(angle, sizeof angle, " %ld:%02ld is over %ld degrees", deg, min, max);
        return refuse(first, what + std::string(angle));
    }
    return check_sixty(fields, first + 1, (std::string(what) + " minutes").c_str());
}

}  // namespace

std::optional<Refusal> check_start_answers(const ui::KOV_DATA* fields, std::int16_t first) {
    // Offset 6, AM or PM, is left out: pm_answer takes any text, and whatever is not PM counts as
    // AM.
    const std::int16_t kMonth = first, kDay = first + 1, kYear = first + 2, kHour = first + 3,
                       kMinutes = first + 4, kSeconds = first + 5, kZone = first + 7;
    const long month = answer_number(fields, kMonth);
    if (month < 1 || month > 12)
        return refuse(kMonth, "Month " + std::to_string(month) + " is not 1 to 12");
    const long day = answer_number(fields, kDay);
    const long year = answer_number(fields, kYear);
    // The month has passed its test by now, so the lookup stays inside the table. February 1949
    // gives 28, which refuses day 29.
    const int last = days_in_month(year, month);
    if (day < 1 || day > last)
        return refuse(kDay, "Day " + std::to_string(day) + " is not 1 to " + std::to_string(last) +
                                " (month " + std::to_string(month) + " of " + std::to_string(year) +
                                ")");
    const long hour = answer_number(fields, kHour);
    if (hour > 12) return refuse(kHour, "Hour " + std::to_string(hour) + " is over 12");
    if (auto r = check_sixty(fields, kMinutes, "Minutes")) return r;
    if (auto r = check_sixty(fields, kSeconds, "Seconds")) return r;
    const long zone = answer_number(fields, kZone);
    if (zone > 24) return refuse(kZone, "Zone " + std::to_string(zone) + " is over 24");
    return std::nullopt;
}

std::optional<Refusal> check_place_answers(const ui::KOV_DATA* fields, std::int16_t first) {
    // The letters at offsets 2 and 5 are not looked at here, and longitude is checked only once
    // latitude passes.
    if (auto r = check_angle(fields, first, "Latitude", 90)) return r;
    return check_angle(fields, first + 3, "Longitude", 180);
}

void run_entry_screen() {
    using namespace astro;
    define_window(kCover, kCoverLook);
    define_window(kForm, form_look(13, 3, 67, 20));
    title_window(kForm, kFormTitle);
    run_form(kCover, kForm, templateOne, entryField,
             [] { return check_start_answers(templateOne, 0); });

    set_start(start_from_answers(user.month1, user.day1, user.year1, user.hour1, user.min1,
                                 user.sec1, user.morneve1, user.zone1, user.war1, user.savings1));
    day = dayofmonth;

    // Taken away in the reverse order of opening; run_ephemeris defines kCover again for its own
    // use.
    win::w_remove(kForm);
    win::w_remove(kCover);
}

void reset_entry_screen() {
    user = kInitialUser;
    entryField = kFirstField;
    // The empty last element of templateOne ends the walk through its null response.
    for (ui::KOV_DATA* f = templateOne; f->response; ++f)
        f->responseX = f->responseY = ui::F_AFTERPROMPT;
}

}  // namespace app
