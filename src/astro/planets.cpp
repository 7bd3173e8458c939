// planetscalc: the value computation (astro/positions.h) over the globals.
#include "astro/planets.h"

#include "astro/globals.h"
#include "astro/positions.h"
#include "astro/trace.h"

namespace astro {

// ---- The position record. ----
#define SKYVANE_DEFINE_FIELD(type, name, unit) type name = 0;
// Expands to one zero-initialised definition for each entry of the list, matching the extern
// declarations in the header.
SKYVANE_POSITION_RECORD(SKYVANE_DEFINE_FIELD)
#undef SKYVANE_DEFINE_FIELD

namespace {

// The instant of the globals: juldate, and the Universal Time hours of the start clock.
Instant instant_of_globals() {
    // Only morneve == 1 adds twelve hours, so 3 becomes 15.
    const double TIMEH1 = morneve == 1 ? hours + 12 : hours;
    const double TM1 = (seconds + second_fraction) / 60.0;
    const double TM2 = (minutes + TM1) / 60;
    const double TM3 = TIMEH1 + TM2 - WAR - SAVINGS;
    // 15:30 with SAVINGS 1, WAR 0 and TIMEZONE 5 gives 19.5. The sum is not wrapped to a day and
    // juldate is not adjusted; the hours enter only the sidereal time, and through it the chart
    // angles.
    return {juldate, TIMEZONE + TM3};
}

// The place of the globals, in degrees; their west-positive longitude turned east-positive.
Location location_of_globals() {
    const double BV1 = LONGSEC / 60.0;
    const double BV2 = (LONGMIN + BV1) / 60;
    const double BV3 = LONGDEG + BV2;
    const double LAT1 = LATSEC / 60.0;
    const double LAT2 = (LATMIN + LAT1) / 60;
    // The parts are added with their own signs. LONGDEG 73 and LONGMIN 30 become -73.5.
    return {LATDEG + LAT2, -BV3};
}

void write_record(const Positions& p) {
    // Slots follow display order, so Pluto's planet0 comes last, at index 9, and not first.
    double* const longitudes[kBodyCount] = {&planet1, &planet2, &planet3, &planet4, &planet5,
                                            &planet6, &planet7, &planet8, &planet9, &planet0};
    int* const retro[kBodyCount] = {nullptr, nullptr, &retro3, &retro4, &retro5,
                                    &retro6, &retro7, &retro8, &retro9, &retro0};
    // Only the Sun lacks a latitude global; the null slot makes the loop skip it.
    double* const beta[kBodyCount] = {nullptr, &BETA2, &BETA3, &BETA4, &BETA5,
                                      &BETA6,  &BETA7, &BETA8, &BETA9, &BETA0};
    for (int b = 0; b < kBodyCount; ++b) {
        *longitudes[b] = p.longitude[b];
        if (retro[b]) *retro[b] = p.retrograde[b] ? 1 : 0;
        if (beta[b]) *beta[b] = p.latitude[b];
    }
    nnode = p.node;
    RP = p.earth_sun_au;
    OB = p.obliquity;
    LAT4 = p.latitude_rad;
    RTASC4 = p.sidereal;
    ASCENDANT = p.ascendant;
    MIDHEAVEN = p.midheaven;
    VTX = p.vertex;
    EASTPOINT = p.east_point;
}

}  // namespace

void planetscalc() {
    // The inputs are read and the whole result computed before any global of the record is
    // written.
    write_record(compute_positions(instant_of_globals(), location_of_globals()));
}

void planetscalc_with_speeds(double speeds[kBodyCount]) {
    const Positions p =
        compute_positions(instant_of_globals(), location_of_globals(), Options{.speeds = true});
    write_record(p);
    // The speeds go only to the caller's array, which must hold kBodyCount values; the record has
    // no field for them.
    for (int b = 0; b < kBodyCount; ++b) speeds[b] = p.speed[b];
}

namespace debug {
// Overwrites the record just as the ordinary call does. A null trace is accepted and records
// nothing.
void planetscalc(Method method, Trace* trace) {
    write_record(compute_positions(instant_of_globals(), location_of_globals(), method, trace));
}
}  // namespace debug

namespace {
// Overload resolution on the global's type picks which pointer is set: a double fills real, an int
// fills flag.
constexpr RecordField field_of(const char* name, const double* real, Unit unit) {
    return {name, real, nullptr, unit};
}
constexpr RecordField field_of(const char* name, const int* flag, Unit unit) {
    return {name, nullptr, flag, unit};
}
}  // namespace

std::span<const RecordField> record_fields() {
#define SKYVANE_FIELD_ROW(type, name, unit) field_of(#name, &name, Unit::unit),
    // The table is static, so the returned span stays valid. Its rows point at the globals, so
    // values read through them change with the next planetscalc.
    static constexpr RecordField fields[] = {SKYVANE_POSITION_RECORD(SKYVANE_FIELD_ROW)};
#undef SKYVANE_FIELD_ROW
    return fields;
}

PositionRecord snapshot() {
#define SKYVANE_COPY_FIELD(type, name, unit) name,
    // Initialisation is by position; it matches because the members of PositionRecord expand from
    // the same list. Later calls to planetscalc leave the copy unchanged.
    return PositionRecord{SKYVANE_POSITION_RECORD(SKYVANE_COPY_FIELD)};
#undef SKYVANE_COPY_FIELD
}

}  // namespace astro
