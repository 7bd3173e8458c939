// skyvane: the interactive program. Its few options are read before the terminal is touched.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/beg_end.h"
#include "gfx/gfx.h"
#include "pc/pc.h"
#include "pc/quote.h"

namespace {

constexpr char kUsage[] = R"(Usage: skyvane [--graphics auto|sixel|kitty|symbols]
       skyvane --help | --version

An astrology ephemeris for the terminal (80 x 25 or larger): nineteen days of the Sun, the
Moon and the planets from a start date, and the aspects between two charts.

Options:
  --graphics HOW  how the title and closing screens reach the terminal: auto (the default:
                  as the terminal says it can), sixel, kitty (pixels) or symbols (characters)
  --help          this text
  --version       the program's version

Keys:
  Main menu   Up, Down, Home, End move the bar; Enter or Esc carries out its item;
              U, R, C choose an item; Ctrl-Q or F10 quits
  Forms       Tab, Enter, Down: next field; Shift-Tab, Up: previous field;
              Left, Right, Home, End, Backspace, Del, Ins edit; Esc: done
  Table, grid any key goes back to the menu
  Anywhere    Ctrl-C ends the program at once; Ctrl-Z stops it until fg
)";

struct PixelsName {
    std::string_view name;
    gfx::Pixels pixels;
};
constexpr PixelsName kPixelsNames[] = {{"auto", gfx::Pixels::automatic},
                                       {"sixel", gfx::Pixels::sixel},
                                       {"kitty", gfx::Pixels::kitty},
                                       {"symbols", gfx::Pixels::symbols}};

// what quotes the values it names, so the line cannot act on the terminal.
int usage_error(const std::string& what) {
    std::fprintf(stderr, "skyvane: %s (skyvane --help lists the options)\n",
                 pc::one_line(what).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    gfx::Pixels pixels = gfx::Pixels::automatic;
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
        std::string_view value;
        if (arg == "--graphics") {
            if (i + 1 >= argc) return usage_error("--graphics needs a value");
            value = argv[++i];
        } else if (arg.substr(0, 11) == "--graphics=") {
            value = arg.substr(11);
        } else {
            return usage_error("unknown option " + pc::quote_value(arg));
        }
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
    // Where the program cannot run it says why and leaves the terminal alone; a screen the
    // pictures cannot reach is also the title screen's graphics failure.
    const std::string why = pc::terminal_problem();
    if (!why.empty()) {
        std::fprintf(stderr, "skyvane: %s\n", why.c_str());
        if (!pc::stdout_shows_screen())
            std::fputs(app::graphics_error_line(gfx::gr_not_detected).c_str(), stdout);
        return 1;
    }
    gfx::choose_pixels(pixels);
    return app::terminal_main();
}
