// The houses window of the aspect grid (key H): both charts' twelve cusps in sign form and the
// house of each body, in the house system and zodiac the program was started with.
#pragma once

#include "astro/houses.h"

namespace app {

// The house system of the houses window (skyvane --houses NAME); Placidus unless chosen.
extern astro::HouseSystem houseSystem;

// One chart's division: its cusps in the chosen zodiac and the houses of the ten bodies and
// the node (in the order of the aspect grid's rows).
struct ChartHouses {
    astro::HouseCusps cusps;
    int house[11];
};
// From the position record and the chart's point set just filled (chart A or chart B).
ChartHouses chart_houses(const double* chart);

// The two charts of the grid computed last.
extern ChartHouses housesA, housesB;

// Opens the houses window over the grid, waits for a key and takes the window away again.
void show_houses();

}  // namespace app
