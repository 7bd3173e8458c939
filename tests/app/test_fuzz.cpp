// Random keys through the whole program on the headless backend: every kind of key the
// keyboard layer knows, weighted toward the program's own. The program must neither crash nor
// trip a sanitizer, handle every key in bounded virtual time, and leave no window behind when
// it ends. Each seed is its own test, so CTest runs them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "date/sccdate.h"
#include "gfx/gfx.h"
#include "harness.h"
#include "pc/keydecode.h"
#include "pc/pc.h"
#include "ui/key.h"
#include "win/win.h"

namespace {

constexpr int kSeeds = 8;
constexpr long kKeysPerSeed = 125000;  // 8 seeds: a million keys
// No key may keep the program busy longer than this in virtual time (effects and pauses
// included; the title and closing screens are counted apart).
constexpr std::uint64_t kMaxMsPerKey = 2000;

pc::BiosKey named(const char* name) {
    const auto k = pc::key_by_name(name);
    if (!k) throw std::invalid_argument(name);
    return *k;
}

std::vector<pc::BiosKey> keys_named(std::initializer_list<const char*> names) {
    std::vector<pc::BiosKey> out;
    for (const char* n : names) out.push_back(named(n));
    return out;
}

std::vector<pc::BiosKey> keys_of(const std::string& chars) {
    std::vector<pc::BiosKey> out;
    for (char c : chars) out.push_back(named(std::string(1, c).c_str()));
    return out;
}

struct KeyGen {
    explicit KeyGen(unsigned seed) : rng(seed) {
        moves = keys_named({"Up", "Down", "Left", "Right", "Home", "End", "Enter", "Esc", "Tab",
                            "Shift-Tab", "Backspace", "Del", "Ins", "Space"});
        digits = keys_of("0123456789.,");
        letters = keys_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        own = keys_of("URCurcNSEWYPAMnsewypam");
        printable = keys_of("!\"#$%&'()*+-/:;<=>?@[\\]^_`{|}~");
        for (const char* n :
             {"F1",    "F2",     "F3",     "F4",     "F5",     "F6",     "F7",    "F8",
              "F9",    "F10",    "PgUp",   "PgDn",   "Alt-X",  "Alt-A",  "Alt-Q", "Alt-M",
              "Alt-Z", "Ctrl-A", "Ctrl-C", "Ctrl-S", "Ctrl-Z", "Ctrl-H", "Ctrl-M"})
            other.push_back(named(n));
        quit = named("Ctrl-Q");
    }

    pc::BiosKey next() {
        const int r = std::uniform_int_distribution<int>(0, 9999)(rng);
        if (r < 3) return quit;
        if (r < 3200) return pick(moves);
        if (r < 5700) return pick(digits);
        if (r < 7000) return pick(letters);
        if (r < 8200) return pick(own);
        if (r < 9000) return pick(printable);
        if (r < 9500) return pick(other);
        // Anything at all the BIOS could hand over, codes of 256 and more included.
        return {static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng)),
                static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng))};
    }

    pc::BiosKey pick(const std::vector<pc::BiosKey>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    }

    std::mt19937 rng;
    std::vector<pc::BiosKey> moves, digits, letters, own, printable, other;
    pc::BiosKey quit;
};

struct Fuzz {
    KeyGen* gen = nullptr;
    long budget = 0;
    long fed = 0;
    long reads = 0;
    int finishing = 0;
    std::uint64_t lastRead = 0;
    bool firstOfSession = true;
    std::uint64_t maxMsPerKey = 0;
    std::uint64_t titleMs = 0;
    long tables = 0, forms = 0, grids = 0;
    bool tableShown = false, formShown = false, gridShown = false;
    static constexpr int kFinishKeys = 5;
    pc::BiosKey finish[kFinishKeys];
    bool lastWasRandom = false;
};

Fuzz* fuzz = nullptr;

void feed() {
    fuzz->lastWasRandom = fuzz->fed < fuzz->budget;
    if (fuzz->lastWasRandom) {
        pc::headless::push_key(fuzz->gen->next());
        ++fuzz->fed;
    } else {
        // The keys are spent: Esc ends any form whose answers can stand; where one cannot, the
        // cursor is on it and 01 is an answer every number field takes. Ctrl-Q leaves a table
        // or grid and then quits at the menu.
        pc::headless::push_key(fuzz->finish[fuzz->finishing++ % Fuzz::kFinishKeys]);
    }
}

// Counts an action the first time its window is seen open when a key is read.
void count(bool open, bool& shown, long& counter) {
    if (open && !shown) ++counter;
    shown = open;
}

std::int16_t on_key(std::int16_t key) {
    const std::uint64_t now = pc::headless::clock_ms();
    if (fuzz->firstOfSession) {
        fuzz->titleMs = std::max(fuzz->titleMs, now);
        fuzz->firstOfSession = false;
    } else {
        fuzz->maxMsPerKey = std::max(fuzz->maxMsPerKey, now - fuzz->lastRead);
    }
    fuzz->lastRead = now;
    ++fuzz->reads;
    count(win::w_getactive(app::kTable) && !win::w_set(app::kCover), fuzz->tableShown,
          fuzz->tables);
    count(win::w_getactive(app::kForm) == 1, fuzz->formShown, fuzz->forms);
    count(win::w_getactive(app::kAspectGrid) == 1, fuzz->gridShown, fuzz->grids);
    if (pc::headless::keys_left() == 0) feed();
    return key;
}

class WholeProgramFuzz : public ::testing::TestWithParam<int> {
  protected:
    void TearDown() override {
        ui::k_filter(nullptr);
        cal::set_clock_source({});
        apptest::set_tz("UTC");
        fuzz = nullptr;
    }
};

TEST_P(WholeProgramFuzz, RandomKeys) {
    const int seed = GetParam();
    const char* zones[] = {"America/New_York", "Asia/Kolkata",        "Europe/Berlin",
                           "Asia/Tokyo",       "Australia/Lord_Howe", "UTC",
                           "America/St_Johns", "Pacific/Kiritimati"};
    apptest::set_tz(zones[(seed - 1) % 8]);
    KeyGen gen(static_cast<unsigned>(seed) * 7919u);
    Fuzz f;
    f.gen = &gen;
    f.budget = kKeysPerSeed;
    f.finish[0] = named("Esc");
    f.finish[1] = named("0");
    f.finish[2] = named("1");
    f.finish[3] = named("Ctrl-Q");
    f.finish[4] = named("Ctrl-Q");
    fuzz = &f;

    const auto wallStart = std::chrono::steady_clock::now();
    long sessions = 0;
    while (f.fed < f.budget) {
        pc::use_headless();
        gfx::force_detection(gfx::Detection::offscreen);
        // Any instant from 1800 to 2200 as "now".
        const std::time_t now =
            std::uniform_int_distribution<std::time_t>(-5364662400LL, 7258118400LL)(gen.rng);
        cal::set_clock_source(cal::fixed_clock(now));
        app::reset_state();
        f.firstOfSession = true;
        f.finishing = 0;
        f.tableShown = f.formShown = f.gridShown = false;
        ui::k_filter(on_key);
        feed();
        const int status = app::skyvane_main();
        ++sessions;
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(apptest::no_windows_left()) << "after session " << sessions;
        // The key pushed after the one that quit was never read.
        ASSERT_EQ(pc::headless::keys_left(), 1u);
        pc::headless::clear_keys();
        if (f.lastWasRandom) --f.fed;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    std::printf(
        "fuzz seed %d: %ld keys fed (%ld reads with the editor's own), %ld sessions, %ld tables "
        "run, %ld forms opened, %ld aspect grids; max virtual ms per key %llu (title %llu); "
        "wall time %.1f s\n",
        seed, f.fed, f.reads, sessions, f.tables, f.forms, f.grids,
        static_cast<unsigned long long>(f.maxMsPerKey), static_cast<unsigned long long>(f.titleMs),
        wall);
    EXPECT_LE(f.maxMsPerKey, kMaxMsPerKey);
    EXPECT_GT(f.tables, 0);
    EXPECT_GT(f.forms, 0);
    EXPECT_GT(f.grids, 0);
    EXPECT_TRUE(apptest::no_windows_left());
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeProgramFuzz, ::testing::Range(1, kSeeds + 1));

}  // namespace
