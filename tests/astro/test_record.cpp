// The position record for both reference dates, and the typed views of it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "astro/globals.h"
#include "astro/planets.h"
#include "reference_value.h"

namespace {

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
        if (name == f.name) return &f;
    }
    return nullptr;
}

TEST(Record, RecordForBothDates) {
    for (int date = 0; date < 2; ++date) {
        const double jd = date == 0 ? 2451545.0 : 2448000.5;
        SCOPED_TRACE(jd);
        astro::reset_start_globals();
        astro::juldate = jd;
        astro::planetscalc();
        for (const RecordValue& v : kRecord) {
            SCOPED_TRACE(v.name);
            const astro::RecordField* f = field(v.name);
            ASSERT_NE(f, nullptr);
            const char* expected = date == 0 ? v.at_2451545 : v.at_2448000;
            if (f->flag) {
                EXPECT_EQ(*f->flag, std::stoi(expected));
            } else {
                EXPECT_REFERENCE(*f->real, expected);
            }
        }
    }
}

TEST(Record, FieldsInOrderWithTheirGlobals) {
    const char* const kOrder[] = {
        "planet1",   "planet2",   "planet3", "planet4",  "planet5", "planet6", "planet7", "planet8",
        "planet9",   "planet0",   "nnode",   "retro3",   "retro4",  "retro5",  "retro6",  "retro7",
        "retro8",    "retro9",    "retro0",  "BETA2",    "BETA3",   "BETA4",   "BETA5",   "BETA6",
        "BETA7",     "BETA8",     "BETA9",   "BETA0",    "RP",      "OB",      "LAT4",    "RTASC4",
        "ASCENDANT", "MIDHEAVEN", "VTX",     "EASTPOINT"};
    const auto fields = astro::record_fields();
    ASSERT_EQ(fields.size(), std::size(kOrder));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_STREQ(fields[i].name, kOrder[i]);
        EXPECT_NE(fields[i].real == nullptr, fields[i].flag == nullptr) << kOrder[i];
        EXPECT_EQ(fields[i].flag != nullptr, std::strncmp(kOrder[i], "retro", 5) == 0);
    }
    EXPECT_EQ(field("planet0")->real, &astro::planet0);
    EXPECT_EQ(field("retro0")->flag, &astro::retro0);
    EXPECT_EQ(field("EASTPOINT")->real, &astro::EASTPOINT);
}

TEST(Record, SnapshotCopiesTheGlobals) {
    astro::reset_start_globals();
    astro::juldate = 2448000.5;
    astro::planetscalc();
    const astro::PositionRecord r = astro::snapshot();
    EXPECT_EQ(r.planet1, astro::planet1);
    EXPECT_EQ(r.planet0, astro::planet0);
    EXPECT_EQ(r.nnode, astro::nnode);
    EXPECT_EQ(r.retro8, astro::retro8);
    EXPECT_EQ(r.retro0, astro::retro0);
    EXPECT_EQ(r.BETA2, astro::BETA2);
    EXPECT_EQ(r.BETA0, astro::BETA0);
    EXPECT_EQ(r.RP, astro::RP);
    EXPECT_EQ(r.RTASC4, astro::RTASC4);
    EXPECT_EQ(r.EASTPOINT, astro::EASTPOINT);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NE(astro::kLongitudes[i], nullptr);
    }
    EXPECT_EQ(astro::kLongitudes[9], &astro::planet0);
    EXPECT_EQ(astro::kRetro[0], nullptr);
    EXPECT_EQ(astro::kRetro[1], nullptr);
    EXPECT_EQ(astro::kRetro[2], &astro::retro3);
}

}  // namespace
