// The shell's look: the places, frames and colours of its windows, the menu's set, and the one
// way its windows are titled. Every screen takes them from here.
#pragma once

#include <cstdint>

#include "pc/pc.h"
#include "ui/menu.h"
#include "win/win.h"

namespace app {

// The arguments of w_def after the handle, by name.
struct WindowLook {
    int left;
    int top;
    int right;
    int bottom;
    std::uint8_t textAttr;
    std::uint8_t borderAttr;
    std::uint8_t border;  // frame type and shadow bits
    int effect;
};

inline int define_window(int handle, const WindowLook& w) {
    return win::w_def(handle, w.left, w.top, w.right, w.bottom, w.textAttr, w.borderAttr, w.border,
                      w.effect);
}

// Every title sits in the middle of the top frame, set into it by double-line tees.
constexpr std::uint8_t kTitleAttr = win::text_attr(win::kLightCyan, win::kBlack);
inline int title_window(int handle, const char* text) {
    return win::w_title(handle, text, win::kTitleTopCentre, win::kBracketDoubleTee, kTitleAttr);
}

// The whole screen, in a double frame.
constexpr WindowLook kBackdropLook{.left = 0,
                                   .top = 0,
                                   .right = 79,
                                   .bottom = 24,
                                   .textAttr = win::text_attr(win::kBlue, win::kBlue),
                                   .borderAttr = win::text_attr(win::kWhite, win::kBlue),
                                   .border = win::kFrameDouble,
                                   .effect = win::kOpenPlain};

// The main menu: its corner, colours, see-through shadow, and the keys it answers.
constexpr int kMenuLeft = 28;
constexpr int kMenuTop = 9;
constexpr ui::MenuColours kMenuColours{.normal = win::text_attr(win::kWhite, win::kBlue),
                                       .border = win::text_attr(win::kLightCyan, win::kBlue),
                                       .bar = win::text_attr(win::kWhite, win::kBlack),
                                       .hot = win::text_attr(win::kYellow, win::kBlue),
                                       .grey = win::text_attr(win::kDarkGrey, win::kBlue)};
constexpr int kMenuBorder = win::kFrameSingle | win::kShadow | win::kSeeThrough;
constexpr int kMenuMode = ui::M_HOTCOLOR | ui::M_BEEP | ui::M_HOTEXIT;

// The table, its cover, the forms' backdrop panel and the aspect grid fill the backdrop's
// inside but for a column on each side.
constexpr WindowLook panel_look(std::uint8_t textAttr, std::uint8_t borderAttr,
                                std::uint8_t border) {
    return {.left = 2,
            .top = 1,
            .right = 77,
            .bottom = 23,
            .textAttr = textAttr,
            .borderAttr = borderAttr,
            .border = border,
            .effect = win::kOpenPlain};
}
constexpr std::uint8_t kCoverAttr = win::text_attr(win::kBlue, win::kBlue);
constexpr WindowLook kCoverLook = panel_look(kCoverAttr, kCoverAttr, win::kFrameNone);
constexpr WindowLook kTableLook =
    panel_look(win::text_attr(win::kYellow, win::kBlack),
               win::text_attr(win::kLightBlue, win::kBlack), win::kFrameNone);

// The entry forms: a black window in a double frame, and the colours of their fields.
constexpr std::uint8_t kFormAttr = win::text_attr(win::kBlack, win::kBlack);
constexpr WindowLook form_look(int left, int top, int right, int bottom) {
    return {.left = left,
            .top = top,
            .right = right,
            .bottom = bottom,
            .textAttr = kFormAttr,
            .borderAttr = kFormAttr,
            .border = win::kFrameDouble,
            .effect = win::kOpenPlain};
}
constexpr const char* kFormTitle = " Press ESC when done ";
constexpr std::uint8_t kPromptAttr = win::text_attr(win::kYellow, win::kBlack);
constexpr std::uint8_t kResponseAttr = win::text_attr(win::kWhite, win::kBlack);
constexpr std::uint8_t kCurrentResponseAttr = win::text_attr(win::kBlack, win::kWhite);
// Text of a form that is not a field.
constexpr std::uint8_t kFormNoteAttr = win::text_attr(win::kLightCyan, win::kBlack);

// On the monochrome adapter (a terminal of two colours) the window library's colour map
// stands in for the colours: its monochrome translation, with the menu's bar in reverse video
// and its hot letters bold, so that neither is lost.
inline void use_monochrome_map() {
    if (win::videoseg() != pc::kMonoSeg) return;
    win::w_mapcolor(kMenuColours.bar, win::text_attr(win::kBlack, win::kLightGrey));
    win::w_mapcolor(kMenuColours.hot, win::text_attr(win::kWhite, win::kBlack));
    win::w_mapping(1);
}

}  // namespace app
