// skyvane: the interactive program. Its few options are read before the terminal is touched.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/beg_end.h"
#include "app/houses_screen.h"
#include "astro/ayanamsa.h"
#include "astro/houses.h"
#include "gfx/gfx.h"
#include "pc/pc.h"
#include "pc/quote.h"

namespace {

// Kept by hand apart from the parser: a new option, house system or key has to be added here as
// well. -h works like --help but is not listed.
constexpr char kUsage[] = R"(Usage: skyvane [--graphics auto|sixel|kitty|symbols] [--houses NAME]
               [--zodiac tropical|sidereal] [--ayanamsa NAME|DEG]
       skyvane --help | --version

An astrology ephemeris for the terminal (80 x 25 or larger): nineteen days of the Sun, the
Moon and the planets from a start date, and the aspects between two charts.

Options:
  --graphics HOW  how the title and closing screens reach the terminal: auto (the default:
                  as the terminal says it can), sixel, kitty (pixels) or symbols (characters)
  --houses NAME   the house system of the aspect grid's houses window (key H): placidus
                  (the default), koch, regiomontanus, campanus, porphyry, alcabitius,
                  topocentric, meridian, morinus, equal, whole-sign, or P K R C O B T X M E W
  --zodiac Z      tropical (the default) or sidereal: the table, the grid's charts, the
                  houses and the wheel less the ayanamsa
  --ayanamsa A    lahiri (the default), fagan-bradley, krishnamurti, raman, yukteshwar, or
                  DEG, its value at 2000-01-01 12:00 TT; implies --zodiac sidereal
  --help          this text
  --version       the program's version

Keys:
  Main menu   Up, Down, Home, End move the bar; Enter or Esc carries out its item;
              U, R, C choose an item; Ctrl-Q or F10 quits
  Forms       Tab, Enter, Down: next field; Shift-Tab, Up: previous field;
              Left, Right, Home, End, Backspace, Del, Ins edit; Esc: done
  Aspect grid W shows the wheel, H the houses of both charts; from either any key comes
              back to the grid; any other key goes back to the menu
  Table       any key goes back to the menu
  Anywhere    Ctrl-C ends the program at once; Ctrl-Z stops it until fg
)";

struct PixelsName {
    std::string_view name;
    gfx::Pixels pixels;
};
// The value of --graphics must equal one of these names exactly; the usage text and the error
// message in main repeat the list.
constexpr PixelsName kPixelsNames[] = {{"auto", gfx::Pixels::automatic},
                                       {"sixel", gfx::Pixels::sixel},
                                       {"kitty", gfx::Pixels::kitty},
                                       {"symbols", gfx::Pixels::symbols}};

// what quotes the values it names, so the line cannot act on the terminal.
int usage_error(const std::string& what) {
    std::fprintf(stderr, "skyvane: %s (skyvane --help lists the options)\n",
                 pc::one_line(what).c_str());
    // Status 2 marks a bad command line; a terminal the program cannot run on gives 1.
    return 2;
}

}  // namespace

// Arguments are handled left to right and the first bad one ends the program, even when --help
// follows it. --houses is stored at once, while the zodiac options are only noted and settled
// after the loop. The terminal is tested last, so --help, --version and usage errors do not depend
// on it.
int main(int argc, char** argv) {
    gfx::Pixels pixels = gfx::Pixels::automatic;
    std::string zodiac_name, ayanamsa_name;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("skyvane %s\n", SKYVANE_VERSION);
            return 0;
        }
        // --NAME VALUE or --NAME=VALUE, for the options that take a value.
        std::string_view name = arg, value;
        // Kept apart from an empty value, so that "--houses=" counts as having one and does not
        // take the next argument.
        bool has_value = false;
        // Only the first = splits: "--houses=koch" gives the name "--houses" and the value "koch".
        if (const auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            has_value = true;
        }
        // Tested before a value is fetched, so an unknown option at the end of the line is called
        // unknown, not short of a value. "--help=x" also ends here, since only the bare form
        // matched above.
        if (name != "--graphics" && name != "--houses" && name != "--zodiac" &&
            name != "--ayanamsa")
            return usage_error("unknown option " + pc::quote_value(arg));
        if (!has_value) {
            if (i + 1 >= argc) return usage_error(std::string(name) + " needs a value");
            // Steps i past the value so that the loop does not read it as an option. The next
            // argument is taken whatever it looks like: in "--houses --zodiac" the second word is
            // the value.
            value = argv[++i];
        }
        if (name == "--houses") {
            const auto system = astro::parse_house_system(value);
            if (!system)
                return usage_error(
                    "--houses takes a house system such as placidus, koch or "
                    "whole-sign, not " +
                    pc::quote_value(value));
            app::houseSystem = *system;
            continue;
        }
        if (name == "--zodiac") {
            if (value != "tropical" && value != "sidereal")
                return usage_error("--zodiac takes tropical or sidereal, not " +
                                   pc::quote_value(value));
            // Only noted, because --ayanamsa may come before or after it and the two have to be
            // judged together. A repeated option overwrites the earlier one.
            zodiac_name = value;
            continue;
        }
        if (name == "--ayanamsa") {
            ayanamsa_name = value;
            continue;
        }
        // Only --graphics gets this far; the other three options have continued.
        bool known = false;
        for (const PixelsName& p : kPixelsNames) {
            if (p.name == value) {
                pixels = p.pixels;
                known = true;
            }
        }
        if (!known)
            return usage_error("--graphics takes auto, sixel, kitty or symbols, not " +
                               pc::quote_value(value));
    }
    // A given ayanamsa needs no --zodiac, and with tropical it is refused in either order. With
    // neither option astro::zodiac keeps its initial value.
    if (!ayanamsa_name.empty()) {
        if (zodiac_name == "tropical")
            return usage_error("--ayanamsa: the tropical zodiac has none");
        const auto z = astro::parse_ayanamsa(ayanamsa_name);
        if (!z)
            return usage_error(
                "--ayanamsa takes lahiri, fagan-bradley, krishnamurti, raman, "
                "yukteshwar or degrees, not " +
                pc::quote_value(ayanamsa_name));
        astro::zodiac = *z;
    } else if (zodiac_name == "sidereal") {
        astro::zodiac = astro::Zodiac{true};
    }
    // Where the program cannot run it says why and leaves the terminal alone; a screen the
    // pictures cannot reach is also the title screen's graphics failure.
    const std::string why = pc::terminal_problem();
    if (!why.empty()) {
        std::fprintf(stderr, "skyvane: %s\n", why.c_str());
        // Where standard output does not show the screen, it gets the graphics failure line in
        // addition to the reason on stderr.
        if (!pc::stdout_shows_screen())
            std::fputs(app::graphics_error_line(gfx::gr_not_detected).c_str(), stdout);
        return 1;
    }
    // Has to precede terminal_main, whose first screen is already a graphics one.
    gfx::choose_pixels(pixels);
    return app::terminal_main();
}
