// Pieces the two entry forms share.
#pragma once

#include <cstdint>

#include "ui/field.h"

namespace app {

// Opens the backdrop panel and the (defined) form window and runs the form with the shell's
// colours, starting on the field `remembered` holds and leaving there the field Esc was
// pressed on.
void run_form(int panel, int form, ui::KOV_DATA* fields, std::int16_t& remembered);

// The whole answer "Y" or "y"; the whole answer "PM" or "pm".
bool yes_answer(const char* answer);
bool pm_answer(const char* answer);

}  // namespace app
