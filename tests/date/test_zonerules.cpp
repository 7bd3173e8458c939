// Zone rules from the compiled files and their closing rule, against the C library's own
// localtime and mktime with TZ set to the zone: for every zone of the system's database, in
// every year from 1900 to 2200.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "date/zonerules.h"
#include "scoped_tz.h"

namespace {

// What localtime_r says of instant t in the zone TZ names.
struct Oracle {
    // Seconds east of Universal Time, as tm_gmtoff counts them: -14400 for New York in summer.
    long offset;
    bool dst;
    std::string abbrev;
};

// localtime_r answers for the zone the process has in force, so a ScopedTz for the wanted zone
// must be alive before the call. A negative tm_isdst means unknown and counts here as no daylight
// saving.
Oracle oracle_at(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_gmtoff, tm.tm_isdst > 0, tm.tm_zone ? tm.tm_zone : ""};
}

// A failed load is reported with EXPECT because ASSERT returns without a value and does not
// compile in a function that returns one.
std::shared_ptr<const cal::ZoneRules> zone(const char* name) {
    std::string why;
    auto z = cal::ZoneRules::load(name, &why);
    EXPECT_TRUE(z) << name << ": " << why;
    return z;
}

// The rows one minute apart straddle a change. New York springs forward on 13 March 2050 at 02:00
// by a clock five hours behind, which is 07:00 UT, so 06:59 must still give standard time and
// 07:00 daylight saving. Sydney and Lord Howe change early on a Sunday that is still Saturday in
// Universal Time, hence 2 April and 1 October.
TEST(ZoneRules, AfterTheLastListedChangeTheClosingRuleHolds) {
    const struct {
        const char* tz;
        int y, mo, d, h, mi;  // Universal Time
    } cases[] = {
        {"America/New_York", 2050, 7, 1, 16, 0},      {"America/New_York", 2050, 1, 15, 12, 0},
        {"America/New_York", 2050, 3, 13, 6, 59},     {"America/New_York", 2050, 3, 13, 7, 0},
        {"America/New_York", 2050, 11, 6, 5, 59},     {"America/New_York", 2050, 11, 6, 6, 0},
        {"Australia/Sydney", 2050, 6, 15, 0, 0},      {"Australia/Sydney", 2050, 12, 25, 0, 0},
        {"Australia/Sydney", 2050, 4, 2, 15, 59},     {"Australia/Sydney", 2050, 4, 2, 16, 0},
        {"Australia/Lord_Howe", 2050, 1, 1, 0, 0},    {"Australia/Lord_Howe", 2050, 7, 1, 0, 0},
        {"Australia/Lord_Howe", 2050, 10, 1, 15, 29}, {"Australia/Lord_Howe", 2050, 10, 1, 15, 30},
        {"America/Santiago", 2050, 1, 10, 12, 0},     {"America/Santiago", 2050, 7, 10, 12, 0},
        {"America/Santiago", 2050, 4, 3, 2, 59},      {"America/Santiago", 2050, 4, 3, 3, 0},
        {"America/Santiago", 2050, 9, 4, 3, 59},      {"America/Santiago", 2050, 9, 4, 4, 0},
        {"Europe/London", 2199, 7, 1, 0, 0},          {"America/New_York", 2199, 12, 31, 23, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.y) + "-" + std::to_string(c.mo) +
                     "-" + std::to_string(c.d) + " " + std::to_string(c.h) + ":" +
                     std::to_string(c.mi));
        ScopedTz tz(c.tz);
        const std::time_t t = utc_time(c.y, c.mo, c.d, c.h, c.mi, 0);
        const Oracle want = oracle_at(t);
        const cal::ZonePeriod got = zone(c.tz)->at(t);
        EXPECT_EQ(got.offset, want.offset);
        EXPECT_EQ(got.dst, want.dst);
        EXPECT_EQ(got.abbrev, want.abbrev);
        // A period is half open: begin belongs to it, end to the next one. An instant exactly on a
        // change must therefore get the new period, whose begin may equal t.
        EXPECT_LE(got.begin, t);
        EXPECT_GT(got.end, t);
    }
    // Summer in New York 2050 is 16:00 UT at noon, and an hour of it.
    const cal::ZonePeriod ny = zone("America/New_York")->at(utc_time(2050, 7, 1, 16, 0, 0));
    EXPECT_EQ(ny.offset, -4 * 3600);
    EXPECT_EQ(ny.save, 3600);
    // Lord Howe's half hour.
    EXPECT_EQ(zone("Australia/Lord_Howe")->at(utc_time(2050, 1, 1, 0, 0, 0)).save, 1800);
}

// mktime's instant of a local time, the earlier one where the clock shows it twice; empty
// where the clock skips it.
std::optional<std::time_t> oracle_local(long long local) {
    // The clock reading is counted as if it were Universal Time, so gmtime_r splits it into fields
    // without applying a zone.
    const std::time_t lt = static_cast<std::time_t>(local);
    std::tm want{};
    gmtime_r(&lt, &want);
    std::optional<std::time_t> best;
    // Both flags are tried because each can pick a different instant in a repeated hour. For 01:30
    // in New York on 6 November 2050, flag 1 gives 05:30 UT and flag 0 gives 06:30 UT; the earlier
    // is kept.
    for (int isdst : {0, 1}) {
        // A fresh copy for each flag, since mktime normalises the fields it is given.
        std::tm tm = want;
        tm.tm_isdst = isdst;
        const std::time_t t = mktime(&tm);
        std::tm back{};
        localtime_r(&t, &back);
        // mktime shifts a reading that does not exist instead of refusing it, so the result is
        // turned back and compared. 02:30 on 13 March 2050 in New York comes back as 03:30 with
        // flag 0 and 01:30 with flag 1; neither matches and best stays empty.
        if (back.tm_year != want.tm_year || back.tm_yday != want.tm_yday ||
            back.tm_hour != want.tm_hour || back.tm_min != want.tm_min)
            continue;
        if (!best || t < *best) best = t;
    }
    return best;
}

// The minutes are chosen to fall inside each change. Lord Howe moves by half an hour only, so
// 02:15 is skipped and 01:45 repeated, while New York's 02:30 in November lies past the repeated
// hour and is unique.
TEST(ZoneRules, SkippedAndRepeatedLocalTimesIn2050) {
    const struct {
        const char* tz;
        int y, mo, d, h, mi;  // local
        cal::ZoneRules::Local::Kind kind;
    } cases[] = {
        {"America/New_York", 2050, 3, 13, 2, 30, cal::ZoneRules::Local::skipped},
        {"America/New_York", 2050, 11, 6, 1, 30, cal::ZoneRules::Local::repeated},
        {"America/New_York", 2050, 11, 6, 2, 30, cal::ZoneRules::Local::unique},
        {"Australia/Sydney", 2050, 10, 2, 2, 30, cal::ZoneRules::Local::skipped},
        {"Australia/Sydney", 2050, 4, 3, 2, 30, cal::ZoneRules::Local::repeated},
        {"Australia/Lord_Howe", 2050, 10, 2, 2, 15, cal::ZoneRules::Local::skipped},
        {"Australia/Lord_Howe", 2050, 4, 3, 1, 45, cal::ZoneRules::Local::repeated},
        {"America/Santiago", 2050, 9, 4, 0, 30, cal::ZoneRules::Local::skipped},
        {"America/Santiago", 2050, 4, 2, 23, 30, cal::ZoneRules::Local::repeated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.mo) + "-" + std::to_string(c.d) +
                     " " + std::to_string(c.h) + ":" + std::to_string(c.mi));
        ScopedTz tz(c.tz);
        // Not an instant: utc_time only packs the local fields into the count that at_local and
        // oracle_local both take.
        const long long local = utc_time(c.y, c.mo, c.d, c.h, c.mi, 0);
        const cal::ZoneRules::Local got = zone(c.tz)->at_local(local);
        EXPECT_EQ(got.kind, c.kind);
        const std::optional<std::time_t> want = oracle_local(local);
        // Checks the table itself against the C library, apart from what at_local answered.
        EXPECT_EQ(want.has_value(), c.kind != cal::ZoneRules::Local::skipped);
        if (got.kind == cal::ZoneRules::Local::skipped) {
            // Both sides of the gap are daylight saving's change, the standard offset kept.
            EXPECT_NE(got.first.dst, got.second.dst);
            EXPECT_EQ(got.first.standard(), got.second.standard());
            // first is the period before the gap and second the one after. In New York second
            // begins at 07:00 UT, which its own offset of -4 h shows as 03:00, later than the
            // skipped 02:30.
            EXPECT_LE(got.first.begin + got.first.offset, local);
            EXPECT_GT(got.second.begin + got.second.offset, local);
        } else if (want) {
            // For a repeated time first has to be the earlier reading: 01:30 less -4 h is 05:30
            // UT, the instant oracle_local prefers.
            EXPECT_EQ(local - got.first.offset, *want);
        }
    }
}

TEST(ZoneRules, ApiaLosesADayByAChangeOfStandardOffset) {
    auto apia = zone("Pacific/Apia");
    const cal::ZoneRules::Local l = apia->at_local(utc_time(2011, 12, 30, 12, 0, 0));
    ASSERT_EQ(l.kind, cal::ZoneRules::Local::skipped);
    // With the same flag on both sides, daylight saving cannot explain this gap; the standard
    // offset alone moves, from -11 h to +13 h, which is the 24 hours lost.
    EXPECT_EQ(l.first.dst, l.second.dst);
    EXPECT_EQ(l.first.standard(), -11 * 3600);
    EXPECT_EQ(l.second.standard(), 13 * 3600);
}

TEST(ZoneRules, OffsetsWithSecondsAreKept) {
    // Amsterdam's mean time until 1937: +00:19:32, as localtime gives it.
    ScopedTz tz("Europe/Amsterdam");
    const std::time_t t = utc_time(1930, 6, 1, 12, 0, 0);
    const cal::ZonePeriod p = zone("Europe/Amsterdam")->at(t);
    EXPECT_EQ(p.offset, oracle_at(t).offset);
    EXPECT_EQ(p.offset % 60, 32);  // 1:19:32 in summer 1930, 0:19:32 in winter
    EXPECT_EQ(cal::offset_text(p.offset), "+01:19:32");
    // 17762 is 4 x 3600 + 56 x 60 + 2. The sign is written once in front, and the next case shows
    // that seconds of zero are left out.
    EXPECT_EQ(cal::offset_text(-17762), "-04:56:02");
    EXPECT_EQ(cal::offset_text(19800), "+05:30");
    // New York's mean time is the zone's first period and called so.
    const cal::ZonePeriod ny = zone("America/New_York")->at(utc_time(1880, 1, 1, 0, 0, 0));
    EXPECT_TRUE(ny.mean_time);
    EXPECT_FALSE(zone("America/New_York")->at(utc_time(1884, 1, 1, 0, 0, 0)).mean_time);
}

// Every zone name of the system's text database, zones and links.
std::vector<std::string> database_zones() {
    std::vector<std::string> names;
    // A TZDIR that is set but empty counts as unset. If the file cannot be opened the loop does
    // not run, and the empty list makes the caller skip its test.
    const char* dir = std::getenv("TZDIR");
    std::ifstream in(std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/tzdata.zi");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, a, b;
        words >> kind >> a >> b;
        // A zone line carries its own name second, but a link line has its target second and the
        // new name third.
        if (kind == "Z") names.push_back(a);
        if (kind == "L") names.push_back(b);
    }
    return names;
}

TEST(ZoneRules, EveryZoneAgreesWithLocaltimeFrom1900To2200) {
    const std::vector<std::string> names = database_zones();
    if (names.empty()) GTEST_SKIP() << "the system's tzdata.zi is not installed";
    // A fixed pseudo-random walk, so that a failure is repeatable.
    std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
    // A xorshift step: the state must not be zero, or it would stay zero. It runs on from zone to
    // zone, so the zones do not share one set of instants.
    auto next = [&] {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return seed;
    };
    const long long from = utc_time(1900, 1, 1, 0, 0, 0), to = utc_time(2200, 12, 31, 0, 0, 0);
    int checked = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string why;
        const auto z = cal::ZoneRules::load(name, &why);
        ASSERT_TRUE(z) << why;
        ScopedTz tz(name.c_str());
        for (int k = 0; k < 24; ++k) {
            // Half the samples after 2037, where the closing rule takes over.
            const long long lo = k % 2 ? utc_time(2038, 1, 1, 0, 0, 0) : from;
            // The remainder is below to - lo, so t stays at or after lo and before to.
            const auto t = static_cast<std::time_t>(
                lo + static_cast<long long>(next() % static_cast<std::uint64_t>(to - lo)));
            const Oracle want = oracle_at(t);
            const cal::ZonePeriod got = z->at(t);
            ASSERT_EQ(got.offset, want.offset) << "at " << t;
            ASSERT_EQ(got.dst, want.dst) << "at " << t;
            // The same instant read back from its local clock, where the clock is unambiguous.
            const long long local = t + got.offset;
            const cal::ZoneRules::Local l = z->at_local(local);
            // A repeated time is left out because oracle_local returns the earlier instant, which
            // need not be the t that was drawn.
            if (l.kind == cal::ZoneRules::Local::unique) {
                const std::optional<std::time_t> back = oracle_local(local);
                ASSERT_TRUE(back) << "local " << local;
                ASSERT_EQ(*back, t) << "local " << local;
            }
            ++checked;
        }
    }
    // Guards against a short list passing unnoticed: at 24 samples a zone, more than 400 zones
    // must have been read.
    EXPECT_GT(checked, 400 * 24);
}

// The names cover an absolute path, steps upwards, an empty part, a line end, a space, a missing
// file, an existing file of another format and a directory. why is declared inside the loop so
// that the text from one name cannot satisfy the check for the next.
TEST(ZoneRules, NamesThatAreNotZoneFilesAreRefused) {
    for (const char* bad :
         {"", "/etc/passwd", "../../etc/passwd", "Europe/../../etc/passwd", "Europe//Paris",
          "Europe/Paris\n", "Europe/Pa ris", "Nowhere/City", "tzdata.zi", "Europe"}) {
        std::string why;
        EXPECT_FALSE(cal::ZoneRules::load(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    // Both inputs come without a place for the reason. The first has the right opening letters but
    // ends at once; the second is longer than the 44-byte header but lacks those letters.
    EXPECT_FALSE(cal::ZoneRules::parse("TZif2", nullptr));
    EXPECT_FALSE(cal::ZoneRules::parse(std::string(60, '\0'), nullptr));
}

TEST(PosixRule, ReadsTheFormsOfTheClosingRule) {
    EXPECT_TRUE(cal::PosixRule::parse("EST5EDT,M3.2.0,M11.1.0"));
    // In these rules a positive offset lies west, so 4 means -4 h. The hour may also leave the
    // day: /24 here is the midnight ending a Saturday, and /-1 below is 23:00 on the day before.
    EXPECT_TRUE(cal::PosixRule::parse("<-04>4<-03>,M9.1.6/24,M4.1.6/24"));
    EXPECT_TRUE(cal::PosixRule::parse("<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"));
    EXPECT_TRUE(cal::PosixRule::parse("IST-2IDT,M3.4.4/26,M10.5.0"));
    EXPECT_TRUE(cal::PosixRule::parse("<-02>2<-01>,M3.5.0/-1,M10.5.0/0"));
    EXPECT_TRUE(cal::PosixRule::parse("CET-1CEST,J60/2,300"));
    for (const char* bad : {"", "E5", "EST", "EST5EDT,M13.1.0,M11.1.0", "EST5EDT,M3.2.0", "<EST5",
                            "EST5EDT,M3.2.0,M11.1.0x"})
        EXPECT_FALSE(cal::PosixRule::parse(bad)) << bad;
    // J60 is 1 March in every year, day 60 (from 0) 1 March in a leap year.
    ScopedTz tz("CET-1CEST,J60/2,300");
    const auto r = cal::PosixRule::parse("CET-1CEST,J60/2,300");
    // The switch at 02:00 on a clock one hour ahead falls at 01:00 UT, so the first two instants
    // lie on either side of it.
    for (const std::time_t t : {utc_time(2024, 3, 1, 0, 59, 0), utc_time(2024, 3, 1, 1, 0, 0),
                                utc_time(2023, 3, 1, 1, 0, 0), utc_time(2024, 10, 27, 0, 59, 0),
                                utc_time(2024, 10, 27, 1, 0, 0)}) {
        EXPECT_EQ(r->at(t).offset, oracle_at(t).offset) << t;
        EXPECT_EQ(r->at(t).dst, oracle_at(t).dst) << t;
    }
}

}  // namespace
