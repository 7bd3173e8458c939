/*
 * Shows the title and closing screens in graphics mode, each as a complete session that enters
 * graphics, draws, waits a few seconds and closes graphics again. Both begin with start_graphics,
 * which picks the driver and fills MaxColors, MaxX and MaxY; the drawing code and star_field
 * depend on these. A failure to start graphics or to select a font prints one line and ends the
 * process with status 1.
 */
#include "app/beg_end.h"

#include <cstdint>
#include <cstdio>

#include "gfx/gfx.h"
#include "pc/pc.h"

namespace app {

int16_t GraphDriver = 0;
int16_t GraphMode = 0;
int16_t MaxColors = 0;
int16_t MaxX = 0;
int16_t MaxY = 0;

std::string graphics_error_line(int16_t code) {
    char line[160];
    std::snprintf(line, sizeof line, " Graphics System Error: %s\n", gfx::grapherrormsg(code));
    return line;
}

namespace {

// The message goes through the console so that, when the window system held the terminal,
// it still appears once the terminal is given back; the exit gives the terminal back too.
[[noreturn]] void graphics_failure(int16_t code) {
    for (char c : graphics_error_line(code)) pc::dos_putchar(static_cast<uint8_t>(c));
    pc::dos_exit(1);
}

// Has to run before initgraph and settextstyle, so that drivers and font come from images inside
// the program instead of separate files.
void register_images() {
    gfx::registerfarbgidriver(&gfx::herc_driver_image);
    gfx::registerfarbgidriver(&gfx::cga_driver_image);
    gfx::registerfarbgidriver(&gfx::egavga_driver_image);
    gfx::registerfarbgidriver(&gfx::ibm8514_driver_image);
    gfx::registerfarbgifont(&gfx::triplex_font_image);
}

void start_graphics() {
    register_images();
    // initgraph replaces this request with the driver it found, so detect has to be set again for
    // each session.
    GraphDriver = gfx::detect;
    gfx::initgraph(&GraphDriver, &GraphMode, "");
    // Reading graphresult also clears it, so the code is kept for both the test and the message.
    const int16_t ErrorCode = gfx::graphresult();
    if (ErrorCode != gfx::gr_ok) graphics_failure(ErrorCode);
    // getmaxcolor gives the highest colour number, so a 16-colour mode returns 15 and MaxColors
    // becomes 16.
    MaxColors = int16_t(gfx::getmaxcolor() + 1);
    MaxX = gfx::getmaxx();
    MaxY = gfx::getmaxy();
}

void text_style(int16_t font, int16_t direction, int16_t charsize) {
    gfx::settextstyle(font, direction, charsize);
    const int16_t ErrorCode = gfx::graphresult();
    if (ErrorCode != gfx::gr_ok) {
        // Leaves graphics mode first, so that the message appears on the text screen.
        gfx::closegraph();
        graphics_failure(ErrorCode);
    }
}

// STARS pixels at x in 1..w-1, y in 1..h-1 of the current viewport, in any colour of the
// mode; the products stay within 32 bits (32767 x 32767 at most).
void star_field(int16_t w, int16_t h, int16_t STARS) {
    // With a fixed seed, the same size, colour count and number of stars give the same sky on each
    // run.
    const unsigned seed = 1958;
    gfx::srand(seed);
    for (int16_t i = 0; i < STARS; ++i) {
        // rand gives 0 to 32767. With w = 639, 0 leads to x = 1 and 32767 to 637 + 1 = 638, so the
        // edges stay free.
        const int32_t x = int32_t(gfx::rand()) * (w - 1) / 32768 + 1;
        const int32_t y = int32_t(gfx::rand()) * (h - 1) / 32768 + 1;
        const int32_t color = int32_t(gfx::rand()) * MaxColors / 32768;
        gfx::putpixel(int16_t(x), int16_t(y), int16_t(color));
    }
}

}  // namespace

void beginning(const char* Title, int16_t STARS) {
    gfx::ViewSettings viewinfo;
    start_graphics();

    gfx::getviewsettings(&viewinfo);
    gfx::graphresult();  // nothing left over may count as a failure of the font below
    text_style(gfx::font_triplex, gfx::dir_horizontal, 4);
    gfx::settextjustify(gfx::just_centre, gfx::just_middle);
    gfx::setcolor(gfx::lightcyan);
    int16_t w = int16_t(viewinfo.right - viewinfo.left);
    int16_t h = int16_t(viewinfo.bottom - viewinfo.top);
    gfx::outtextxy(int16_t(w / 2), int16_t(h / 2), Title);

    gfx::getviewsettings(&viewinfo);
    w = int16_t(viewinfo.right - viewinfo.left);
    h = int16_t(viewinfo.bottom - viewinfo.top);
    // Drawn after the title, so stars can fall on its letters.
    star_field(w, h, STARS);

    gfx::delay(5000);
    gfx::closegraph();
}

void ending(const char* header, const char* Message, int16_t STARS) {
    gfx::ViewSettings vp, viewinfo;
    start_graphics();

    gfx::cleardevice();
    gfx::setcolor(int16_t(MaxColors - 1));
    gfx::setviewport(0, 0, MaxX, MaxY, 1);
    // One line's height sets both strips. At 8 pixels and MaxY 479, the frame spans rows 12 to
    // 467, the message area inside it rows 13 to 466, and the bottom strip rows 467 to 479.
    int16_t height = gfx::textheight("H");

    text_style(gfx::font_default, gfx::dir_horizontal, 1);
    gfx::settextjustify(gfx::just_centre, gfx::just_top);
    gfx::outtextxy(int16_t(MaxX / 2), 2, header);

    gfx::setviewport(0, int16_t(height + 4), MaxX, int16_t(MaxY - (height + 4)), 1);
    gfx::setcolor(int16_t(MaxColors - 15));
    gfx::setlinestyle(gfx::line_solid, 0, gfx::width_normal);
    // vp is kept to the end of the function: it sizes the frame here and the star field later.
    gfx::getviewsettings(&vp);
    gfx::rectangle(0, 0, int16_t(vp.right - vp.left), int16_t(vp.bottom - vp.top));

    gfx::setviewport(1, int16_t(height + 5), int16_t(MaxX - 1), int16_t(MaxY - (height + 5)), 1);
    gfx::getviewsettings(&viewinfo);

    text_style(gfx::font_triplex, gfx::dir_horizontal, 8);
    gfx::settextjustify(gfx::just_centre, gfx::just_middle);
    gfx::setcolor(int16_t(MaxColors - 2));
    int16_t h = int16_t(viewinfo.bottom - viewinfo.top);
    int16_t w = int16_t(viewinfo.right - viewinfo.left);
    gfx::outtextxy(int16_t(w / 2), int16_t(h / 2), Message);

    // The bottom strip is placed in whole-screen coordinates, so the full viewport has to be back
    // first.
    gfx::setviewport(0, 0, MaxX, MaxY, 1);
    gfx::setcolor(int16_t(MaxColors - 15));
    text_style(gfx::font_default, gfx::dir_horizontal, 1);
    gfx::settextjustify(gfx::just_centre, gfx::just_top);
    gfx::setlinestyle(gfx::line_solid, 0, gfx::width_normal);
    gfx::setfillstyle(gfx::fill_empty, 0);
    // Measured again in the default font, as the message was drawn in the large one.
    height = gfx::textheight("H");
    // Clears the strip before its border and text are drawn over it.
    gfx::bar(0, int16_t(MaxY - (height + 4)), MaxX, MaxY);
    gfx::rectangle(0, int16_t(MaxY - (height + 4)), MaxX, MaxY);
    gfx::setcolor(int16_t(MaxColors - 2));
    gfx::outtextxy(int16_t(MaxX / 2), int16_t(MaxY - (height + 2)), "That's all Folks");

    // Returns to the area inside the frame, so that star coordinates count from its corner and
    // clipping keeps stars off the strips.
    gfx::setviewport(1, int16_t(height + 5), int16_t(MaxX - 1), int16_t(MaxY - (height + 5)), 1);
    w = int16_t(vp.right - vp.left);
    h = int16_t(vp.bottom - vp.top);
    star_field(w, h, STARS);

    gfx::delay(3000);
    gfx::cleardevice();
    gfx::closegraph();
}

}  // namespace app
