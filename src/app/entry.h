// Pieces the two entry forms share.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/state.h"
#include "ui/field.h"

namespace app {

// The field a form starts on before it was ever left.
constexpr std::int16_t kFirstField = 0;

// Why a form's answers cannot be taken, and the field (its index in the form) that says so.
struct Refusal {
    std::int16_t field;
    std::string reason;
};
// The check a form runs on Esc: a refusal, or none when every answer can stand.
using FormCheck = std::function<std::optional<Refusal>()>;

// Opens the backdrop panel and the (defined) form window and runs the form with the shell's
// colours, starting on the field `remembered` holds and leaving there the field Esc was
// pressed on. While check refuses the answers the form stays open, the cursor goes to the
// field it names and the reason stands on the form's bottom line; every answer is kept.
void run_form(int panel, int form, ui::KOV_DATA* fields, std::int16_t& remembered,
              const FormCheck& check = {});

// The start's date and clock answers, fields[first] to fields[first + 7] (month, day, year,
// hour, minutes, seconds, AM or PM, zone), as the 12-hour clock and the zone of 0 to 24 hours
// west allow.
std::optional<Refusal> check_start_answers(const ui::KOV_DATA* fields, std::int16_t first);
// A place's answers from fields[first]: latitude degrees, minutes and N or S, then longitude
// degrees, minutes and E or W; at most 90 and 180 degrees.
std::optional<Refusal> check_place_answers(const ui::KOV_DATA* fields, std::int16_t first);

// The whole answer "Y" or "y"; the whole answer "PM" or "pm".
bool yes_answer(const char* answer);
bool pm_answer(const char* answer);

// A form's date and clock answers as a start: the numbers as typed (atol), the zone through
// zone_from_answer, the flags through yes_answer and pm_answer, the 12-hour clock. The one
// conversion of the start-date form and of the aspect form's chart B.
StartInstant start_from_answers(const char* month, const char* day, const char* year,
                                const char* hour, const char* min, const char* sec,
                                const char* morneve, const char* zone, const char* war,
                                const char* savings);

}  // namespace app
