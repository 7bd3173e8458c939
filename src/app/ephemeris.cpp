#include <string>

#include "app/app.h"
#include "app/look.h"
#include "app/state.h"
#include "astro/ayanamsa.h"
#include "astro/ephemtable.h"
#include "astro/globals.h"
#include "pc/pc.h"
#include "win/win.h"

namespace app {

namespace {

void print_pieces(int handle, const astro::Pieces& pieces) {
    for (const astro::Piece& p : pieces) {
        win::w_color(handle, p.attr);
        win::w_puts(handle, p.text.c_str());
    }
}

}  // namespace

void run_ephemeris() {
    using namespace astro;
    // The table and, over the same rectangle, its cover: defined in this order, the cover lies
    // on top, so everything written to the table lands in the cover's save buffer until the
    // cover closes.
    define_window(kTable, kTableLook);
    define_window(kCover, kCoverLook);
    win::w_open(kTable);
    win::w_open(kCover);
    win::w_clear(kTable);
    win::w_bputs(kTable, win::kBputsBottom, kPromptColumn, kAttrLabel, kPrompt);

    // The instant the aspect screen takes as chart A.
    remember_table_start();

    win::w_pos(kCover, 22, 11);
    win::w_color(kCover, kAttrCover);
    win::w_puts(kCover, kCalculating);
    // The rows take no time to speak of, but the cover says what is going on: show it.
    pc::present();

    if (zodiac.sidereal) {
        // Above the header, centred: the table is not in the zodiac it has always been in.
        const std::string title = zodiac_title(zodiac);
        win::w_pos(kTable, (76 - static_cast<int>(title.size())) / 2, 0);
        win::w_color(kTable, kAttrLabel);
        win::w_puts(kTable, title.c_str());
    }
    win::w_pos(kTable, kHeaderColumn, kHeaderRow);
    print_pieces(kTable, header_pieces(startClock));
    win::w_pos(kTable, 0, kColumnHeaderRow);
    win::w_color(kTable, kAttrColumns);
    win::w_printf(kTable, "%s\n\n", kColumnHeader);

    table_begin();  // day from dayofmonth, juldate from caljuldt2
    for (int row = 0; row < kTableRows; ++row) {
        win::w_puts(kCover, ".");
        // A row without Pluto's mark stops one column short of the edge, where the window
        // does not wrap: every row starts at the head of its own line.
        win::w_pos(kTable, 0, kFirstRow + row);
        print_pieces(kTable, table_next_row());
        win::w_coff();
    }

    win::w_sclose(kCover, win::kCloseImplode);
    win::w_undef(kCover);
}

}  // namespace app
