#include "app/entry.h"

#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/look.h"
#include "app/state.h"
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
    return std::strcmp(answer, upper) == 0 || std::strcmp(answer, lower) == 0;
}

}  // namespace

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

void run_form(int panel, int form, ui::KOV_DATA* fields, std::int16_t& remembered) {
    win::w_open(panel);
    win::w_open(form);
    ui::w_fieldmode(ui::F_ENTER);
    ui::__fieldIndex = remembered;
    ui::w_field(form, fields, kPromptAttr, kPromptAttr, kResponseAttr, kCurrentResponseAttr);
    remembered = ui::__fieldIndex;
}

void run_entry_screen() {
    using namespace astro;
    define_window(kCover, kCoverLook);
    define_window(kForm, form_look(13, 3, 67, 20));
    title_window(kForm, kFormTitle);
    run_form(kCover, kForm, templateOne, entryField);

    set_start(start_from_answers(user.month1, user.day1, user.year1, user.hour1, user.min1,
                                 user.sec1, user.morneve1, user.zone1, user.war1, user.savings1));
    day = dayofmonth;

    win::w_remove(kForm);
    win::w_remove(kCover);
}

void reset_entry_screen() {
    user = kInitialUser;
    entryField = kFirstField;
    for (ui::KOV_DATA* f = templateOne; f->response; ++f)
        f->responseX = f->responseY = ui::F_AFTERPROMPT;
}

}  // namespace app
