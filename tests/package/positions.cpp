// The position record of each Julian date on the command line, for the place LAT LON
// (degrees, north and east positive), through the installed C++ interface: one JSON object a
// line, keyed as the batch tool keys them, each number in its shortest exact form.
//
//     positions-cpp LAT LON JD...
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <skyvane/skyvane.hpp>
#include <string>

namespace {

std::string shortest(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const skyvane::Place place{std::strtod(argv[1], nullptr), std::strtod(argv[2], nullptr)};
    const std::string digits = "1234567890";
    try {
        for (int i = 3; i < argc; ++i) {
            const skyvane::Positions p = skyvane::positions(std::strtod(argv[i], nullptr), place, true);
            std::string line = "{\"juldate\":" + shortest(p.jd);
            auto add = [&](const std::string& key, double v) {
                line += ",\"" + key + "\":" + shortest(v);
            };
            for (int b = 0; b < skyvane::body_count; ++b) {
                const std::string d(1, digits[b]);
                add("planet" + d, p.longitude[b]);
                add("speed" + d, p.speed[b]);
                if (b >= 1) add("BETA" + d, p.latitude[b]);
                if (b >= 2) line += ",\"retro" + d + "\":" + std::to_string(p.retrograde[b]);
            }
            add("nnode", p.node);
            add("RP", p.earth_sun_au);
            add("OB", p.obliquity_rad);
            add("LAT4", p.latitude_rad);
            add("RTASC4", p.sidereal_rad);
            add("ASCENDANT", p.ascendant);
            add("MIDHEAVEN", p.midheaven);
            add("VTX", p.vertex);
            add("EASTPOINT", p.east_point);
            std::cout << line << "}\n";
        }
    } catch (const skyvane::Error& e) {
        std::cerr << "positions-cpp: " << e.what() << '\n';
        return 1;
    }
}
