/*
 * Registers the aspects subcommand and computes its grid, the fifteen points of chart A against
 * those of chart B. The parser fills an AspectsArgs, run_aspects turns it into values, and
 * compute_aspect_chart then runs once for each chart. Both runs go through the same globals of the
 * astro code, so chart A must be stored before chart B is computed, and both charts and the orbs
 * must be in place before the grid is. The result is read back from those globals and written as
 * JSON or as a fixed-width table.
 */
#include "astro/aspects.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/zodiacopts.h"
#include "cli/zoneopts.h"

namespace cli {

namespace {

struct AspectsArgs {
    StartOptions a_start, b_start;
    PlaceOptions a_place, b_place;
    ZodiacOptions zodiac;
    // The orbs of the program's aspect form.
    std::string sunorb = "5", plnorb = "3", format = "text";
};

// One chart at its start and place, as the program's aspect screen computes it.
void compute_aspect_chart(const Start& start, const astro::Place& place, bool chart_a,
                          const astro::Zodiac& zodiac) {
    // planetscalc takes no arguments, so the start and the place have to be in the globals before
    // it. The zodiac is applied to the record before the fill takes chart A or B from it; applied
    // later, it would miss the stored chart.
    use_start(start);
    astro::set_place(place);
    astro::planetscalc();
    astro::apply_zodiac_to_record(zodiac);
    if (chart_a) {
        astro::fillplanetsA();
        astro::convertplanetsA();
    } else {
        astro::fillplanetsB();
        astro::convertplanetsB();
    }
}

// What a chart was computed for: the start globals and the place it set.
nlohmann::ordered_json start_json(const Start& start, const astro::Place& p) {
    const astro::StartInstant& s = start.instant;
    // The ordered type keeps the keys as listed. Latitude and longitude become arrays of three
    // numbers: 40:43N is 40, 43, 0. The clock key is absent when the text is empty, so a reader
    // has to test for it.
    nlohmann::ordered_json j = {{"date", iso_date(s.year, s.month, s.dayofmonth)},
                                {"time", clock_text(s.hours, s.minutes, s.seconds)},
                                {"zone", s.TIMEZONE},
                                {"war", s.WAR},
                                {"savings", s.SAVINGS},
                                {"lat", {p.LATDEG, p.LATMIN, p.LATSEC}},
                                {"lon", {p.LONGDEG, p.LONGMIN, p.LONGSEC}}};
    if (!start.clock.empty()) j["clock"] = start.clock;
    return j;
}

int run_aspects(const AspectsArgs& a, std::ostream& out) {
    // The format, starts, places, orbs and zodiac are all read before a chart is computed, so bad
    // input ends the command with nothing printed.
    if (a.format != "text" && a.format != "json")
        throw InputError("--format: '" + a.format + "' is not one of text, json");
    const Start a_start = resolve_start(a.a_start, a.a_place);
    const Start b_start = resolve_start(a.b_start, a.b_place);
    const astro::Place a_place = resolve_place(a.a_place);
    const astro::Place b_place = resolve_place(a.b_place);
    const double sun = parse_real("--sunorb", a.sunorb, 0, astro::kMaxOrb);
    const double pln = parse_real("--plnorb", a.plnorb, 0, astro::kMaxOrb);
    const astro::Zodiac zodiac = resolve_zodiac(a.zodiac);
    const double ajd = a_start.juldate;
    const double bjd = b_start.juldate;

    astro::reset_start_globals();
    compute_aspect_chart(a_start, a_place, true, zodiac);
    compute_aspect_chart(b_start, b_place, false, zodiac);
    // matrixcalc_tropical has no parameter for the orbs, so they are set as globals before the
    // call. It takes the zodiac and both dates because the ayanamsa changes with the date, while a
    // sidereal zodiac is to leave the aspects unchanged.
    astro::sunorb = sun;
    astro::plnorb = pln;
    astro::matrixcalc_tropical(zodiac, ajd, bjd);

    if (a.format == "json") {
        nlohmann::ordered_json j;
        j["a_jd"] = ajd;
        j["b_jd"] = bjd;
        j["a_start"] = start_json(a_start, a_place);
        j["b_start"] = start_json(b_start, b_place);
        j["sunorb"] = sun;
        j["plnorb"] = pln;
        j["points"] = kPointNames;
        j["chartA"] = astro::chartA;
        j["chartB"] = astro::chartB;
        nlohmann::ordered_json grid = nlohmann::ordered_json::array();
        nlohmann::ordered_json cells;
        for (int i = 0; i < astro::kPointCount; ++i) {
            nlohmann::ordered_json row = nlohmann::ordered_json::array();
            for (int jx = 0; jx < astro::kPointCount; ++jx) {
                row.push_back(astro::aspgrid[i][jx]);
                // The key ends in the column counted from 1, so index 11 gives 12. cell_orb also
                // counts both points from 1, while the arrays count from 0; mixing the two would
                // pair a cell with its neighbour's orb.
                cells[std::string("asp") + astro::kPointLetters[i] + std::to_string(jx + 1)] = {
                    {"code", astro::aspgrid[i][jx]},
                    {"separation", astro::separation(astro::chartA[i], astro::chartB[jx])},
                    {"orb", astro::cell_orb(i + 1, jx + 1)}};
            }
            grid.push_back(std::move(row));
        }
        j["grid"] = std::move(grid);
        j["cells"] = std::move(cells);
        out << j.dump() << '\n';
        return kExitOk;
    }

    auto clock = [](const Start& s) { return s.clock.empty() ? "" : " (" + s.clock + ")"; };
    out << "Rows: chart A at JD " << real_text(ajd) << clock(a_start)
        << "   Columns: chart B at JD " << real_text(bjd) << clock(b_start) << "   sunorb "
        << real_text(sun) << "   plnorb " << real_text(pln) << "\n\n";
    // Each column is a blank and three characters. The six blanks that open both header lines
    // match the row label below (letter, blank, three-character name, blank), so these formats
    // have to change together.
    char cell[16];
    out << "      ";
    for (int jx = 0; jx < astro::kPointCount; ++jx) {
        std::snprintf(cell, sizeof cell, " %3d", jx + 1);
        out << cell;
    }
    out << "\n      ";
    for (int jx = 0; jx < astro::kPointCount; ++jx) {
        std::snprintf(cell, sizeof cell, " %-3s", kPointShort[jx]);
        out << cell;
    }
    out << '\n';
    for (int i = 0; i < astro::kPointCount; ++i) {
        std::snprintf(cell, sizeof cell, "%c %-3s ", astro::kPointLetters[i], kPointShort[i]);
        out << cell;
        for (int jx = 0; jx < astro::kPointCount; ++jx) out << ' ' << astro::aspgrid[i][jx];
        out << '\n';
    }
    return kExitOk;
}

}  // namespace

Command add_aspects(CLI::App& app) {
    // The options write into this struct when the parser runs, after this function has returned.
    // The lambda returned below shares ownership, which keeps the struct alive until the command
    // has run.
    auto a = std::make_shared<AspectsArgs>();
    Options aspects = Options::subcommand(app, "aspects", "The 15 x 15 aspect grid of two charts.");
    // option_defaults acts on options added after it, so each group name is set before the options
    // it heads.
    aspects->option_defaults()->group("Chart A (rows; default: now)");
    add_start_options(aspects, a->a_start, "a-", true);
    add_place_options(aspects, a->a_place, "a-");
    aspects->option_defaults()->group("Chart B (columns; default: now)");
    add_start_options(aspects, a->b_start, "b-", true);
    add_place_options(aspects, a->b_place, "b-");
    aspects->option_defaults()->group("Options");
    aspects
        ->add_option(
            "--sunorb", a->sunorb,
            "Orb of the pairs with a Sun or Moon and with chart B's Vertex and East Point, "
            "0 to 30 (default 5)")
        ->type_name("S");
    aspects->add_option("--plnorb", a->plnorb, "Orb of the other pairs, 0 to 30 (default 3)")
        ->type_name("P");
    add_zodiac_options(aspects, a->zodiac);
    aspects->add_option("--format", a->format, "text (default) or json")->type_name("text|json");
    aspects->footer(
        "Example: skyvane-ephem aspects --a-date 1949-03-02 --a-time 20:06 --a-tz "
        "America/New_York --a-lat 40:43N --a-lon 74:00W --b-jd 2451545.0");
    return {aspects, [a](Io& io) { return run_aspects(*a, io.out); }};
}

}  // namespace cli
