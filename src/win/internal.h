// Helpers shared by the window manager's own source files; not for callers of the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/win.h"

namespace win::detail {

void* alloc_block(std::size_t bytes);
void free_block(void* block);

// A window is linked into the open list while it has a save buffer (from the start of opening
// to the end of closing); the screen record is always linked to itself.
inline bool linked(const WCB* w) {
    return w->openUp != nullptr;
}
void link_open(WCB* w);
void unlink_open(WCB* w);
void link_def_front(WCB* w);
void unlink_def(WCB* w);

inline int outer_width(const WCB* w) {
    return w->outerRight - w->outerLeft + 1;
}
inline int outer_height(const WCB* w) {
    return w->outerBottom - w->outerTop + 1;
}
inline int text_width(const WCB* w) {
    return w->textRight - w->textLeft + 1;
}
inline int text_height(const WCB* w) {
    return w->textBottom - w->textTop + 1;
}
inline int shadow_of(const WCB* w) {
    return (w->border & kShadow) ? 1 : 0;
}

// The saved cell under (col, row) relative to the outer top-left corner.
inline uint8_t* saved_at(WCB* w, int col, int row) {
    return w->saveBuf + row * w->rowBytes + 2 * col;
}
inline uint16_t pack(uint8_t ch, uint8_t attr) {
    return static_cast<uint16_t>(ch | attr << 8);
}
inline uint8_t cell_ch(uint16_t cell) {
    return static_cast<uint8_t>(cell & 0xFF);
}
inline uint8_t cell_attr(uint16_t cell) {
    return static_cast<uint8_t>(cell >> 8);
}

// Blanks of the window's text attribute from column `from` to the text area's right edge.
void blank_row(WCB* w, int row, int from);
// Rows first..last of the text area move by one row, up (kDirUp: the row below comes into
// each, and `last` is blanked) or down (kDirDown: the row above, and `first` is blanked):
// scrolling, deleting and inserting a line.
void shift_rows(WCB* w, int first, int last, int direction);

// A looked-up window that is open, or null.
WCB* open_wcb(int handle);

}  // namespace win::detail
