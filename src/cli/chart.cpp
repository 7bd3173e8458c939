// skyvane-ephem chart: the wheel of one chart, or of two as a bi-wheel, as a PNG, PDF or SVG
// file or on the terminal's screen.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>

#include "astro/aspects.h"
#include "astro/ephemtable.h"
#include "astro/globals.h"
#include "astro/houses.h"
#include "astro/planets.h"
#include "astro/start.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "cli/zodiacopts.h"
#include "cli/zoneopts.h"
#include "gfx/wheel.h"
#include "pc/outfile.h"
#include "pc/pc.h"

namespace cli {

namespace {

// An empty png, pdf, svg or theme means that the option was not given. It cannot be confused with
// a typed value, because parse_and_run refuses empty ones before run_chart is called.
struct ChartArgs {
    StartOptions a_start, b_start;
    PlaceOptions a_place, b_place;
    ZodiacOptions zodiac;
    // The orbs of the program's aspect form.
    std::string png, pdf, svg, theme, houses = "placidus",
                                      size = std::to_string(gfx::kWheelDefaultSize), sunorb = "5",
                                      plnorb = "3";
    bool show = false, panel = false;
};

// Whether any option with the prefix was given (chart B's: then the wheel is a bi-wheel).
bool any_given(const CLI::App* cmd, const std::string& prefix) {
    // rfind from position 0 tests only the start of the name, and count is above zero only for an
    // option that was typed. --b-lat alone is therefore enough for a second chart, even with no
    // start given for it.
    for (const CLI::Option* o : cmd->get_options())
        if (o->get_name().rfind(prefix, 0) == 0 && o->count() > 0) return true;
    return false;
}

// One chart at its start and place, as the program's aspect screen computes it.
void compute_chart(const Start& start, const astro::Place& place, const astro::Zodiac& zodiac) {
    // Leaves the chart in the shared position record, not in chart A or B. The caller has to run
    // fillplanetsA or fillplanetsB before the next compute_chart replaces the record.
    use_start(start);
    astro::set_place(place);
    astro::planetscalc();
    astro::apply_zodiac_to_record(zodiac);
}

// The instant as the program shows it, and the place's own mean time where that was read.
std::string title_of(const Start& s) {
    return astro::instant_text(s.instant) + (s.clock.empty() ? "" : ", " + s.clock);
}

int run_chart(const ChartArgs& c, const CLI::App* cmd, Io& io) {
    const int size = parse_int("--size", c.size, gfx::kWheelMinSize, gfx::kWheelMaxSize);
    const bool two = any_given(cmd, "--b-");
    const Start a_start = resolve_start(c.a_start, c.a_place);
    const astro::Place a_place = resolve_place(c.a_place);
    // With one chart, B's start and place are A's, so the aspect calculation further down gets the
    // same date twice and needs no case of its own.
    const Start b_start = two ? resolve_start(c.b_start, c.b_place) : a_start;
    const astro::Place b_place = two ? resolve_place(c.b_place) : a_place;
    astro::sunorb = parse_real("--sunorb", c.sunorb, 0, astro::kMaxOrb);
    astro::plnorb = parse_real("--plnorb", c.plnorb, 0, astro::kMaxOrb);
    const astro::Zodiac zodiac = resolve_zodiac(c.zodiac);

    // Unset means that no houses are wanted. The word none is dealt with before parse_house_system
    // is asked, so an empty result from that call can only mean an unknown name.
    std::optional<astro::HouseSystem> houses;
    if (c.houses != "none") {
        houses = astro::parse_house_system(c.houses);
        if (!houses)
            throw InputError("--houses: " + quote_value(c.houses) +
                             " is not a house system (placidus, koch, equal, whole-sign, ... or "
                             "none)");
    }

    astro::reset_start_globals();
    // Chart A is filled and its wheel data taken while the record still holds it. wheel_chart_A is
    // handed only the title and the house system and gets the rest from globals, so computing
    // chart B any earlier would give it the wrong positions.
    compute_chart(a_start, a_place, zodiac);
    astro::fillplanetsA();
    const gfx::WheelChart a = gfx::wheel_chart_A(title_of(a_start), houses);
    std::optional<gfx::WheelChart> b;
    if (two) {
        compute_chart(b_start, b_place, zodiac);
        astro::fillplanetsB();
        b = gfx::wheel_chart_B(title_of(b_start), houses);
    } else {
        // One chart's aspects are those of the chart with itself.
        astro::fillplanetsB();
    }
    astro::matrixcalc_tropical(zodiac, a_start.juldate, b_start.juldate);

    // With no output asked for, a picture goes where it can be seen: into a pipe or a file
    // as a PNG, onto a terminal's screen.
    const bool to_terminal = ::isatty(STDOUT_FILENO);
    // With no path and no terminal, show is false and png becomes -, so the picture goes down the
    // pipe. With no path on a terminal, show is true and no file is encoded. With --png wheel.png
    // only the file is written, unless --show is given too. With --show alone, png stays empty
    // even when standard output is a pipe.
    const bool any_file = !c.png.empty() || !c.pdf.empty() || !c.svg.empty();
    const bool show = c.show || (!any_file && to_terminal);
    const std::string png = !any_file && !show ? "-" : c.png;
    int to_stdout = 0;
    // Each comparison adds 1 for a path of -. Two pictures run together on one stream would be
    // readable as neither, so the count is tested before anything is drawn or written.
    for (const std::string* path : {&png, &c.pdf, &c.svg}) to_stdout += *path == "-";
    if (to_stdout > 1) throw InputError("only one of --png, --pdf and --svg can write to -");

    gfx::WheelOptions look;
    look.size = size;
    look.panel = c.panel;
    if (!c.theme.empty()) {
        const std::optional<gfx::WheelTheme> t = gfx::parse_wheel_theme(c.theme);
        if (!t)
            throw InputError("--theme: " + quote_value(c.theme) +
                             " is not one of light, dark and pc");
        look.theme = *t;
    }
    const gfx::Wheel wheel = gfx::draw_wheel(look, a, b ? &*b : nullptr);
    // Empty bytes mean that the encoder failed, and this is found before the output is touched.
    // pc::write_output_file returns the reason for a failure as text, and an empty string on
    // success. Either failure is a SystemError, which run turns into exit status 1.
    auto write = [&](const std::string& path, const std::vector<uint8_t>& bytes, const char* what) {
        if (path.empty()) return;
        if (bytes.empty())
            throw SystemError(std::string("cannot write the wheel: the ") + what +
                              " encoder failed");
        if (path == "-") {
            io.out.write(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<std::streamsize>(bytes.size()));
        } else if (const std::string why = pc::write_output_file(path, bytes); !why.empty()) {
            throw SystemError("cannot write " + quote_value(path) + ": " + why);
        }
    };
    if (!png.empty()) write(png, gfx::draw::render_png(wheel.drawing), "PNG");
    if (!c.pdf.empty()) write(c.pdf, gfx::draw::render_pdf(wheel.drawing), "PDF");
    if (!c.svg.empty()) {
        const std::string text = gfx::draw::render_svg(wheel.drawing);
        write(c.svg, std::vector<uint8_t>(text.begin(), text.end()), "SVG");
    }
    if (show) {
        // Picture bytes may still be in the stream's buffer; they go out before the terminal is
        // taken over, so that the two do not mix.
        io.out.flush();
        pc::use_terminal();
        // The terminal's default is the dark theme, whatever the files got.
        const gfx::WheelTheme on_screen = c.theme.empty() ? gfx::WheelTheme::dark : look.theme;
        // The screen picture is made from the charts, not from the drawing for the files, which is
        // why it can have another theme. The callback keeps it up until a key is read.
        if (!gfx::show_wheel(
                a, b ? &*b : nullptr, [] { pc::read_key(); }, on_screen))
            throw SystemError(std::string("cannot show the wheel: ") +
                              gfx::grapherrormsg(gfx::gr_not_detected) + " (use --png FILE)");
    }
    return kExitOk;
}

}  // namespace

Command add_chart(CLI::App& app) {
    auto c = std::make_shared<ChartArgs>();
    CLI::App* chart = app.add_subcommand(
        "chart",
        "The chart wheel of one instant, or of two as a bi-wheel, as a picture or on screen.");
    chart->option_defaults()->group("Chart A (default: now)");
    add_start_options(chart, c->a_start);
    add_place_options(chart, c->a_place);
    chart->option_defaults()->group("Chart B (the outer ring, when any of these is given)");
    // This prefix makes the names that any_given looks for as --b-. If one changed without the
    // other, chart B's options would be accepted and then ignored.
    add_start_options(chart, c->b_start, "b-");
    add_place_options(chart, c->b_place, "b-");
    chart->option_defaults()->group("Options");
    chart->add_option("--sunorb", c->sunorb, "Orb of the Sun and Moon pairs, 0 to 30 (default 5)")
        ->type_name("S");
    chart->add_option("--plnorb", c->plnorb, "Orb of the other pairs, 0 to 30 (default 3)")
        ->type_name("P");
    add_zodiac_options(chart, c->zodiac);
    chart->add_option("--png", c->png, "Write the wheel as a PNG to FILE (- for standard output)")
        ->type_name("FILE");
    chart->add_option("--pdf", c->pdf, "Write the wheel as a PDF to FILE (- for standard output)")
        ->type_name("FILE");
    chart->add_option("--svg", c->svg, "Write the wheel as SVG to FILE (- for standard output)")
        ->type_name("FILE");
    chart
        ->add_option("--theme", c->theme,
                     "light, dark or pc (default light in files, dark on screen)")
        ->type_name("light|dark|pc");
    chart->add_option("--houses", c->houses, "House system of chart A, or none (default placidus)")
        ->type_name("NAME");
    chart->add_flag("--panel", c->panel,
                    "Beside the wheel, the positions with their houses and the aspect grid");
    chart->add_flag("--show", c->show, "Show the wheel in the terminal and wait for a key");
    chart->add_option("--size", c->size, "Width and height in pixels, 200 to 4000 (default 640)")
        ->type_name("N");
    chart->footer(
        "Example: skyvane-ephem chart --date 1949-03-02 --time 20:06 --zone 5 --lat 40:43N "
        "--lon 74:00W --png wheel.png");
    // The subcommand is captured beside the arguments because only its options know which of them
    // were typed. The app owns it, so the app has to outlive this call.
    return {chart, [c, chart](Io& io) { return run_chart(*c, chart, io); }};
}

}  // namespace cli
