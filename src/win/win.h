// The text window manager: overlapping framed windows on the 80 x 25 PC text screen, with
// shadows, titles, a colour map, text output at each window's own cursor, and opening and
// closing effects. Windows are known by small positive handles chosen by the caller; handle 0
// is the whole screen, under every open window.
//
// Occlusion is kept exact cell by cell: a window's save buffer holds what lies under it at its
// level of the stack, and a cell written on behalf of a window that another window covers goes
// into the covering window's save buffer instead of onto the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/pc.h"

namespace win {

// ---- Window Control Block ----------------------------------------------------------------------
// One record per defined window (the screen itself is the record of handle 0). The user
// interface reads fields of it through w_wcb, so the order of the fields is kept fixed.
// Coordinates are absolute screen columns and rows counted from 0.
struct WCB {
    int16_t handle;  // the caller's handle; 0 for the screen record
    WCB* defPrev;    // definition list, toward the top of the stack
    WCB* defNext;    // definition list, toward the bottom
    WCB* openUp;     // next open window above; the screen record ends the chain
    WCB* openDown;   // next open window below; the screen record ends the chain
    uint8_t outerLeft;
    uint8_t outerTop;
    uint8_t outerRight;
    uint8_t outerBottom;
    uint8_t textLeft;
    uint8_t textTop;
    uint8_t textRight;
    uint8_t textBottom;
    uint8_t* saveBuf;  // cells under the window (character, attribute); null while closed
    uint8_t curCol;    // text cursor, relative to textLeft
    uint8_t curRow;    // text cursor, relative to textTop
    uint8_t textAttr;
    uint8_t borderAttr;
    uint8_t effect;  // opening effect code
    uint8_t border;  // bits 0-5 frame type, bit 6 see-through shadow, bit 7 shadow
    uint8_t titleLen;
    uint8_t titleText[80];  // not terminated
    uint8_t titlePos;       // kTitleTopLeft..kTitleBottomCentre
    uint8_t titleAttr;
    uint8_t hasTitle;
    uint8_t titleBracket;  // below kBracketStyles
    uint8_t isOpen;
    uint8_t rowBytes;  // 2 x outer width
    uint8_t rowCount;  // outer height
    uint16_t videoSeg;
    uint8_t reserved[12];
};

// ---- Codes callers pass ---------------------------------------------------------------------
// Border byte: the frame type in bits 0-5, a drop shadow in bit 7, made see-through by bit 6.
constexpr uint8_t kShadow = 0x80;
constexpr uint8_t kSeeThrough = 0x40;
constexpr uint8_t kFrameMask = 0x3F;

// Frame types, the rows of frameChars.
constexpr uint8_t kFrameNone = 0;  // blanks; the text area is the whole rectangle
constexpr uint8_t kFrameSingle = 1;
constexpr uint8_t kFrameSingleDouble = 2;  // single vertical, double horizontal
constexpr uint8_t kFrameDoubleSingle = 3;  // double vertical, single horizontal
constexpr uint8_t kFrameDouble = 4;
constexpr uint8_t kFrameLightShade = 5;
constexpr uint8_t kFrameMediumShade = 6;
constexpr uint8_t kFrameDarkShade = 7;
constexpr uint8_t kFrameBlock = 8;
// The four line frames again, with down-tees for the top corners.
constexpr uint8_t kFrameSingleTee = 9;
constexpr uint8_t kFrameSingleDoubleTee = 10;
constexpr uint8_t kFrameDoubleSingleTee = 11;
constexpr uint8_t kFrameDoubleTee = 12;
constexpr int kFrameTypes = 13;

// The places of a frame's characters in a row of frameChars.
enum FramePart : int { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kVertical, kHorizontal };

// Opening effects (the effect of w_def). 2, 3, 4 and negative codes are refused (kErrEffect);
// codes above kOpenExplodeFrames explode in frames and leave the inside unfilled at the end.
constexpr int kOpenRollUp = 0;         // from the bottom edge
constexpr int kOpenRollDown = 1;       // from the top edge
constexpr int kOpenPlain = 5;          // frame, fill and shadow at once
constexpr int kOpenExplode = 6;        // from the centre, every step filled
constexpr int kOpenUnfilled = 7;       // at once, the inside showing what was under it
constexpr int kOpenExplodeFrames = 8;  // from the centre in frames, filled at the end

// Closing effects of w_sclose; any other code is a plain w_close.
constexpr int kCloseImplode = 1;   // a blank framed box shrinking into the centre
constexpr int kCloseRowsUp = 2;    // row by row from the bottom
constexpr int kCloseRowsDown = 3;  // row by row from the top
constexpr int kClosePanels = 4;    // panels of the panel width, right to left
constexpr int kCloseDissolve = 5;  // cell by cell at random
constexpr int kCloseSpiral = 6;    // ring by ring from the outside in

// Title positions (w_title).
constexpr int kTitleTopLeft = 0;
constexpr int kTitleTopRight = 1;
constexpr int kTitleTopCentre = 2;
constexpr int kTitleBottomLeft = 3;
constexpr int kTitleBottomRight = 4;
constexpr int kTitleBottomCentre = 5;

// Title bracket styles, the rows of titleBrackets: the characters left and right of a title.
constexpr int kBracketBlank = 0;
constexpr int kBracketSingleTee = 1;        // tees into a single frame
constexpr int kBracketSingleDoubleTee = 2;  // single vertical, double horizontal
constexpr int kBracketDoubleSingleTee = 3;  // double vertical, single horizontal
constexpr int kBracketDoubleTee = 4;        // the title reads as set into a double frame
constexpr int kBracketLightShade = 5;
constexpr int kBracketMediumShade = 6;
constexpr int kBracketDarkShade = 7;
constexpr int kBracketBlock = 8;
constexpr int kBracketSingleLine = 9;
constexpr int kBracketDoubleLine = 10;
constexpr int kBracketHalfBlocks = 11;
constexpr int kBracketSquare = 12;
constexpr int kBracketGuillemets = 13;
constexpr int kBracketTriangles = 14;  // pointing at the title
constexpr int kBracketSingleCross = 15;
constexpr int kBracketCrossDoubleVertical = 16;
constexpr int kBracketCrossDoubleHorizontal = 17;
constexpr int kBracketDoubleCross = 18;
constexpr int kBracketStyles = 19;

// Directions of w_move and w_scroll.
constexpr int kDirUp = 0;
constexpr int kDirDown = 1;
constexpr int kDirLeft = 2;
constexpr int kDirRight = 3;

// Divider styles of w_hline.
constexpr int kHlineSingle = 0;  // any value but kHlineDouble
constexpr int kHlineDouble = 1;

// Frame rows of w_bputs.
constexpr int kBputsBottom = 0;  // any value but kBputsTop
constexpr int kBputsTop = 1;

// Write modes (w_setwrite): how cells reach the screen, and the bit that writes through the
// windows above (w_overlap(0)).
constexpr uint8_t kWriteDirect = 0;
constexpr uint8_t kWriteRetrace = 1;  // the colour CGA's snow-free store
constexpr uint8_t kWriteBios = 2;
constexpr uint8_t kWriteModeMask = 0x7F;
constexpr uint8_t kWriteNoOcclusion = 0x80;

// PC text colours, and an attribute from a foreground and a background.
enum Colour : uint8_t {
    kBlack,
    kBlue,
    kGreen,
    kCyan,
    kRed,
    kMagenta,
    kBrown,
    kLightGrey,
    kDarkGrey,
    kLightBlue,
    kLightGreen,
    kLightCyan,
    kLightRed,
    kLightMagenta,
    kYellow,
    kWhite,
};
constexpr uint8_t text_attr(Colour fg, Colour bg) {
    return static_cast<uint8_t>(bg << 4 | fg);
}
constexpr Colour foreground(uint8_t attr) {
    return static_cast<Colour>(attr & 0x0F);
}
constexpr Colour background(uint8_t attr) {
    return static_cast<Colour>(attr >> 4);
}

// Error codes (w_geterr).
constexpr int kErrNone = -1;
constexpr int kErrNotOpen = -2;
constexpr int kErrUnknown = -3;
constexpr int kErrFrame = -4;
constexpr int kErrEffect = -5;
constexpr int kErrNoMemory = -6;
constexpr int kErrEdge = -8;

// ---- Library globals ---------------------------------------------------------------------------
using CursorLines = std::array<uint8_t, 2>;  // start and end scan lines
using ColourMap = std::array<uint8_t, 256>;
using PauseHook = void (*)(int ms);

// The monochrome translation the colour map starts with.
constexpr ColourMap initial_colour_map() {
    ColourMap map{};
    for (auto& entry : map) entry = 0x07;
    map[0x00] = 0x00;
    map[0x0F] = 0x0F;
    for (int i = 0x70; i <= 0x7F; ++i) map[static_cast<std::size_t>(i)] = 0x70;
    return map;
}
constexpr CursorLines kColourCursorLines{6, 7};
constexpr CursorLines kMonoCursorLines{11, 12};

// The library's settings and state with their values at start, in one list: it defines them,
// and reset() puts each back.
#define SKYVANE_WIN_STATE(X)                                                                 \
    X(WCB*, screenWcb, nullptr) /* the screen record; null before the first w_init */        \
    X(bool, started, false)                                                                  \
    X(int16_t, errCode, kErrNone)                                                            \
    X(uint8_t, growStep, 2)             /* w_incresize */                                    \
    X(int16_t, growRate, 0)             /* w_growrate, milliseconds between effect steps */  \
    X(int16_t, dissolveSpeed, 0)        /* w_dspeed, milliseconds per restored cell */       \
    X(int16_t, panelWidth, 8)           /* w_panelwidth */                                   \
    X(uint8_t, shadeAttr, 0)            /* w_shade */                                        \
    X(uint8_t, autoReshade, 0)          /* w_autoreshade */                                  \
    X(uint8_t, wrapFlag, 1)             /* w_wrap */                                         \
    X(uint8_t, mappingFlag, 0)          /* w_mapping; the map applies only when exactly 1 */ \
    X(uint8_t, screenWidth, 160)        /* w_swidth, bytes per screen row */                 \
    X(uint8_t, writeMode, kWriteDirect) /* w_setwrite; kWriteNoOcclusion switches it off */  \
    X(CursorLines, colorCursor, kColourCursorLines) /* colour screens */                     \
    X(CursorLines, monoCursor, kMonoCursorLines)    /* the monochrome screen */              \
    X(uint8_t, cursorShown, 1)                                                               \
    X(uint16_t, activeSeg, pc::kColourSeg) /* videoseg() */                                  \
    X(uint8_t, lastRow, 24)                /* lowest row a window may move to */             \
    X(ColourMap, colorMap, initial_colour_map())                                             \
    X(uint32_t, dissolveState, 1) /* random generator of the dissolve, kept across them */   \
    /* Called after every pause between two steps of an effect, with its milliseconds (a */  \
    /* tracing aid: lets a caller look at each step of an effect). */                        \
    X(PauseHook, pauseHook, nullptr)

#define SKYVANE_WIN_DECLARE(type, name, initial) extern type name;
SKYVANE_WIN_STATE(SKYVANE_WIN_DECLARE)
#undef SKYVANE_WIN_DECLARE

extern const uint8_t frameChars[kFrameTypes][6];
extern const uint8_t titleBrackets[kBracketStyles][2];
extern const uint8_t hlineChars[4][3];
constexpr std::size_t kPrintBufSize = 512;
extern char printBuf[kPrintBufSize];  // shared by w_printf, w_cprintf and w_tprintf

// ---- Start and end -----------------------------------------------------------------------------
// Back as at program start: every window and snapshot gone (the screen record too), every
// setting and the allocator at its initial value. For running the program, or a test, again.
void reset();
void w_init();
void w_dinit();
int adapter();
int cpu();

// ---- Lifecycle ---------------------------------------------------------------------------------
int w_def(int handle, int left, int top, int right, int bottom, int textAttr, int borderAttr,
          int border, int effect);
int w_title(int handle, const char* text, int position, int bracket, int attr);
int w_open(int handle);
int w_close(int handle);
int w_sclose(int handle, int effect);
int w_undef(int handle);
int w_remove(int handle);
int w_top(int handle);
int w_move(int handle, int direction);
int w_repos(int handle, int column, int row);
int w_hide(int handle);
int w_unhide(int handle);
int w_store(int id, int handle);
int w_restore(int id);
int w_freestore(int handle);
int w_hrestore(int handle, int row, int column, int count);
int w_vrestore(int handle, int column, int row, int count);

// ---- Queries and bulk operations ---------------------------------------------------------------
int w_set(int handle);
int w_getactive(int handle);
WCB* w_wcb(int handle);
int w_tophandle();
int w_handle();
int w_numberactive();
int w_numberdefined();
int w_nexthandle();
void w_closeall();
void w_undefall();
void w_removeall();
int w_geterr();

// ---- Settings and state ------------------------------------------------------------------------
int w_incresize(int step);
int w_growrate(int ms);
int w_dspeed(int ms);
int w_panelwidth(int width);
int w_shade(int attr);
int w_autoreshade(int flag);
int w_wrap(int flag);
int w_mapping(int flag);
int w_mapcolor(int index, int value);
int w_swidth(int bytes);
int w_setwrite(int mode);
int w_getwrite();
int w_overlap(int flag);
unsigned videoseg();
// Stores the scan lines for the current adapter kind and applies them; returns the old pair
// as start x 256 + end.
int w_csize(int start, int end);
void w_con();
void w_coff();
int w_curs(int handle);

// The 13-byte output state: colour cursor start and end, monochrome cursor start and end,
// grow step, grow rate (16 bits, low byte first), write mode, wrap flag, cursor shown, cursor
// column, cursor row, shadow attribute.
constexpr std::size_t kStateSize = 13;
void w_getstate(uint8_t* buffer);
void w_putstate(const uint8_t* buffer);

// The allocator of records, save buffers and snapshots: a function that gives a block of the
// asked size (or null), and its release. Null puts the heap routines back.
using AllocFn = void* (*)(std::size_t bytes);
using FreeFn = void (*)(void* block);
void w_alloc(AllocFn fn);
void w_free(FreeFn fn);

// ---- Screen output engine ----------------------------------------------------------------------
// A cell packs the character in the low byte and the attribute in the high byte.
void put_cell(WCB* w, int col, int row, uint8_t ch, uint8_t attr);
uint16_t get_cell(WCB* w, int col, int row);
void draw_frame(WCB* w, int left, int top, int right, int bottom, uint8_t textAttr,
                uint8_t borderAttr, uint8_t border, int effect);
int draw_title(WCB* w);
void restore_corners(WCB* w);
void scroll(WCB* w, int direction);
void fixshade(WCB* w);  // FIXSHADE
void auto_reshade(WCB* w);
uint8_t map_colour(int attr);
WCB* find_wcb(int handle);

int w_reshade(int handle);
int w_scroll(int handle, int direction);
int w_recolor(int handle, int column, int row, int count, int attr);
int w_recolorarea(int handle, int left, int top, int right, int bottom, int attr);
int w_hline(int handle, int row, int style);
int w_box(int handle, int left, int top, int right, int bottom, int textAttr, int borderAttr,
          int border);
int w_bputs(int handle, int where, int column, int attr, const char* text);
int w_putabs(int handle, int column, int row, int ch, int attr);
void noise(int cycles, int halfPeriod);

// ---- Window text output ------------------------------------------------------------------------
void WWRITE(int handle, const char* text, std::size_t length);
int w_puts(int handle, const char* text);
int w_putslf(int handle, const char* text);
int w_center(int handle, const char* text);
int w_centerlf(int handle, const char* text);
int w_printf(int handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
int w_cprintf(int handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
int w_tprintf(int handle, int position, int bracket, int attr, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int w_putc(int handle, int ch);
int w_getc(int handle);
int w_geta(int handle);
int w_puta(int handle, int attr);
int w_pos(int handle, int column, int row);
int w_home(int handle);
int w_getx(int handle);
int w_gety(int handle);
int w_color(int handle, int attr);
int w_ccolor(int handle, int attr);
int w_clear(int handle);
int w_ereol(int handle);
int w_fill(int handle, int count, int rows, int ch);
int w_deline(int handle);
int w_insline(int handle);
int w_width(int handle);
int w_height(int handle);
int w_scrollarea(int handle, int left, int top, int right, int bottom);

// ---- Opening and closing effects ---------------------------------------------------------------
void open_effect(WCB* w);
int w_disint(int handle);
void delay(int ms);

}  // namespace win
