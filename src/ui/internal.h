// What the library's own source files share; not for its callers.
#pragma once

namespace ui::detail {

// Each file's globals back to their values at start (ui::reset runs them all).
void reset_menu();
void reset_fields();

}  // namespace ui::detail
