// skyvane-ephem chart: the wheel of one chart, or of two as a bi-wheel, as a PNG or on the
// terminal's graphics screen.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <ostream>

#include "astro/aspects.h"
#include "astro/calendar.h"
#include "astro/ephemtable.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "gfx/wheel.h"
#include "pc/pc.h"
#include "pc/sccdate.h"

namespace cli {

namespace {

// The start options of one chart: those of table, and the place.
struct StartArgs {
    std::string date, time, zone, lat, lon;
    bool war = false, savings = false;
    bool given() const {
        return !date.empty() || !time.empty() || !zone.empty() || !lat.empty() || !lon.empty() ||
               war || savings;
    }
};

struct ChartArgs {
    StartArgs a, b;
    std::string png, size = std::to_string(gfx::kWheelDefaultSize), sunorb = "5", plnorb = "3";
    bool show = false;
};

void add_start_options(CLI::App* cmd, StartArgs& s, const std::string& prefix,
                       const std::string& which) {
    cmd->add_option("--" + prefix + "date", s.date, "First day of " + which + ", YYYY-MM-DD")
        ->type_name("YYYY-MM-DD");
    cmd->add_option("--" + prefix + "time", s.time, "24-hour local time of " + which)
        ->type_name("HH:MM[:SS]");
    cmd->add_option("--" + prefix + "zone", s.zone,
                    "Hours from local standard time to Greenwich, -14 to 12, for " + which)
        ->type_name("N");
    cmd->add_flag("--" + prefix + "war", s.war, "War time in force for " + which);
    cmd->add_flag("--" + prefix + "savings", s.savings, "Daylight-saving time for " + which);
    cmd->add_option("--" + prefix + "lat", s.lat, "Latitude of " + which + ", D:M[:S] and N or S")
        ->type_name("D:M[NS]");
    cmd->add_option("--" + prefix + "lon", s.lon, "Longitude of " + which + ", D:M[:S] and E or W")
        ->type_name("D:M[EW]");
}

// An angle with a trailing hemisphere letter (40:43N, 74:00W) or a sign (north and west
// positive, as the place globals take them).
Dms parse_place(const std::string& option, std::string text, int max_deg, char plus, char minus) {
    if (text.empty()) return {0, 0, 0};
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    bool negative = false;
    if (last == plus || last == minus) {
        negative = last == minus;
        text.pop_back();
        if (!text.empty() && text[0] == '-')
            throw InputError(option + ": " + quote_value(text + last) + " has both a sign and " +
                             std::string(1, last));
    }
    Dms d = parse_dms(option, text, max_deg);
    if (negative) d = {-d.deg, -d.min, -d.sec};
    return d;
}

// Sets the start and place globals from one chart's options and computes its positions.
void compute(const StartArgs& s, const std::string& prefix, std::ostream& err) {
    std::int16_t y, m, d, dow, h, mi, sec, hs;
    pc::sccdiget(&y, &m, &d, &dow);
    pc::scctiget(&h, &mi, &sec, &hs);
    const Date date = s.date.empty() ? Date{y, m, d} : parse_date("--" + prefix + "date", s.date);
    const ClockTime time =
        s.time.empty() ? ClockTime{h, mi, sec} : parse_clock("--" + prefix + "time", s.time);
    int zone = 0, savings = s.savings ? 1 : 0;
    if (!s.zone.empty()) {
        zone = parse_int("--" + prefix + "zone", s.zone, -14, 12);
    } else {
        const LocalZone z = system_zone(date, time);
        zone = z.zone;
        savings = savings || z.savings;
        if (!z.whole_hours)
            err << kProgram << ": note: the system time zone is not a whole number of hours; "
                << "using " << zone << " (give --" << prefix << "zone to choose)\n";
    }
    const Dms lat = parse_place("--" + prefix + "lat", s.lat, 90, 'N', 'S');
    const Dms lon = parse_place("--" + prefix + "lon", s.lon, 180, 'W', 'E');

    astro::reset_start_globals();
    astro::year = static_cast<std::int16_t>(date.year);
    astro::month = static_cast<std::int16_t>(date.month);
    astro::dayofmonth = static_cast<std::int16_t>(date.day);
    astro::day = astro::dayofmonth;
    astro::hours = static_cast<std::int16_t>(time.hours);
    astro::minutes = static_cast<std::int16_t>(time.minutes);
    astro::seconds = static_cast<std::int16_t>(time.seconds);
    astro::morneve = 0;
    astro::TIMEZONE = static_cast<std::int16_t>(zone);
    astro::WAR = s.war ? 1 : 0;
    astro::SAVINGS = static_cast<std::int16_t>(savings);
    astro::LATDEG = static_cast<std::int16_t>(lat.deg);
    astro::LATMIN = static_cast<std::int16_t>(lat.min);
    astro::LATSEC = static_cast<std::int16_t>(lat.sec);
    astro::LONGDEG = static_cast<std::int16_t>(lon.deg);
    astro::LONGMIN = static_cast<std::int16_t>(lon.min);
    astro::LONGSEC = static_cast<std::int16_t>(lon.sec);
    astro::caljuldt2(astro::month, astro::day, astro::year, astro::hours, astro::minutes,
                     astro::seconds, astro::morneve, astro::TIMEZONE, astro::WAR, astro::SAVINGS);
    astro::planetscalc();
}

int run_chart(const ChartArgs& c, Io& io) {
    const int size = parse_int("--size", c.size, gfx::kWheelMinSize, gfx::kWheelMaxSize);
    astro::sunorb = parse_real("--sunorb", c.sunorb);
    astro::plnorb = parse_real("--plnorb", c.plnorb);
    const bool two = c.b.given();

    compute(c.a, "", io.err);
    astro::fillplanetsA();
    const gfx::WheelChart a =
        gfx::wheel_chart_A(astro::start_instant_text(astro::HourClock::system24));
    std::optional<gfx::WheelChart> b;
    if (two) {
        compute(c.b, "b-", io.err);
        astro::fillplanetsB();
        b = gfx::wheel_chart_B(astro::start_instant_text(astro::HourClock::system24));
    } else {
        // One chart's aspects are those of the chart with itself.
        std::copy(std::begin(astro::chartA), std::end(astro::chartA), std::begin(astro::chartB));
    }
    astro::matrixcalc();

    // With neither output asked for, a picture goes where it can be seen: into a pipe or a
    // file as a PNG, onto a terminal's screen.
    const bool to_terminal = ::isatty(STDOUT_FILENO);
    const bool show = c.show || (c.png.empty() && to_terminal);
    const std::string png = c.png.empty() && !show ? "-" : c.png;

    if (!png.empty()) {
        const std::vector<uint8_t> bytes =
            gfx::wheel_png(gfx::draw_wheel(size, a, b ? &*b : nullptr));
        if (bytes.empty()) throw SystemError("cannot write the wheel: the PNG encoder failed");
        std::string why;
        if (png == "-") {
            io.out.write(reinterpret_cast<const char*>(bytes.data()),
                         static_cast<std::streamsize>(bytes.size()));
        } else if (!gfx::write_file_replacing(png, bytes, &why)) {
            throw SystemError("cannot write " + quote_value(png) + ": " + why);
        }
    }
    if (show) {
        io.out.flush();
        pc::use_terminal();
        if (!gfx::show_wheel(a, b ? &*b : nullptr, [] { pc::read_key(); }))
            throw SystemError(std::string("cannot show the wheel: ") +
                              gfx::grapherrormsg(gfx::gr_not_detected) + " (use --png FILE)");
    }
    return kExitOk;
}

}  // namespace

Command add_chart(CLI::App& app) {
    auto c = std::make_shared<ChartArgs>();
    CLI::App* chart = app.add_subcommand(
        "chart", "The chart wheel of one instant, or of two as a bi-wheel, as a PNG or on screen.");
    add_start_options(chart, c->a, "", "chart A");
    add_start_options(chart, c->b, "b-", "chart B (drawn as the outer ring)");
    chart->add_option("--sunorb", c->sunorb, "Orb of the Sun and Moon pairs (default 5)")
        ->type_name("S");
    chart->add_option("--plnorb", c->plnorb, "Orb of the other pairs (default 3)")->type_name("P");
    chart->add_option("--png", c->png, "Write the wheel as a PNG to FILE (- for standard output)")
        ->type_name("FILE");
    chart->add_flag("--show", c->show, "Show the wheel in the terminal and wait for a key");
    chart->add_option("--size", c->size, "Width and height in pixels, 200 to 4000 (default 640)")
        ->type_name("N");
    chart->footer(
        "Example: skyvane-ephem chart --date 1949-03-02 --time 20:06 --zone 5 --lat 40:43N "
        "--lon 74:00W --png wheel.png");
    return {chart, [c](Io& io) { return run_chart(*c, io); }};
}

}  // namespace cli
