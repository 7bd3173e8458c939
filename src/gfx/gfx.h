// The graphics layer of the title and closing screens.
//
// The "adapter" is the terminal: a 640 x 480 picture in the PC's 16 colours is drawn into a
// frame buffer in memory and shown in the terminal whenever the program pauses. Coordinates
// are relative to the current viewport; with clipping on, nothing is drawn outside it. Every
// operation records its outcome for graphresult, which hands back the last error code and
// resets it.
#pragma once

#include <cstdint>

namespace gfx {

// Error codes (graphresult) and their texts (grapherrormsg).
inline constexpr int16_t gr_ok = 0;
inline constexpr int16_t gr_not_initialised = -1;
inline constexpr int16_t gr_not_detected = -2;
inline constexpr int16_t gr_invalid_driver = -3;
inline constexpr int16_t gr_no_memory = -4;
inline constexpr int16_t gr_invalid_font = -5;
inline constexpr int16_t gr_bad_argument = -6;  // viewport, line, fill or justification

// Driver numbers for initgraph; detect picks one of the registered drivers.
inline constexpr int16_t detect = 0;
inline constexpr int16_t driver_herc = 1;
inline constexpr int16_t driver_cga = 2;
inline constexpr int16_t driver_egavga = 3;
inline constexpr int16_t driver_8514 = 4;
// The only mode of the terminal-backed driver: 640 x 480, 16 colours.
inline constexpr int16_t mode_640x480x16 = 0;

inline constexpr int16_t font_default = 0;  // 8 x 8 bitmap
inline constexpr int16_t font_triplex = 1;  // stroked; size 4 is its design size
inline constexpr int16_t dir_horizontal = 0;

inline constexpr int16_t just_left = 0, just_centre = 1, just_right = 2;
inline constexpr int16_t just_bottom = 0, just_middle = 1, just_top = 2;

inline constexpr int16_t line_solid = 0, line_dotted = 1, line_centre = 2, line_dashed = 3,
                         line_user = 4;
inline constexpr int16_t width_normal = 1, width_thick = 3;

inline constexpr int16_t fill_empty = 0;  // background colour
inline constexpr int16_t fill_solid = 1;  // fill colour
inline constexpr int16_t fill_hatch = 2;  // diagonal lines in the fill colour
inline constexpr int16_t fill_grid = 3;   // cross-hatch in the fill colour
inline constexpr int16_t fill_dots = 4;   // sparse dots in the fill colour

// The PC colour numbers of the 16-colour mode.
inline constexpr int16_t black = 0, blue = 1, green = 2, cyan = 3, red = 4, magenta = 5, brown = 6,
                         lightgray = 7, darkgray = 8, lightblue = 9, lightgreen = 10,
                         lightcyan = 11, lightred = 12, lightmagenta = 13, yellow = 14, white = 15;

struct ViewSettings {
    int16_t left, top, right, bottom;  // absolute screen coordinates, inclusive
    int16_t clip;                      // non-zero: drawing is clipped to the viewport
};

// What registerfarbgidriver and registerfarbgifont take: descriptions of a driver and a font
// compiled into the program, so that nothing is loaded from a file.
struct DriverImage;
struct FontImage;
extern const DriverImage herc_driver_image;
extern const DriverImage cga_driver_image;
extern const DriverImage egavga_driver_image;  // the terminal stands in for this adapter
extern const DriverImage ibm8514_driver_image;
extern const FontImage triplex_font_image;

// Returns the driver (font) number, or a negative error code.
int16_t registerfarbgidriver(const DriverImage* image);
int16_t registerfarbgifont(const FontImage* image);

// *graphdriver 0 detects: the first registered driver whose adapter is present wins. On
// failure *graphdriver receives the error code too. pathtodriver is not used: nothing is read.
void initgraph(int16_t* graphdriver, int16_t* graphmode, const char* pathtodriver);
void closegraph();
int16_t graphresult();
const char* grapherrormsg(int16_t errorcode);

int16_t getmaxcolor();
int16_t getmaxx();
int16_t getmaxy();

void getviewsettings(ViewSettings* viewport);
void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip);
void cleardevice();

void setcolor(int16_t color);
int16_t getcolor();
void putpixel(int16_t x, int16_t y, int16_t color);
int16_t getpixel(int16_t x, int16_t y);
void setlinestyle(int16_t linestyle, uint16_t upattern, int16_t thickness);
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom);
void setfillstyle(int16_t pattern, int16_t color);
void bar(int16_t left, int16_t top, int16_t right, int16_t bottom);

void settextstyle(int16_t font, int16_t direction, int16_t charsize);
void settextjustify(int16_t horiz, int16_t vert);
int16_t textheight(const char* text);
int16_t textwidth(const char* text);
void outtextxy(int16_t x, int16_t y, const char* text);

// Shows the frame buffer in the terminal if it changed since it was last shown. Called on every
// pause; a no-op while rendering off screen.
void present();
// The pause of the window library with the picture shown first: the terminal is only written
// when the program waits.
void delay(unsigned ms);

// Everything as at program start: graphics off, no driver or font registered, the drawing
// settings at their initial values, an empty frame, the generator unseeded (a present observer
// stays). The terminal is not touched, so call it with graphics closed (tests, and a program that
// starts over).
void reset();

// The C library's portable generator (15-bit results, 0 to 32767), so that a seeded star field
// is the same on every machine.
void srand(unsigned seed);
int rand();

// Frame buffer access, for snapshots. The frame buffer keeps the last picture after closegraph.
inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;
// The colour number at absolute screen coordinates; -1 outside the screen.
int pixel_at(int x, int y);
// The RGB value of a PC colour number (0 to 15).
uint32_t palette_rgb(int color);
// Writes the frame buffer as an 8-bit RGB PNG; false on any failure.
bool save_png(const char* path);

// Hooks for tests and tools.
enum class Detection {
    terminal,   // look at standard output and TERM (the default)
    offscreen,  // an adapter is always found, and nothing is ever written to the terminal
    none,       // no adapter is ever found
};
void force_detection(Detection how);
// How the picture reaches the terminal: as the terminal says it can (the default), or one way.
enum class Pixels { automatic, sixel, kitty, symbols };
void choose_pixels(Pixels p);
// While on, registerfarbgifont fails as if memory ran out, so a stroked font cannot be selected.
void refuse_font_registration(bool on);
// Called with the frame buffer complete whenever it would be presented (tests take snapshots
// of a screen here before it is cleared); nullptr to remove.
void set_present_observer(void (*observer)());

}  // namespace gfx
