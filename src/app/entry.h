// Pieces the two entry forms share.
#pragma once

#include <cstdint>

#include "app/state.h"
#include "ui/field.h"

namespace app {

// The field a form starts on before it was ever left.
constexpr std::int16_t kFirstField = 0;

// Opens the backdrop panel and the (defined) form window and runs the form with the shell's
// colours, starting on the field `remembered` holds and leaving there the field Esc was
// pressed on.
void run_form(int panel, int form, ui::KOV_DATA* fields, std::int16_t& remembered);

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
