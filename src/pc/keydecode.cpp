#include "pc/keydecode.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace pc {

namespace {

// PC keyboard scan codes of the keys that are not characters.
constexpr uint8_t kScanEsc = 0x01;
constexpr uint8_t kScanBackspace = 0x0E;
constexpr uint8_t kScanTab = 0x0F;
constexpr uint8_t kScanEnter = 0x1C;
constexpr uint8_t kScanF1 = 0x3B;
constexpr uint8_t kScanHome = 0x47;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanPgUp = 0x49;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanRight = 0x4D;
constexpr uint8_t kScanEnd = 0x4F;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanPgDn = 0x51;
constexpr uint8_t kScanIns = 0x52;
constexpr uint8_t kScanDel = 0x53;
constexpr uint8_t kScanShiftF1 = 0x54;
constexpr uint8_t kScanCtrlF1 = 0x5E;
constexpr uint8_t kScanAltF1 = 0x68;
constexpr uint8_t kScanF11 = 0x85;
constexpr uint8_t kScanF12 = 0x86;

// Scan code of the key that types each printable ASCII character (32 to 126), shifted or not.
// clang-format off
constexpr std::array<uint8_t, 95> kCharScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //   ! " # $ % & '
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ( ) * + , - . /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 0 1 2 3 4 5 6 7
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 8 9 : ; < = > ?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ A B C D E F G
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // H I J K L M N O
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // P Q R S T U V W
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // X Y Z [ \ ] ^ _
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // ` a b c d e f g
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // h i j k l m n o
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // p q r s t u v w
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // x y z { | } ~
};

// Code page 437 positions 128 to 255 as Unicode code points, for the letters and signs a
// UTF-8 terminal may send; 0 marks a position no typed character should reach.
constexpr std::array<uint16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

uint8_t char_scan(unsigned char c) {
    return (c >= 32 && c <= 126) ? kCharScan[c - 32] : 0;
}

bool is_letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The pair a PC keyboard gives for Alt and a printable key; false where it gives none.
bool alt_of(unsigned char c, BiosKey& key) {
    if (c >= '1' && c <= '9') {
        key = {0, static_cast<uint8_t>(0x78 + (c - '1'))};
    } else if (c == '0') {
        key = {0, 0x81};
    } else if (c == '-') {
        key = {0, 0x82};
    } else if (c == '=') {
        key = {0, 0x83};
    } else if (c == ' ') {
        key = {' ', 0x39};
    } else if (uint8_t scan = char_scan(c)) {
        key = {0, scan};
    } else {
        return false;
    }
    return true;
}

// The pair of a control byte (0 to 31, 127) typed on its own.
BiosKey control_key(unsigned char c) {
    switch (c) {
        case 0:
            return {0, 0x03};  // Ctrl-@ gives no character on a PC
        case 8:
        case 127:
            return {8, kScanBackspace};
        case 9:
            return {9, kScanTab};
        case 10:
        case 13:
            return {13, kScanEnter};
        case 28:
            return {28, 0x2B};
        case 29:
            return {29, 0x1B};
        case 30:
            return {30, 0x07};
        case 31:
            return {31, 0x0C};
        default:
            return {c, char_scan(static_cast<unsigned char>('a' + c - 1))};
    }
}

// Modifier parameter of xterm sequences: 1 + (1 shift, 2 alt, 4 ctrl).
enum Mod { kShift = 1, kAlt = 2, kCtrl = 4 };

int modifiers(int param) {
    return param >= 2 ? (param - 1) & 7 : 0;
}

// A function key 1 to 12 with modifiers.
BiosKey function_key(int n, int mods) {
    if (n >= 11) {
        return {0, static_cast<uint8_t>(n == 11 ? kScanF11 : kScanF12)};
    }
    uint8_t base = kScanF1;
    if (mods & kAlt) {
        base = kScanAltF1;
    } else if (mods & kCtrl) {
        base = kScanCtrlF1;
    } else if (mods & kShift) {
        base = kScanShiftF1;
    }
    return {0, static_cast<uint8_t>(base + n - 1)};
}

// A cursor-block key with modifiers: Ctrl gives the PC's own codes where it has them.
BiosKey cursor_key(uint8_t scan, int mods) {
    if (mods & kCtrl) {
        switch (scan) {
            case kScanLeft:
                return {0, 0x73};
            case kScanRight:
                return {0, 0x74};
            case kScanEnd:
                return {0, 0x75};
            case kScanPgDn:
                return {0, 0x76};
            case kScanHome:
                return {0, 0x77};
            case kScanPgUp:
                return {0, 0x84};
            default:
                break;
        }
    }
    return {0, scan};
}

// Final letters shared by CSI and SS3 forms: arrows, Home, End and F1 to F4.
bool letter_key(unsigned char final, int mods, BiosKey& key) {
    switch (final) {
        case 'A':
            key = cursor_key(kScanUp, mods);
            return true;
        case 'B':
            key = cursor_key(kScanDown, mods);
            return true;
        case 'C':
            key = cursor_key(kScanRight, mods);
            return true;
        case 'D':
            key = cursor_key(kScanLeft, mods);
            return true;
        case 'H':
            key = cursor_key(kScanHome, mods);
            return true;
        case 'F':
            key = cursor_key(kScanEnd, mods);
            return true;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            key = function_key(final - 'P' + 1, mods);
            return true;
        default:
            return false;
    }
}

// rxvt marks shifted and control cursor keys with lower-case finals.
bool rxvt_letter_key(unsigned char final, int mods, BiosKey& key) {
    if (final >= 'a' && final <= 'd') {
        return letter_key(static_cast<unsigned char>(final - 'a' + 'A'), mods, key);
    }
    return false;
}

// Numeric parameters separated by ';' (a ':' sub-parameter ends at the next ';').
std::vector<int> parameters(const std::string& s) {
    std::vector<int> out;
    int value = -1;
    bool sub = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            if (!sub) value = (value < 0 ? 0 : value) * 10 + (c - '0');
            if (value > 9999) value = 9999;
        } else if (c == ';') {
            out.push_back(value);
            value = -1;
            sub = false;
        } else if (c == ':') {
            sub = true;
        }
    }
    out.push_back(value);
    return out;
}

bool tilde_key(int n, int mods, BiosKey& key) {
    switch (n) {
        case 1:
        case 7:
            key = cursor_key(kScanHome, mods);
            return true;
        case 2:
            key = cursor_key(kScanIns, mods);
            return true;
        case 3:
            key = cursor_key(kScanDel, mods);
            return true;
        case 4:
        case 8:
            key = cursor_key(kScanEnd, mods);
            return true;
        case 5:
            key = cursor_key(kScanPgUp, mods);
            return true;
        case 6:
            key = cursor_key(kScanPgDn, mods);
            return true;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            key = function_key(n - 10, mods);
            return true;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            key = function_key(n - 11, mods);
            return true;
        case 23:
        case 24:
            key = function_key(n - 12, mods);
            return true;
        default:
            return false;
    }
}

constexpr std::size_t kMaxSequence = 32;

}  // namespace

void KeyDecoder::feed(const unsigned char* bytes, std::size_t n, std::vector<BiosKey>& out) {
    for (std::size_t i = 0; i < n; ++i) byte(bytes[i], out);
}

bool KeyDecoder::pending() const {
    return state_ != State::ground;
}

void KeyDecoder::timeout(std::vector<BiosKey>& out) {
    switch (state_) {
        case State::esc:
            // Esc Esc alone is two presses of Esc.
            if (alt_) out.push_back({27, kScanEsc});
            out.push_back({27, kScanEsc});
            break;
        case State::csi:
        case State::ss3:
            // Esc [ and Esc O with nothing after them were Alt-[ and Alt-O.
            if (seq_.empty() && !alt_) {
                out.push_back({0, char_scan(state_ == State::csi ? '[' : 'O')});
            }
            break;
        default:
            break;
    }
    state_ = State::ground;
    seq_.clear();
    alt_ = false;
}

void KeyDecoder::plain(unsigned char c, std::vector<BiosKey>& out) {
    if (c == 27) {
        state_ = State::esc;
        alt_ = false;
    } else if (c < 32 || c == 127) {
        out.push_back(control_key(c));
    } else if (c < 127) {
        out.push_back({c, char_scan(c)});
    } else if ((c & 0xE0) == 0xC0) {
        state_ = State::utf8;
        utf8_left_ = 1;
        utf8_cp_ = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        state_ = State::utf8;
        utf8_left_ = 2;
        utf8_cp_ = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        state_ = State::utf8;
        utf8_left_ = 3;
        utf8_cp_ = c & 0x07;
    }
    // A stray continuation byte or an invalid lead byte is dropped.
}

void KeyDecoder::byte(unsigned char c, std::vector<BiosKey>& out) {
    switch (state_) {
        case State::ground:
            plain(c, out);
            return;

        case State::utf8:
            if ((c & 0xC0) != 0x80) {
                // A broken character is dropped and the byte starts afresh.
                state_ = State::ground;
                plain(c, out);
                return;
            }
            utf8_cp_ = (utf8_cp_ << 6) | (c & 0x3F);
            if (--utf8_left_ == 0) {
                state_ = State::ground;
                for (std::size_t i = 0; i < kCp437High.size(); ++i) {
                    if (kCp437High[i] == utf8_cp_) {
                        out.push_back({static_cast<uint8_t>(128 + i), 0});
                        break;
                    }
                }
            }
            return;

        case State::esc:
            if (c == '[') {
                state_ = State::csi;
                seq_.clear();
            } else if (c == 'O') {
                state_ = State::ss3;
                seq_.clear();
            } else if (c == 27) {
                if (alt_) {
                    // A third Esc: the first of them was a key of its own.
                    out.push_back({27, kScanEsc});
                }
                alt_ = true;
            } else {
                if (alt_) out.push_back({27, kScanEsc});
                state_ = State::ground;
                alt_ = false;
                BiosKey key{};
                if (c == 13 || c == 10) {
                    out.push_back({0, kScanEnter});
                } else if (c == 127 || c == 8) {
                    out.push_back({0, kScanBackspace});
                } else if (c > 32 && c < 127 && alt_of(c, key)) {
                    out.push_back(key);
                } else {
                    // Esc then another key typed fast: both count.
                    out.push_back({27, kScanEsc});
                    plain(c, out);
                }
            }
            return;

        case State::csi:
            if (c >= 0x40 && c <= 0x7E) {
                // The Linux console sends Esc [ [ A to Esc [ [ E for F1 to F5.
                if (c == '[' && seq_.empty()) {
                    seq_.push_back('[');
                    return;
                }
                if (seq_ == "[") {
                    if (c >= 'A' && c <= 'E') out.push_back(function_key(c - 'A' + 1, 0));
                    state_ = State::ground;
                    seq_.clear();
                    alt_ = false;
                    return;
                }
                seq_.push_back(static_cast<char>(c));
                finish_csi(out);
            } else if (c == '$' && !seq_.empty() &&
                       seq_.find_first_not_of("0123456789") == std::string::npos) {
                // rxvt ends shifted keys with '$', an intermediate byte elsewhere.
                seq_.push_back('$');
                finish_csi(out);
            } else if (c >= 0x20 && c <= 0x3F) {
                if (seq_.size() < kMaxSequence) {
                    seq_.push_back(static_cast<char>(c));
                } else {
                    seq_[0] = '!';  // too long: swallowed up to its final byte, then dropped
                }
            } else {
                // A control byte breaks the sequence off; what came so far is dropped.
                state_ = State::ground;
                seq_.clear();
                alt_ = false;
                plain(c, out);
            }
            return;

        case State::ss3:
            if (c >= '0' && c <= '9' && seq_.size() < kMaxSequence) {
                seq_.push_back(static_cast<char>(c));
            } else if (c == ';') {
                seq_.push_back(';');
            } else if (c >= 0x40 && c <= 0x7E) {
                finish_ss3(c, out);
            } else {
                state_ = State::ground;
                seq_.clear();
                alt_ = false;
                plain(c, out);
            }
            return;
    }
}

void KeyDecoder::finish_csi(std::vector<BiosKey>& out) {
    const unsigned char final = static_cast<unsigned char>(seq_.back());
    const std::string params = seq_.substr(0, seq_.size() - 1);
    state_ = State::ground;
    alt_ = false;
    seq_.clear();

    // Private markers (mouse reports, replies to queries) and intermediates are not keys.
    bool plain_params = true;
    for (char c : params) {
        if (!((c >= '0' && c <= '9') || c == ';' || c == ':')) plain_params = false;
    }
    if (!plain_params) return;

    std::vector<int> p = parameters(params);
    const int mods = p.size() >= 2 ? modifiers(p[1]) : 0;
    BiosKey key{};
    if (final == '~' || final == '^' || final == '$' || final == '@') {
        int m = mods;
        if (final == '^') m |= kCtrl;
        if (final == '$') m |= kShift;
        if (final == '@') m |= kCtrl | kShift;
        if (tilde_key(p[0], m, key)) out.push_back(key);
    } else if (final == 'Z') {
        out.push_back({0, kScanTab});
    } else if (letter_key(final, mods, key) || rxvt_letter_key(final, kShift, key)) {
        out.push_back(key);
    } else if (final == 'G' || final == 'E') {
        // The keypad's centre key: nothing on a PC without Num Lock.
    }
}

void KeyDecoder::finish_ss3(unsigned char final, std::vector<BiosKey>& out) {
    std::vector<int> p = parameters(seq_);
    int mods = modifiers(p.back());
    state_ = State::ground;
    alt_ = false;
    seq_.clear();

    BiosKey key{};
    if (letter_key(final, mods, key) || rxvt_letter_key(final, kCtrl, key)) {
        out.push_back(key);
        return;
    }
    // The keypad in application mode.
    switch (final) {
        case 'M':
            out.push_back({13, kScanEnter});
            return;
        case 'j':
            out.push_back({'*', 0x37});
            return;
        case 'k':
            out.push_back({'+', 0x4E});
            return;
        case 'm':
            out.push_back({'-', 0x4A});
            return;
        case 'n':
            out.push_back({'.', 0x53});
            return;
        case 'o':
            out.push_back({'/', 0x35});
            return;
        default:
            break;
    }
    if (final >= 'p' && final <= 'y') {
        // clang-format off
        static constexpr uint8_t kPadScan[] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                               0x4C, 0x4D, 0x47, 0x48, 0x49};
        // clang-format on
        out.push_back({static_cast<uint8_t>('0' + (final - 'p')), kPadScan[final - 'p']});
    }
}

std::optional<BiosKey> key_by_name(std::string_view name) {
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (c >= 32 && c <= 126) return BiosKey{c, char_scan(c)};
        return std::nullopt;
    }
    struct Named {
        std::string_view name;
        BiosKey key;
    };
    // clang-format off
    static constexpr Named kNames[] = {
        {"Up", {0, kScanUp}},         {"Down", {0, kScanDown}},
        {"Left", {0, kScanLeft}},     {"Right", {0, kScanRight}},
        {"Home", {0, kScanHome}},     {"End", {0, kScanEnd}},
        {"PgUp", {0, kScanPgUp}},     {"PgDn", {0, kScanPgDn}},
        {"Ins", {0, kScanIns}},       {"Del", {0, kScanDel}},
        {"Enter", {13, kScanEnter}},  {"Esc", {27, kScanEsc}},
        {"Tab", {9, kScanTab}},       {"Shift-Tab", {0, kScanTab}},
        {"Backspace", {8, kScanBackspace}}, {"Space", {' ', 0x39}},
        {"F11", {0, kScanF11}},       {"F12", {0, kScanF12}},
        {"Ctrl-Left", {0, 0x73}},     {"Ctrl-Right", {0, 0x74}},
        {"Ctrl-Home", {0, 0x77}},     {"Ctrl-End", {0, 0x75}},
        {"Ctrl-PgUp", {0, 0x84}},     {"Ctrl-PgDn", {0, 0x76}},
    };
    // clang-format on
    for (const Named& n : kNames) {
        if (n.name == name) return n.key;
    }

    auto function_number = [](std::string_view s) -> int {
        if (s.size() < 2 || s.size() > 3 || s[0] != 'F') return 0;
        int n = 0;
        for (char c : s.substr(1)) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
        }
        return (n >= 1 && n <= 10) ? n : 0;
    };
    if (int n = function_number(name)) return function_key(n, 0);

    struct Prefix {
        std::string_view text;
        int mods;
    };
    static constexpr Prefix kPrefixes[] = {{"Ctrl-", kCtrl}, {"Alt-", kAlt}, {"Shift-", kShift}};
    for (const Prefix& p : kPrefixes) {
        if (name.substr(0, p.text.size()) != p.text) continue;
        std::string_view rest = name.substr(p.text.size());
        if (int n = function_number(rest)) return function_key(n, p.mods);
        if (rest.size() != 1) return std::nullopt;
        const unsigned char c = static_cast<unsigned char>(rest[0]);
        if (p.mods == kCtrl && is_letter(c)) {
            const unsigned char lower = static_cast<unsigned char>(std::tolower(c));
            return BiosKey{static_cast<uint8_t>(lower - 'a' + 1), char_scan(lower)};
        }
        BiosKey key{};
        if (p.mods == kAlt && alt_of(c, key)) return key;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace pc
