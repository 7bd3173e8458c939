// calcasp and matrixcalc.
#include "astro/aspects.h"

#include <cmath>
#include <cstring>

#include "astro/zodiac.h"

namespace astro {

// Names the aspect between two longitudes and fills the chart A by chart B grid. matrixcalc picks
// an orb for each cell, and calcasp leaves the code in the shared ASPECT, which must be copied
// into the cell before the next call overwrites it.
char ASPECT[4] = {};
double sunorb = 0;
double plnorb = 0;
char aspgrid[15][15][4] = {};

double separation(double a, double b) {
    // Longitudes 350 and 10 differ by 340 and fold to 20; inputs in [0, 360) keep the result in
    // range.
    const double c = std::abs(a - b);
    return c > 180 ? 360 - c : c;
}

double cell_orb(int i, int j) {
    const bool sun = i == 1 || i == 2 || j == 1 || j == 2 || j == 14 || j == 15;
    return sun ? sunorb : plnorb;
}

int aspect_index(double a, double b, double orb) {
    const double c = separation(a, b);
    int found = 0;
    // The test for 0 keeps an exact conjunction when orb is 0, which the strict comparisons would
    // reject.
    if (c == 0 || c < orb) found = 1;
    for (int row = 2; row <= 11; ++row) {
        const double angle = kAspectAngles[row];
        // No early exit: with orb 10, separation 37 fits both 30 and 45, and SEM replaces SSX
        // although 30 is nearer.
        if (angle - orb < c && c < angle + orb) found = row;
    }
    return found;
}

void calcasp(double a, double b, double orb) {
    std::strcpy(ASPECT, kAspectCodes[aspect_index(a, b, orb)]);
}

void matrixcalc() {
    for (int i = 1; i <= 15; ++i) {
        for (int j = 1; j <= 15; ++j) {
            calcasp(chartA[i - 1], chartB[j - 1], cell_orb(i, j));
            std::strcpy(aspgrid[i - 1][j - 1], ASPECT);
        }
    }
}

AspectClass aspect_class(const char* code) {
    struct Kind {
        const char* code;
        AspectClass kind;
    };
    static constexpr Kind kinds[] = {
        {"CJN", AspectClass::hard},  {"SQU", AspectClass::hard},  {"OPP", AspectClass::hard},
        {"SEM", AspectClass::hard},  {"SQD", AspectClass::hard},  {"SXT", AspectClass::soft},
        {"TRI", AspectClass::soft},  {"SSX", AspectClass::minor}, {"QTL", AspectClass::minor},
        {"BIQ", AspectClass::minor}, {"INC", AspectClass::minor},
    };
    for (const Kind& k : kinds)
        if (std::strcmp(code, k.code) == 0) return k.kind;
    return AspectClass::none;
}

}  // namespace astro
