// The charts and the zodiac form.
#include "astro/zodiac.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "astro/planets.h"

namespace astro {

double chartA[15] = {};
double chartB[15] = {};
SignForm signformA[13] = {};
SignForm signformB[13] = {};

int PLDEG = 0;
int PLMIN = 0;
int PLSEC = 0;
char PLSGN[3] = {};

// For 299.5, D is 299, the minutes are 30 and the sign number is 9, so PLDEG is 299 - 270 = 29 in
// CP.
void convpl(double planet) {
    const double x = planet;
    const int D = static_cast<int>(std::floor(x));
    const double b = (x - D) * 60;
    PLMIN = static_cast<int>(std::floor(b));
    PLSEC = static_cast<int>(std::floor((b - PLMIN) * 60));
    const int s = static_cast<int>(std::floor(x / 30));
    PLDEG = D - 30 * s;
    // The test keeps the index inside kSignCodes: 360 gives sign number 12.
    if (s >= 0 && s <= 11) std::strcpy(PLSGN, kSignCodes[s]);
}

// Overwrites convpl's result globals as a side effect. Seconds are dropped, not rounded.
std::string sign_form_text(double longitude) {
    convpl(longitude);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d%s%02d", PLDEG, PLSGN, PLMIN);
    return buf;
}

namespace {

void fill(double* chart) {
    chart[0] = planet1;
    chart[1] = planet2;
    chart[2] = planet3;
    chart[3] = planet4;
    chart[4] = planet5;
    chart[5] = planet6;
    chart[6] = planet7;
    chart[7] = planet8;
    chart[8] = planet9;
    chart[9] = planet0;
    chart[10] = nnode;
    chart[11] = ASCENDANT;
    chart[12] = MIDHEAVEN;
    chart[13] = VTX;
    chart[14] = EASTPOINT;
}

void convert_one(double value, SignForm& f) {
    convpl(value);
    f.DEG = PLDEG;
    f.MIN = PLMIN;
    f.SEC = PLSEC;
    std::strcpy(f.STR, PLSGN);
}

// In this order: the ten bodies, the node, the Midheaven, then the Ascendant.
void convert(SignForm* form) {
    // Values come from the current position globals, not from chartA or chartB, so the conversion
    // must run before another chart's positions replace them. It does not depend on fill having
    // run.
    convert_one(planet1, form[0]);
    convert_one(planet2, form[1]);
    convert_one(planet3, form[2]);
    convert_one(planet4, form[3]);
    convert_one(planet5, form[4]);
    convert_one(planet6, form[5]);
    convert_one(planet7, form[6]);
    convert_one(planet8, form[7]);
    convert_one(planet9, form[8]);
    convert_one(planet0, form[9]);
    convert_one(nnode, form[10]);
    // The Midheaven is converted before the Ascendant, yet each keeps its own slot, 12 and 11. The
    // order shows only in convpl's globals, which are left holding the Ascendant's form.
    convert_one(MIDHEAVEN, form[12]);
    convert_one(ASCENDANT, form[11]);
}

}  // namespace

// Takes a snapshot: chart A keeps these values when the position globals are next recomputed,
// until it is filled again.
void fillplanetsA() {
    fill(chartA);
}
void fillplanetsB() {
    fill(chartB);
}
void convertplanetsA() {
    convert(signformA);
}
void convertplanetsB() {
    convert(signformB);
}

}  // namespace astro
