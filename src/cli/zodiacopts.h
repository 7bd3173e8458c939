// The zodiac options of the batch tool's commands: --zodiac tropical|sidereal and
// --ayanamsa NAME|DEG (which alone means the sidereal zodiac).
#pragma once

#include <string>

#include "astro/ayanamsa.h"

namespace CLI {
class App;
}

namespace cli {

struct ZodiacOptions {
    std::string zodiac, ayanamsa;
};

void add_zodiac_options(CLI::App* app, ZodiacOptions& o);

// The zodiac the options name; a bad value throws InputError.
astro::Zodiac resolve_zodiac(const ZodiacOptions& o);

}  // namespace cli
