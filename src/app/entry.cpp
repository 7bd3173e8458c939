#include "app/entry.h"

#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/state.h"
#include "astro/globals.h"
#include "ui/field.h"
#include "win/win.h"

namespace app {

namespace {

constexpr USERINFO kInitialUser = {"03", "02", "1949", "08", "06", "00", "PM", "05", "N", "N"};

// The field the form was left on; the editor's current field is shared by every form, so
// each form keeps its own and puts it back before it runs.
std::int16_t entryField = 0;

bool is_text(const char* answer, const char* upper, const char* lower) {
    return std::strcmp(answer, upper) == 0 || std::strcmp(answer, lower) == 0;
}

}  // namespace

USERINFO user = kInitialUser;

ui::KOV_DATA templateOne[11] = {
    {"Date-Month: ", user.month1, "99", 2, 1, 2, -1, -1, 0, 1, nullptr},
    {"Day: ", user.day1, "99", 2, 16, 2, -1, -1, 0, 2, nullptr},
    {"Year: ", user.year1, "9999", 4, 24, 2, -1, -1, 0, 3, nullptr},
    {"Time-Hour: ", user.hour1, "99", 2, 1, 4, -1, -1, 0, 4, nullptr},
    {"Min: ", user.min1, "99", 2, 16, 4, -1, -1, 0, 5, nullptr},
    {"Sec: ", user.sec1, "99", 2, 24, 4, -1, -1, 0, 6, nullptr},
    {"AM or PM: ", user.morneve1, "UU", 2, 1, 6, -1, -1, 0, 7, nullptr},
    {"Time Zone (1-24 GMT=0 EST=5,CST=6,MTN=7,etc): ", user.zone1, "99", 2, 1, 8, -1, -1, 0, 8,
     nullptr},
    {"Was War Time in effect? (Y or N): ", user.war1, "U", 1, 1, 10, -1, -1, 0, 9, nullptr},
    {"Was DayLight Savings in effect?(Y or N): ", user.savings1, "U", 1, 1, 12, -1, -1, 0, 10,
     nullptr},
    {nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr},
};

std::int16_t zone_from_answer(long answer) {
    if (answer >= 13 && answer <= 24) return static_cast<std::int16_t>(answer - 24);
    return static_cast<std::int16_t>(answer);
}

bool yes_answer(const char* answer) {
    return is_text(answer, "Y", "y");
}
bool pm_answer(const char* answer) {
    return is_text(answer, "PM", "pm");
}

void run_form(int panel, int form, ui::KOV_DATA* fields, std::int16_t& remembered) {
    win::w_open(panel);
    win::w_open(form);
    ui::w_fieldmode(1);
    ui::__fieldIndex = remembered;
    ui::w_field(form, fields, 0x0e, 0x0e, 0x0f, 0xf0);
    remembered = ui::__fieldIndex;
}

void run_entry_screen() {
    using namespace astro;
    win::w_def(kCover, 2, 1, 77, 23, 0x11, 0x11, 0, 5);
    win::w_def(kForm, 13, 3, 67, 20, 0x00, 0x00, 4, 5);
    win::w_title(kForm, " Press ESC when done ", 2, 4, 0x0b);
    run_form(kCover, kForm, templateOne, entryField);

    month = static_cast<std::int16_t>(std::atol(user.month1));
    day = static_cast<std::int16_t>(std::atol(user.day1));
    dayofmonth = day;
    year = static_cast<std::int16_t>(std::atol(user.year1));
    hours = static_cast<std::int16_t>(std::atol(user.hour1));
    minutes = static_cast<std::int16_t>(std::atol(user.min1));
    seconds = static_cast<std::int16_t>(std::atol(user.sec1));
    TIMEZONE = zone_from_answer(std::atol(user.zone1));
    WAR = yes_answer(user.war1) ? 1 : 0;
    SAVINGS = yes_answer(user.savings1) ? 1 : 0;
    morneve = pm_answer(user.morneve1) ? 1 : 0;
    startClock = HourClock::typed12;

    win::w_remove(kForm);
    win::w_remove(kCover);
}

void reset_entry_screen() {
    user = kInitialUser;
    entryField = 0;
    for (ui::KOV_DATA* f = templateOne; f->response; ++f) f->responseX = f->responseY = -1;
}

}  // namespace app
