/*
 * Turns a command line into the run of one command, and its outcome into an exit status. run
 * prepares the streams and calls parse_and_run, which registers the subcommands, parses, refuses
 * empty values and calls the run function of the command chosen. Bad input travels up as
 * InputError and a system fault as SystemError, and run alone turns them into messages. It then
 * looks at the state of both streams, since a failed write or read need not arrive as either of
 * those. iso_date, clock_text and real_text give the commands one common form for dates, times and
 * numbers.
 */
#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>
#include <vector>

#include "cli/command.h"
#include "cli/output.h"
#include "cli/quote.h"

namespace cli {

namespace {

// A raw string, printed as it stands: line breaks, quotes and the backslash in the last example
// need no escapes, but a closing parenthesis directly before a double quote would end it. The
// defaults and ranges are plain text here. The orb default of 5, for one, is set in AspectsArgs
// and ChartArgs and repeated in their option descriptions, so a change there has to be carried
// into this text by hand.
constexpr const char* kFooter = R"(Commands:
  table      The nineteen-day table: for each day at the same clock time, the Sun, the Moon
             and the planets as degrees, sign and minutes of arc, "R" after a planet that is
             retrograde. Text output is what the program's table window shows.
             start options (below) for the first day and its clock time
             --days N            number of rows, 1 to 100000 (default 19)
             --format F          text (default), csv or json
             --bodies LIST       these bodies, in this order: sun,moon,mars ... (default all)
             --digits N          decimals of the csv and json longitudes, 0 to 17 (default:
                                 as many as read back exactly)
  positions  Every value of the position record for each Julian date, one JSON object per
             line (or csv), numbers printed so that they read back exactly.
             --jd X              Julian date (UT days, -10000000 to 10000000); repeat for
                                 more, or "-" to read one date per line from standard
                                 input (bad lines are reported with their number and
                                 skipped; the exit status is then 2)
             --clock HH:MM:SS    local clock time the sidereal time and the angles read
                                 (default: the instant's own: its UT time of day, less the
                                 zone, war and savings hours, so the angles follow the date)
             --pm                add 12 hours to the --clock hour
             --zone N, --war, --savings   the clock's zone, hours WEST (default 0, none)
             --lat, --lon        the place (below)
             --speeds            add speed1 ... speed0 (Sun ... Pluto in the record's digit
                                 naming): each body's longitude speed in degrees per day,
                                 negative while retrograde
             --houses NAME       add cusp1 ... cusp12 of that house system (see houses)
                                 and house1 ... house0, the house of each body
             --format F          json (default) or csv (a header row of the names)
             --fields LIST       these values, in this order: planet1,retro5,RP ...
             --bodies LIST       only these bodies' values (the rest of the record stays)
             --digits N          decimals of the longitudes, 0 to 17
  aspects    The 15 x 15 aspect grid: rows are the points of chart A, columns those of
             chart B (Sun ... Pluto, node, Ascendant, Midheaven, Vertex, East Point).
             --a-... for chart A and --b-... for chart B: the start and place options
             below (--a-date, --a-time, --a-tz, --a-utc-offset, --a-zone, --a-war,
             --a-savings, --a-lat, --a-lon), or --a-jd X, a Julian date, instead of a
             date, time and zone; a chart given neither is now
             --sunorb S          orb for pairs with a Sun or Moon, and for chart B's Vertex
                                 and East Point (degrees, default 5)
             --plnorb P          orb for every other pair (degrees, default 3)
             --format F          text (default) or json
  stations   Every instant at which a planet turns retrograde or direct (its longitude's
             rate changes sign), to the minute, from the program's own longitudes.
             --from YYYY-MM-DD   first day, from 0h UT (required)
             --to YYYY-MM-DD     last day, to its end (required)
             --body NAME,...     planets, any case (default Mercury to Pluto)
             --tz, --utc-offset, --zone, --war, --savings   as in the start options; with
                                 one, the dates are the zone's and every instant is also
                                 given on its clock (default: Universal Time only)
             --format F          text (default), csv or json (one object per line: body,
                                 kind, jd, utc, longitude, sign); a text line reads
                                 "2027-03-03 12:25 UT  Mercury  direct      20AQ55"
  ingresses  Every instant at which a body enters a sign, either way (a retrograde planet
             re-enters the sign it left); kind is the motion at the crossing and sign the
             sign entered. Options as for stations; --body also takes Sun and Moon.
  chart      The chart wheel as a picture: the zodiac with the Ascendant on the left, the
             houses, the bodies at their degrees, the aspects across the centre.
             --date, --time, --tz ... --lat, --lon   chart A: the start and place options
             --b-date, --b-time ... --b-lon          chart B, drawn as an outer ring
             --sunorb S, --plnorb P   orbs as for aspects (default 5 and 3)
             --png FILE, --pdf FILE, --svg FILE   write a PNG, PDF or SVG ("-": standard
                                 output)
             --houses NAME       house system, or none (default placidus)
             --theme NAME        light, dark or pc (default light; dark on screen)
             --panel             the positions and the aspect grid beside the wheel
             --show              show it in the terminal until a key is pressed (the
                                 default when standard output is a terminal)
             --size N            height in pixels, 200 to 4000 (default 640)
  houses     The twelve house cusps of one instant and place, and each body's house (a body
             on a cusp is in the house that begins there).
             start and place options (below), or --jd X
             --system NAME       placidus (default), koch, regiomontanus, campanus,
                                 porphyry, alcabitius, topocentric, meridian, morinus,
                                 equal, whole-sign, or P K R C O B T X M E W; where the
                                 system is undefined (Placidus, Koch, Topocentric within the
                                 polar circles; any quadrant system at a pole) the cusps are
                                 Porphyry's, and "used" says so
             --format F          text (default), csv or json
  places     The towns of over 15,000 people a name matches, most populous first: name,
             region, country, latitude and longitude (north and east positive), zone,
             population; as --place looks them up. skyvane-ephem places "Paris, FR"
             --format F          text (default) or json (one object per line)

Zodiac options (every command but places):
  --zodiac Z          tropical (default) or sidereal: every longitude printed is less the
                      ayanamsa; aspects and the instants of stations do not change
  --ayanamsa A        lahiri (default), fagan-bradley, krishnamurti, raman, yukteshwar, or
                      DEG, the ayanamsa at 2000-01-01 12:00 TT; implies --zodiac sidereal

Start options:
  --date YYYY-MM-DD   the day (default: today)
  --time HH:MM[:SS]   24-hour local clock time (default: now); with neither option the
                      start is now, read once from the system clock
  --tz NAME           time zone by name from the system's database, such as Europe/Paris or
                      America/New_York: its offset and daylight saving for that date and time
  --utc-offset +HH:MM offset from Universal Time, EAST positive (+05:30 India, -05:00 New
                      York in winter)
  --zone N            hours WEST of Greenwich (local standard time + N = Universal Time),
                      -14 to 12: 5 for New York, -1 for Paris
  --war, --savings    war time / daylight-saving time in force (one hour each), with --zone
                      or the system's zone
  Without a zone option the zone and daylight saving are the system's (TZ) for that date
  and time. A zone of whole hours and one hour of daylight saving become the zone, war and
  savings numbers; any other zone (+05:30, +05:45, a half-hour summer time, local mean time
  before standard zones) gives the same instant in Universal Time with zone 0, and the
  table header shows that time. A local time the clock skips is bad input (the message says
  whether daylight saving or the zone's standard offset changed); one it shows twice is the
  first (the earlier instant). Zone rules hold for every year, after 2037 too; an offset
  with seconds is shown with them, and a local minute is the exact instant rounded.
Place options:
  --lat D:M:S[N|S]    latitude: 40:43N, 33:52S, or [-]D:M:S with north positive (default 0)
  --lon D:M:S[W|E]    longitude: 74:00W, 151:12E, or [-]D:M:S with WEST positive (default 0);
                      a leading minus makes degrees, minutes and seconds all negative;
                      both also in decimal degrees: -33.87, 33.87S, 151.21E
  --place NAME        a town by name instead of --lat, --lon and a zone option: "Paris, FR",
                      "Paris, Texas", "Springfield, IL, US" (with the prefix of the chart:
                      --a-place, --b-place); before standard time the chart reads the mean
                      time of the town's own longitude. Towns: GeoNames (geonames.org),
                      CC BY 4.0, from Debian's libtimezonemap-data

Exit status: 0 on success; 1 when the system fails (a write, a read: one line on standard
error names the cause); 2 on bad input (one line on standard error names the option). A
broken pipe ends the tool quietly.

Examples:
  skyvane-ephem stations --from 2027-01-01 --to 2027-12-31 --body mercury
                                                  # when is Mercury retrograde in 2027?
  skyvane-ephem ingresses --from 2027-01-01 --to 2027-12-31 --body sun --format csv
  skyvane-ephem table --date 1949-03-02 --time 20:06 --tz America/New_York
  skyvane-ephem table --date 2000-01-15 --time 17:30 --tz Asia/Kolkata
  skyvane-ephem table --date 1949-03-02 --time 20:06 --zone 5
  skyvane-ephem table --days 365 --format csv > year.csv
  skyvane-ephem positions --jd 2451545.0
  skyvane-ephem positions --jd 2451545.0 --fields planet1,planet2 --digits 4 --format csv
  seq 2451545 2451600 | skyvane-ephem positions --jd - --lat 40:45N --lon 73:59W
  skyvane-ephem aspects --a-date 1949-03-02 --a-time 20:06 --a-tz America/New_York
      --a-lat 40:43N --a-lon 74:00W --b-date 1990-07-14 --b-time 21:30 --b-tz Europe/Paris
  skyvane-ephem aspects --a-jd 2451545.0 --b-jd 2448000.5 --sunorb 8 --plnorb 6
  skyvane-ephem houses --date 1949-03-02 --time 20:06 --zone 5 --lat 40:43N --lon 74:00W
  skyvane-ephem table --zodiac sidereal --ayanamsa fagan-bradley
  skyvane-ephem chart --date 1949-03-02 --time 20:06 --zone 5 --lat 40:43N --lon 74:00W \
      --png wheel.png
)";

// A value given empty (--date '', --zone=) is bad input, not "not given": the command would
// otherwise quietly fall back on its default.
void reject_empty_values(const CLI::App& app) {
    // Runs after the parse, when each option holds its values as text. An option that was not
    // given has no results and passes the inner loop untouched, while --date '' has one empty
    // result and is refused under its own name.
    for (const CLI::Option* opt : app.get_options()) {
        if (opt->get_type_size() == 0) continue;  // a flag
        for (const std::string& value : opt->results())
            if (value.empty()) throw InputError(opt->get_name() + ": the value is empty");
    }
    // Called without arguments, get_subcommands lists the ones the parse reached, so the check
    // follows the chosen command down to where its options are.
    for (const CLI::App* sub : app.get_subcommands()) reject_empty_values(*sub);
}

// The arguments after the program's name, with "--tz=" as "--tz ''": the parser would report
// the value missing, as if none had been typed.
std::vector<std::string> split_empty_values(int argc, const char* const* argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // What follows a bare -- is no longer an option, so it is passed on as typed.
        if (a == "--") break;
        // find gives the first equals sign, so the argument qualifies only when that sign is also
        // its last character: --tz= does, --tz=a= does not. The size test leaves out --=, which
        // has no name before the sign.
        if (a.size() > 3 && a.starts_with("--") && a.find('=') == a.size() - 1) {
            // --tz= becomes --tz followed by an empty string, and the extra step of i passes over
            // the new element. The insertion can move the strings, so the reference a must not be
            // used after it.
            args[i].pop_back();
            args.insert(args.begin() + std::ptrdiff_t(i) + 1, std::string());
            ++i;
        }
    }
    return args;
}

// Parses the arguments and runs the chosen command; bad input throws InputError.
int parse_and_run(int argc, const char* const* argv, Io& io) {
    // The app owns the subcommands that the Command entries below point to through parser. It is
    // declared before them and so outlives them.
    CLI::App app{"Skyvane ephemeris batch tool: positions of the Sun, Moon and planets.", kProgram};
    app.require_subcommand(1);
    app.footer(kFooter);
    app.set_version_flag("--version", std::string(kProgram) + " " + SKYVANE_VERSION,
                         "Print the program's name and version and exit");

    // Every subcommand, in the order --help lists them.
    std::vector<Command> commands = {add_table(app),    add_positions(app), add_aspects(app),
                                     add_stations(app), add_ingresses(app), add_chart(app),
                                     add_houses(app),   add_places(app),    add_transits(app),
                                     add_returns(app),  add_lunar(app)};

    // A mistyped command is caught before the parser sees it, so that the message can list the
    // names there are. A leading dash skips the test, which lets --help and --version through. An
    // empty first word has the terminator in that place, matches no name and is refused here too.
    // The loop does not stop at a match, because it is also gathering the names.
    if (argc > 1 && argv[1][0] != '-') {
        const std::string_view command = argv[1];
        std::string names;
        bool known = false;
        for (const Command& c : commands) {
            known = known || c.parser->get_name() == command;
            names += (names.empty() ? "" : ", ") + c.parser->get_name();
        }
        if (!known)
            throw InputError("unknown command " + quote_value(command) + " (commands: " + names +
                             "; see " + kProgram + " --help)");
    }

    // The requests for help and version reach this code as exceptions derived from ParseError, so
    // their handlers have to stand before the general one; after it, --help would be reported as
    // bad input. They print to standard output and end with status 0. A real parse error is
    // rethrown as InputError, so that run reports it in the same form as the commands' own.
    try {
        std::vector<std::string> args = split_empty_values(argc, argv);
        std::reverse(args.begin(), args.end());  // the parser takes them from the back
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        io.out << app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        io.out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::CallForVersion& v) {
        io.out << v.what() << '\n';
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        throw InputError(std::string(e.what()) + " (see " + kProgram + " --help)");
    }
    // This has to wait for the parse, which fills the results, and come before the run, where an
    // empty path or theme would be taken as not given.
    reject_empty_values(app);

    // Exactly one subcommand gets past the parser, so the first one marked as parsed is the one to
    // run. Its run function holds the argument struct that the parse has just filled, which is why
    // the commands are kept from registration until this call.
    for (Command& c : commands)
        if (c.parser->parsed()) return c.run(io);
    return kExitBadInput;  // require_subcommand(1) makes this unreachable
}

}  // namespace

// Pads the year to four digits and the month and day to two. It does not test whether the date
// exists: month 13 is written as 13.
std::string iso_date(int y, int m, int d) {
    // Every row of csv and JSON has one: without printf, which would cost a tenth of a row.
    if (y < 0 || y > 9999 || m < 0 || m > 99 || d < 0 || d > 99) {
        // Numbers that do not fit the fixed pattern go through printf, which widens as needed: the
        // year 12345 keeps its five digits, and -44 becomes -044 because the width counts the
        // sign. Three ints of at most 11 characters, two hyphens and the terminator come to 36,
        // within the 48 here.
        char buf[48];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
        return buf;
    }
    std::string s = "0000-00-00";
    // Fills the year from its last digit and uses up y on the way: 1949 puts 9 at index 3, then
    // 194 puts 4 at index 2. The loop runs four times whatever the value, so the year 33 comes out
    // as 0033.
    for (int i = 3; i >= 0; --i, y /= 10)
        s[static_cast<std::size_t>(i)] = static_cast<char>('0' + y % 10);
    // The range test above keeps both quotients below 10, so each is a single digit: month 3 gives
    // 0 and 3. Indexes 4 and 7 keep the hyphens of the pattern.
    s[5] = static_cast<char>('0' + m / 10);
    s[6] = static_cast<char>('0' + m % 10);
    s[8] = static_cast<char>('0' + d / 10);
    s[9] = static_cast<char>('0' + d % 10);
    return s;
}

std::string clock_text(int hours, int minutes, int seconds) {
    // Three ints, two colons and the terminator need at most 36 characters. 9, 5 and 0 give
    // 09:05:00; the values are not carried or wrapped, so 24 hours stay 24.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, seconds);
    return buf;
}

std::string real_text(double v) {
    char buf[32];
    // Without a format or a precision, to_chars picks the shortest text that reads back as the
    // same double: 2451545.0 gives 2451545. A double needs at most 24 characters this way, so the
    // buffer is large enough. No terminator is written, so the string is built from the range up
    // to p. The locale has no part in it, and the decimal sign is a point everywhere.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    // With badbit in the mask a failed write throws where it happens, so a command stops at that
    // row instead of working on for nobody, and need not test the stream after each write.
    out.exceptions(std::ios::badbit);
    Io io{in, out, err};
    int status = kExitOk;
    std::string failure;  // what failed in the system, when something did
    try {
        status = parse_and_run(argc, argv, io);
        // Output may sit in the buffer until now. Flushed inside the try, a write that fails only
        // at this point is handled like an earlier one.
        out.flush();
    } catch (const InputError& e) {
        // Only the status is set here, not failure, so a stream found broken further down still
        // takes over the exit status.
        status = kExitBadInput;
        err << kProgram << ": " << one_line(e.what()) << '\n';
        for (const std::string& line : e.more) err << "  " << one_line(line) << '\n';
    } catch (const SystemError& e) {
        // Kept rather than printed, so that the message is written in one place at the end. Once
        // filled, it also keeps the stream checks below from replacing the first cause with a
        // later one.
        failure = e.what();
    } catch (const std::exception&) {
        // A failed write throws the stream's own exception, of no type worth naming here.
        if (!out.bad()) throw;
    }
    try {
        // An exception above has skipped the first flush. If this one throws, the exception can be
        // dropped, because badbit stays set on the stream and is tested next.
        out.flush();  // what stood before a bad-input message
    } catch (const std::exception&) {
    }
    // A reader that has gone away is looked for first and returns at once with its own status. Any
    // other failed write becomes the cause to report.
    if (failure.empty() && out.bad()) {
        if (broken_pipe(out)) return kExitBrokenPipe;
        failure = "cannot write output: " + write_failure(out);
    }
    // The input is asked even after a command has returned normally, since to a reading loop a
    // failed read can look like the end of the data. Without this test, a list of dates cut short
    // would end with status 0. The failure also outranks a bad-input status.
    if (failure.empty() && !read_failure(in).empty())
        failure = "cannot read input: " + read_failure(in);
    if (failure.empty()) return status;
    err << kProgram << ": " << one_line(failure) << '\n';
    return kExitFailure;
}

}  // namespace cli
