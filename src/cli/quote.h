// The batch tool's messages quote values as both programs do.
#pragma once

#include "pc/quote.h"

namespace cli {

using pc::kMessageChars;
using pc::kShownValueChars;
using pc::one_line;
using pc::quote_value;

}  // namespace cli
