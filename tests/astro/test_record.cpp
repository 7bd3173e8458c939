// The position record for both reference dates, and the typed views of it.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "astro/globals.h"
#include "astro/planets.h"
#include "reference_value.h"

namespace {

// Checks the position record from three sides: its values at two dates, its field table and
// snapshot against the macro list that defines them, and the arrays that give the display order.
// The first two tests reset the start globals, set juldate and call planetscalc, in that order,
// before they read anything. Values are then reached by name through the field table or directly
// as globals, so a wrong pointer in the table shows up as well as a wrong result.
struct RecordValue {
    const char* name;
    const char* at_2451545;  // reference value
    const char* at_2448000;
};

// clang-format off
const RecordValue kRecord[] = {
    {"planet1", "280.37794", "28.68037"},    {"planet2", "223.31194", "306.94160"},
    {"planet3", "271.90433", "46.61901"},    {"planet4", "241.57576", "343.30690"},
    {"planet5", "327.97843", "328.56138"},   {"planet6", "25.26593", "95.05315"},
    {"planet7", "40.39570", "295.12539"},    {"planet8", "314.82761", "279.58099"},
    {"planet9", "303.21780", "284.58016"},   {"planet0", "251.39610", "226.81738"},
    {"nnode", "125.04348", "312.73825"},     {"retro3", "0", "0"},
    {"retro4", "0", "0"},                    {"retro5", "0", "0"},
    {"retro6", "0", "0"},                    {"retro7", "1", "0"},
    {"retro8", "0", "1"},                    {"retro9", "0", "1"},
    {"retro0", "0", "1"},                    {"BETA2", "5.17086", "-0.56784"},
    {"RP", "0.98327", "1.00433"},            {"OB", "0.40909", "0.40911"},
    {"RTASC4", "1.75337", "3.60993"},        {"ASCENDANT", "191.37765", "294.89522"},
    {"MIDHEAVEN", "99.61447", "208.87144"},  {"VTX", "359.99738", "179.98715"},
    {"EASTPOINT", "191.37814", "294.89732"},
};
// clang-format on

const astro::RecordField* field(const std::string& name) {
    for (const astro::RecordField& f : astro::record_fields()) {
        // Compares the text, not the pointers, because name is a std::string.
        if (name == f.name) return &f;
    }
    // Null tells the caller that the table has no such name.
    return nullptr;
}

TEST(Record, RecordForBothDates) {
    for (int date = 0; date < 2; ++date) {
        const double jd = date == 0 ? 2451545.0 : 2448000.5;
        SCOPED_TRACE(jd);
        // The reset gives both dates the same place and clock settings, on which ASCENDANT and
        // MIDHEAVEN depend. The date is set afterwards so that the reset cannot replace it.
        astro::reset_start_globals();
        astro::juldate = jd;
        astro::planetscalc();
        for (const RecordValue& v : kRecord) {
            SCOPED_TRACE(v.name);
            const astro::RecordField* f = field(v.name);
            // Must be an ASSERT: it leaves the test before the null pointer is dereferenced below.
            ASSERT_NE(f, nullptr);
            const char* expected = date == 0 ? v.at_2451545 : v.at_2448000;
            // A field with a flag pointer is an int, and its expected text "0" or "1" is parsed as
            // one; otherwise the real pointer is used.
            if (f->flag) {
                EXPECT_EQ(*f->flag, std::stoi(expected));
            } else {
                EXPECT_REFERENCE(*f->real, expected);
            }
        }
    }
}

// Compares addresses, not values, so two globals that happen to be equal cannot be confused. It
// also requires the pointer of the other type to be null, which is what lets callers choose by
// testing flag.
template <class T>
void expect_field_of(const astro::RecordField& f, const T* global) {
    // The choice has to be made at compile time, since comparing an int pointer with a double
    // pointer would not compile.
    if constexpr (std::is_same_v<T, int>) {
        EXPECT_EQ(f.flag, global);
        EXPECT_EQ(f.real, nullptr);
    } else {
        EXPECT_EQ(f.real, global);
        EXPECT_EQ(f.flag, nullptr);
    }
}

// Every entry of the one list is in the field table at its place, naming its own global with
// the type of the list; the snapshot copies each global into the member of the same name.
TEST(Record, FieldTableAndSnapshotFollowTheList) {
    astro::reset_start_globals();
    astro::juldate = 2448000.5;
    astro::planetscalc();
    const astro::PositionRecord r = astro::snapshot();
    const auto fields = astro::record_fields();
    std::size_t i = 0;
// Expanded once for each list entry, with i stepping through the table in parallel. The bound is
// asserted before fields[i] is read, and the comparison of i with the size after the list catches
// surplus table entries.
#define CHECK_FIELD(T, NAME, UNIT)                    \
    {                                                 \
        SCOPED_TRACE(#NAME);                          \
        ASSERT_LT(i, fields.size());                  \
        EXPECT_STREQ(fields[i].name, #NAME);          \
        EXPECT_EQ(fields[i].unit, astro::Unit::UNIT); \
        expect_field_of(fields[i], &astro::NAME);     \
        EXPECT_EQ(r.NAME, astro::NAME);               \
        ++i;                                          \
    }
    SKYVANE_POSITION_RECORD(CHECK_FIELD)
#undef CHECK_FIELD
    EXPECT_EQ(i, fields.size());
    // The value at 2448000.5 is not zero for these, so the copy is not a default.
    EXPECT_NE(r.planet0, 0.0);
    EXPECT_EQ(r.retro0, 1);
    EXPECT_NE(r.EASTPOINT, 0.0);
}

TEST(Record, DisplayOrderViews) {
    for (int i = 0; i < 10; ++i) {
        EXPECT_NE(astro::kLongitudes[i], nullptr);
    }
    EXPECT_EQ(astro::kLongitudes[0], &astro::planet1);
    EXPECT_EQ(astro::kLongitudes[9], &astro::planet0);
    // The first two places have no retrograde flag, so code that walks kRetro must test for null
    // before it dereferences.
    EXPECT_EQ(astro::kRetro[0], nullptr);
    EXPECT_EQ(astro::kRetro[1], nullptr);
    EXPECT_EQ(astro::kRetro[2], &astro::retro3);
    EXPECT_EQ(astro::kRetro[9], &astro::retro0);
}

}  // namespace
