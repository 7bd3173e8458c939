/*
 * Works out which house each body of a chart falls in and shows two charts side by side.
 * chart_houses turns the current position record into cusps and places eleven points among them;
 * show_houses only prints what housesA and housesB hold, so both must be filled before it is
 * called. Its title is built from houseSystem and astro::zodiac as they stand at that moment, so
 * neither may change between the computation and the display.
 */
#include "app/houses_screen.h"

#include <string>

#include "app/app.h"
#include "app/look.h"
#include "astro/ayanamsa.h"
#include "astro/globals.h"
#include "astro/names.h"
#include "astro/zodiac.h"
#include "ui/key.h"
#include "win/win.h"

namespace app {

namespace {

using win::text_attr;
constexpr std::uint8_t kText = text_attr(win::kLightGrey, win::kBlack);
constexpr std::uint8_t kLabel = text_attr(win::kYellow, win::kBlack);
constexpr std::uint8_t kNote = text_attr(win::kLightRed, win::kBlack);
constexpr std::uint8_t kFrameText = text_attr(win::kWhite, win::kBlack);
constexpr WindowLook kHousesLook{.left = 9,
                                 .top = 3,
                                 .right = 70,
                                 .bottom = 21,
                                 .textAttr = kText,
                                 .borderAttr = text_attr(win::kLightCyan, win::kBlack),
                                 .border = win::kFrameDouble | win::kShadow,
                                 .effect = win::kOpenPlain};
// Also the length of ChartHouses::house, which must grow with it.
constexpr int kHoused = 11;  // the ten bodies and the node

// Columns of the text area: cusps on the left, the bodies' houses on the right.
constexpr int kCuspColumn = 2;
constexpr int kBodyColumn = 34;

// Prints nothing when the chart got the system asked for. The text names Porphyry outright without
// looking at h.used, so another fallback would need its own wording.
void note_fallback(int row, const char* chart, const astro::HouseCusps& h) {
    if (h.used == h.asked) return;
    win::w_pos(kHouses, kCuspColumn, row);
    win::w_color(kHouses, kNote);
    win::w_printf(kHouses, "%s: %s is undefined there; Porphyry cusps", chart,
                  astro::house_system_name(h.asked));
}

}  // namespace

astro::HouseSystem houseSystem = astro::HouseSystem::placidus;
ChartHouses housesA{}, housesB{};

ChartHouses chart_houses(const double* chart) {
    ChartHouses c{};
    c.cusps = astro::cusps_in_zodiac(astro::record_house_cusps(houseSystem), astro::zodiac,
                                     astro::juldate);
    // The cusps were converted to the chosen zodiac above, so chart must hold positions in that
    // zodiac too, at least kHoused of them.
    for (int i = 0; i < kHoused; ++i) c.house[i] = astro::house_of(c.cusps, chart[i]);
    return c;
}

void show_houses() {
    define_window(kHouses, kHousesLook);
    const std::string title = std::string(" ") + astro::house_system_name(houseSystem) +
                              " houses, " + astro::zodiac_title(astro::zodiac) + " ";
    title_window(kHouses, title.c_str());
    win::w_open(kHouses);
    win::w_bputs(kHouses, win::kBputsBottom, 19, kFrameText, "PRESS ANY KEY FOR GRID");

    win::w_color(kHouses, kLabel);
    win::w_pos(kHouses, kCuspColumn, 0);
    win::w_puts(kHouses, "Cusp  Chart A  Chart B");
    win::w_pos(kHouses, kBodyColumn, 0);
    win::w_puts(kHouses, "Body      A   B");
    for (int n = 1; n <= 12; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        // Cusp n sits at index n - 1 and on row n + 1: cusp 1 is cusp[0] on row 2, cusp 12 is
        // cusp[11] on row 13.
        win::w_pos(kHouses, kCuspColumn, n + 1);
        win::w_color(kHouses, kLabel);
        win::w_printf(kHouses, "%3d", n);
        win::w_color(kHouses, kText);
        win::w_printf(kHouses, "   %s   %s", astro::sign_form_text(housesA.cusps.cusp[i]).c_str(),
                      astro::sign_form_text(housesB.cusps.cusp[i]).c_str());
    }
    for (int b = 0; b < kHoused; ++b) {
        win::w_pos(kHouses, kBodyColumn, b + 2);
        win::w_color(kHouses, kLabel);
        win::w_printf(kHouses, "%-8s", astro::kPointNames[b]);
        win::w_color(kHouses, kText);
        win::w_printf(kHouses, "%3d %3d", housesA.house[b], housesB.house[b]);
    }
    // Each chart has its own row, since one may fall back while the other does not.
    note_fallback(15, "A", housesA.cusps);
    note_fallback(16, "B", housesB.cusps);
    win::w_coff();

    ui::k_read();
    win::w_remove(kHouses);
}

}  // namespace app
