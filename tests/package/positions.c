/* The position record of each Julian date on the command line, for the place
 * LAT LON (degrees, north and east positive), through the installed C interface: one JSON
 * object a line, keyed as the batch tool keys them.
 *
 *     positions-c LAT LON JD...                                                           */
#include <skyvane/skyvane.h>
#include <stdio.h>
#include <stdlib.h>

static const char digits[] = "1234567890";

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const skyvane_place place = {strtod(argv[1], NULL), strtod(argv[2], NULL)};
    for (int i = 3; i < argc; ++i) {
        skyvane_positions p;
        if (skyvane_compute(strtod(argv[i], NULL), &place, 1, &p) != SKYVANE_OK) {
            fprintf(stderr, "positions-c: %s\n", skyvane_last_error());
            return 1;
        }
        printf("{\"juldate\":%.17g", p.jd);
        for (int b = 0; b < SKYVANE_BODY_COUNT; ++b) {
            printf(",\"planet%c\":%.17g,\"speed%c\":%.17g", digits[b], p.longitude[b], digits[b],
                   p.speed[b]);
            if (b >= 1) printf(",\"BETA%c\":%.17g", digits[b], p.latitude[b]);
            if (b >= 2) printf(",\"retro%c\":%d", digits[b], p.retrograde[b]);
        }
        printf(",\"nnode\":%.17g,\"RP\":%.17g,\"OB\":%.17g,\"LAT4\":%.17g,\"RTASC4\":%.17g", p.node,
               p.earth_sun_au, p.obliquity_rad, p.latitude_rad, p.sidereal_rad);
        printf(",\"ASCENDANT\":%.17g,\"MIDHEAVEN\":%.17g,\"VTX\":%.17g,\"EASTPOINT\":%.17g}\n",
               p.ascendant, p.midheaven, p.vertex, p.east_point);
    }
    return 0;
}
