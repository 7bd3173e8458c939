// skyvane-shots: pictures of the real program, run on the headless backend with a key script.
//
//     skyvane-shots [--screen FILE] [--title FILE] [--closing FILE] [--text-wheel FILE]
//                   [--at SECONDS] [--tz ZONE] [--no-cursor] [--] [KEY ...]
//
// The keys are named as the keyboard layer names them ("Enter", "Esc", "Down", "Ctrl-Q", "u").
// The text screen is taken when the program asks for a key after the last one of the script,
// so the picture shows a screen exactly as a user would see it waiting there. The graphic title
// and closing screens are the graphics layer's own snapshots, taken when it shows them.
// The clock is fixed (default 2000-01-01 00:00:00 UTC) so that every run gives the same
// pictures.
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "app/app.h"
#include "date/sccdate.h"
#include "gfx/gfx.h"
#include "gfx/wheel.h"
#include "gfx/wheel_text.h"
#include "pc/outfile.h"
#include "pc/pc.h"
#include "render.h"
#include "ui/key.h"

namespace {

std::string titlePath;
std::string closingPath;
bool keysStarted = false;  // the first key was read: the title screen is over
bool titleSaved = false;
bool closingSaved = false;
bool pngFailed = false;

void save_frame(const std::string& path, bool& saved) {
    if (path.empty()) return;
    if (gfx::save_png(path.c_str())) {
        saved = true;
    } else {
        pngFailed = true;
    }
}

// The title is held once, the closing screen once; the last presentation of each is the
// whole picture (the closing screen clears the frame buffer only after its pause).
void observe_graphics() {
    if (!keysStarted) {
        save_frame(titlePath, titleSaved);
    } else {
        save_frame(closingPath, closingSaved);
    }
}

// The text wheel W shows where the terminal has no pixels, as a picture.
std::string textWheelPath;
bool textWheelSaved = false;
void observe_wheel(const gfx::Wheel*, const gfx::TextWheel* text) {
    if (!text || textWheelPath.empty()) return;
    const std::vector<uint8_t> png = gfx::draw::render_png(gfx::text_wheel_drawing(*text, 9, 18));
    const std::string why = png.empty() ? "no PNG" : pc::write_output_file(textWheelPath, png);
    if (why.empty())
        textWheelSaved = true;
    else
        pngFailed = true;
}

int16_t note_key(int16_t key) {
    keysStarted = true;
    return key;
}

int usage(const char* why) {
    if (why) std::fprintf(stderr, "skyvane-shots: %s\n", why);
    std::fprintf(stderr,
                 "usage: skyvane-shots [--screen FILE] [--title FILE] [--closing FILE]\n"
                 "                     [--at SECONDS] [--tz ZONE] [--no-cursor] [--] [KEY ...]\n"
                 "  --screen FILE   the text screen where the program waits after the last key\n"
                 "  --title FILE    the graphic title screen\n"
                 "  --text-wheel FILE  the text wheel, where W on the aspect grid shows it\n"
                 "  --closing FILE  the graphic closing screen (the keys must end the program)\n"
                 "  --at SECONDS    the system clock, seconds since 1970 (default 946684800)\n"
                 "  --tz ZONE       the time zone for the run (default UTC0)\n"
                 "  --no-cursor     leave the text cursor out of the picture\n"
                 "example: skyvane-shots --screen table.png Enter Esc\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string screenPath;
    std::string tz = "UTC0";
    std::time_t at = 946684800;
    bool showCursor = true;
    std::vector<std::string> keys;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "skyvane-shots: %s needs a value\n", name);
                std::exit(2);
            }
            return argv[++i];
        };
        if (options && a == "--") {
            options = false;
        } else if (options && a == "--screen") {
            screenPath = value("--screen");
        } else if (options && a == "--title") {
            titlePath = value("--title");
        } else if (options && a == "--closing") {
            closingPath = value("--closing");
        } else if (options && a == "--text-wheel") {
            textWheelPath = value("--text-wheel");
        } else if (options && a == "--tz") {
            tz = value("--tz");
        } else if (options && a == "--at") {
            const char* v = value("--at");
            char* end = nullptr;
            const long long s = std::strtoll(v, &end, 10);
            if (end == v || *end) return usage("--at takes whole seconds since 1970");
            at = static_cast<std::time_t>(s);
        } else if (options && a == "--no-cursor") {
            showCursor = false;
        } else if (options && (a == "--help" || a == "-h")) {
            usage(nullptr);
            return 0;
        } else if (options && a.size() > 2 && a.compare(0, 2, "--") == 0) {
            return usage(("unknown option " + a).c_str());
        } else {
            keys.push_back(a);
        }
    }
    if (screenPath.empty() && titlePath.empty() && closingPath.empty() && textWheelPath.empty()) {
        return usage("nothing to take: give --screen, --title or --closing");
    }

    setenv("TZ", tz.c_str(), 1);
    tzset();
    pc::use_headless();
    gfx::force_detection(gfx::Detection::offscreen);
    cal::set_clock_source(cal::fixed_clock(at));
    ui::k_shutdown();
    app::reset_state();
    for (const std::string& k : keys) {
        try {
            pc::headless::push_key(k);
        } catch (const std::invalid_argument&) {
            return usage(("unknown key name " + k).c_str());
        }
    }
    ui::k_filter(note_key);
    gfx::set_present_observer(observe_graphics);
    gfx::set_wheel_observer(observe_wheel);

    bool waited = false;
    try {
        app::skyvane_main();
    } catch (const pc::ScriptExhausted&) {
        waited = true;
    } catch (const pc::ProgramExit& e) {
        std::fprintf(stderr, "skyvane-shots: the program exited with status %d\n", e.status);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyvane-shots: the program failed: %s\n", e.what());
        return 1;
    }
    gfx::set_present_observer(nullptr);
    gfx::set_wheel_observer(nullptr);
    ui::k_filter(nullptr);

    int status = 0;
    if (!screenPath.empty()) {
        if (!waited) {
            std::fprintf(stderr, "skyvane-shots: the program ended before it waited for a key\n");
            status = 1;
        } else if (!shots::write_png(shots::render_screen(showCursor), screenPath)) {
            std::fprintf(stderr, "skyvane-shots: %s: cannot be written\n", screenPath.c_str());
            status = 1;
        }
    }
    if (pngFailed) {
        std::fprintf(stderr, "skyvane-shots: a graphics snapshot could not be written\n");
        status = 1;
    }
    if (!titlePath.empty() && !titleSaved) {
        std::fprintf(stderr, "skyvane-shots: the title screen was never shown\n");
        status = 1;
    }
    if (!closingPath.empty() && !closingSaved) {
        std::fprintf(stderr,
                     "skyvane-shots: the closing screen was never shown (end with Ctrl-Q)\n");
        status = 1;
    }
    if (!textWheelPath.empty() && !textWheelSaved) {
        std::fprintf(stderr, "skyvane-shots: no text wheel was shown (W on the aspect grid)\n");
        status = 1;
    }
    return status;
}
