#include "pc/keydecode.h"

#include <array>
#include <cstdlib>
#include <utility>

#include "pc/ascii.h"
#include "pc/pc.h"  // cp437_from_unicode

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

// clang-format on

constexpr uint8_t char_scan(unsigned char c) {
    return (c >= 32 && c <= 126) ? kCharScan[c - 32] : 0;
}

template <typename Key, typename Value, std::size_t N>
const Value* find_in(const std::array<std::pair<Key, Value>, N>& table, Key key) {
    for (const auto& [k, v] : table)
        if (k == key) return &v;
    return nullptr;
}

// Alt and a digit or '-' '=' have scan codes of their own; Alt-Space still types a blank.
constexpr std::array<std::pair<unsigned char, BiosKey>, 13> kAltSpecial = {{
    {'1', {0, 0x78}},
    {'2', {0, 0x79}},
    {'3', {0, 0x7A}},
    {'4', {0, 0x7B}},
    {'5', {0, 0x7C}},
    {'6', {0, 0x7D}},
    {'7', {0, 0x7E}},
    {'8', {0, 0x7F}},
    {'9', {0, 0x80}},
    {'0', {0, 0x81}},
    {'-', {0, 0x82}},
    {'=', {0, 0x83}},
    {' ', {' ', 0x39}},
}};

// The pair a PC keyboard gives for Alt and a printable key; false where it gives none.
bool alt_of(unsigned char c, BiosKey& key) {
    if (const BiosKey* k = find_in(kAltSpecial, c)) {
        key = *k;
    } else if (uint8_t scan = char_scan(c)) {
        key = {0, scan};
    } else {
        return false;
    }
    return true;
}

// Control bytes whose key is not Ctrl and the letter: the rest (1 to 26, Ctrl-J as 10
// included) are Ctrl-A to Ctrl-Z on their letter's key.
constexpr std::array<std::pair<unsigned char, BiosKey>, 9> kControlSpecial = {{
    {0, {0, 0x03}},  // Ctrl-@ gives no character on a PC
    {8, {8, kScanBackspace}},
    {127, {8, kScanBackspace}},
    {9, {9, kScanTab}},
    {13, {13, kScanEnter}},
    {28, {28, 0x2B}},
    {29, {29, 0x1B}},
    {30, {30, 0x07}},
    {31, {31, 0x0C}},
}};

BiosKey control_key(unsigned char c) {
    if (const BiosKey* k = find_in(kControlSpecial, c)) return *k;
    return {c, char_scan(static_cast<unsigned char>('a' + c - 1))};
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

// The PC's own codes for Ctrl and a cursor-block key, where it has them.
constexpr std::array<std::pair<uint8_t, uint8_t>, 6> kCtrlCursor = {{
    {kScanLeft, 0x73},
    {kScanRight, 0x74},
    {kScanEnd, 0x75},
    {kScanPgDn, 0x76},
    {kScanHome, 0x77},
    {kScanPgUp, 0x84},
}};

BiosKey cursor_key(uint8_t scan, int mods) {
    if (mods & kCtrl) {
        if (const uint8_t* s = find_in(kCtrlCursor, scan)) return {0, *s};
    }
    return {0, scan};
}

// What a final byte or a number names: a cursor-block key or a function key.
struct Named {
    uint8_t scan;  // a cursor-block key, or 0
    int fkey;      // a function key 1 to 12, or 0
};

BiosKey named_key(const Named& n, int mods) {
    return n.scan ? cursor_key(n.scan, mods) : function_key(n.fkey, mods);
}

// Final letters shared by CSI and SS3 forms: arrows, Home, End and F1 to F4.
constexpr std::array<std::pair<unsigned char, Named>, 10> kLetterKeys = {{
    {'A', {kScanUp, 0}},
    {'B', {kScanDown, 0}},
    {'C', {kScanRight, 0}},
    {'D', {kScanLeft, 0}},
    {'H', {kScanHome, 0}},
    {'F', {kScanEnd, 0}},
    {'P', {0, 1}},
    {'Q', {0, 2}},
    {'R', {0, 3}},
    {'S', {0, 4}},
}};

bool letter_key(unsigned char final, int mods, BiosKey& key) {
    const Named* n = find_in(kLetterKeys, final);
    if (!n) return false;
    key = named_key(*n, mods);
    return true;
}

// rxvt marks shifted and control cursor keys with lower-case finals.
bool rxvt_letter_key(unsigned char final, int mods, BiosKey& key) {
    if (final >= 'a' && final <= 'd') {
        return letter_key(static_cast<unsigned char>(final - 'a' + 'A'), mods, key);
    }
    return false;
}

// The numbers of "Esc [ n ~" (VT220, with rxvt's Home and End).
constexpr std::array<std::pair<int, Named>, 20> kTildeKeys = {{
    {1, {kScanHome, 0}}, {7, {kScanHome, 0}}, {2, {kScanIns, 0}},  {3, {kScanDel, 0}},
    {4, {kScanEnd, 0}},  {8, {kScanEnd, 0}},  {5, {kScanPgUp, 0}}, {6, {kScanPgDn, 0}},
    {11, {0, 1}},        {12, {0, 2}},        {13, {0, 3}},        {14, {0, 4}},
    {15, {0, 5}},        {17, {0, 6}},        {18, {0, 7}},        {19, {0, 8}},
    {20, {0, 9}},        {21, {0, 10}},       {23, {0, 11}},       {24, {0, 12}},
}};

bool tilde_key(int n, int mods, BiosKey& key) {
    const Named* k = find_in(kTildeKeys, n);
    if (!k) return false;
    key = named_key(*k, mods);
    return true;
}

// The keypad in application mode (Esc O and a final byte), Num Lock on.
constexpr std::array<std::pair<unsigned char, BiosKey>, 16> kKeypad = {{
    {'M', {13, kScanEnter}},
    {'j', {'*', 0x37}},
    {'k', {'+', 0x4E}},
    {'m', {'-', 0x4A}},
    {'n', {'.', 0x53}},
    {'o', {'/', 0x35}},
    {'p', {'0', 0x52}},
    {'q', {'1', 0x4F}},
    {'r', {'2', 0x50}},
    {'s', {'3', 0x51}},
    {'t', {'4', 0x4B}},
    {'u', {'5', 0x4C}},
    {'v', {'6', 0x4D}},
    {'w', {'7', 0x47}},
    {'x', {'8', 0x48}},
    {'y', {'9', 0x49}},
}};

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

constexpr std::size_t kMaxSequence = 32;
// The longest reply string kept; a longer one is read to its end and dropped.
constexpr std::size_t kMaxString = 4096;
// The most replies kept for a caller that does not take them.
constexpr std::size_t kMaxReplies = 64;

// Whether the byte after "Esc _", "Esc P" or "Esc ]" begins a string a terminal answers with
// rather than a key typed with Alt and then another: kitty's graphics replies begin with G,
// device control replies (XTGETTCAP, DECRQSS) with a digit or '>', operating system ones with
// the number of the setting.
bool opens_reply(unsigned char introducer, unsigned char c) {
    const bool digit = c >= '0' && c <= '9';
    switch (introducer) {
        case '_':
            return c == 'G';
        case 'P':
            return digit || c == '>' || c == '!';
        case ']':
            return digit;
        default:
            return false;
    }
}

// A complete control sequence (its parameters and final byte) that only a terminal sends:
// a private marker first, or a window report (XTWINOPS 4, 6 and 8).
bool is_reply_sequence(const std::string& seq) {
    if (seq.empty()) return false;
    const unsigned char first = static_cast<unsigned char>(seq.front());
    if (first >= '<' && first <= '?') return true;
    if (seq.back() != 't') return false;
    const std::vector<int> p = parameters(seq.substr(0, seq.size() - 1));
    return p.size() == 3 && (p[0] == 4 || p[0] == 6 || p[0] == 8);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, uint64_t now, std::vector<BiosKey>& out) {
    if (!bytes.empty()) last_byte_ms_ = now;
    for (char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        switch (state_) {
            case State::ground:
                ground(c, out);
                break;
            case State::utf8:
                utf8(c, out);
                break;
            case State::esc:
                esc(c, out);
                break;
            case State::csi:
                csi(c, out);
                break;
            case State::ss3:
                ss3(c, out);
                break;
            case State::string_start:
                string_start(c, out);
                break;
            case State::string:
                string(c, out);
                break;
            case State::string_esc:
                string_esc(c, out);
                break;
        }
    }
}

std::optional<uint64_t> KeyDecoder::deadline() const {
    if (state_ == State::ground) return std::nullopt;
    const bool in_string = state_ == State::string || state_ == State::string_esc;
    return last_byte_ms_ + (in_string ? kStringDelayMs : kEscapeDelayMs);
}

void KeyDecoder::tick(uint64_t now, std::vector<BiosKey>& out) {
    const auto due = deadline();
    if (due && now >= *due) flush(out);
}

void KeyDecoder::reset() {
    to_ground();
}

std::vector<std::string> KeyDecoder::take_replies() {
    return std::exchange(replies_, {});
}

void KeyDecoder::reply(std::string text) {
    if (replies_.size() < kMaxReplies) replies_.push_back(std::move(text));
}

void KeyDecoder::to_ground() {
    state_ = State::ground;
    seq_.clear();
    alt_ = false;
}

void KeyDecoder::flush(std::vector<BiosKey>& out) {
    if (state_ == State::esc) {
        // Esc Esc alone is two presses of Esc.
        if (alt_) out.push_back({27, kScanEsc});
        out.push_back({27, kScanEsc});
    } else if ((state_ == State::csi || state_ == State::ss3) && seq_.empty() && !alt_) {
        // Esc [ and Esc O with nothing after them were Alt-[ and Alt-O.
        out.push_back({0, char_scan(state_ == State::csi ? '[' : 'O')});
    } else if (state_ == State::string_start) {
        // Esc and the introducer with nothing after it: Alt and that key.
        BiosKey key{};
        if (alt_of(introducer_, key)) out.push_back(key);
    }
    // A reply string left unfinished is dropped.
    to_ground();
}

void KeyDecoder::ground(unsigned char c, std::vector<BiosKey>& out) {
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

void KeyDecoder::utf8(unsigned char c, std::vector<BiosKey>& out) {
    if ((c & 0xC0) != 0x80) {
        // A broken character is dropped and the byte starts afresh.
        to_ground();
        ground(c, out);
        return;
    }
    utf8_cp_ = (utf8_cp_ << 6) | (c & 0x3F);
    if (--utf8_left_ > 0) return;
    to_ground();
    // A character typed, as the code page has it; one it lacks was never typeable on a PC.
    // It carries no scan code, as with Alt and the number pad.
    if (const auto byte = cp437_from_unicode(utf8_cp_)) out.push_back({*byte, 0});
}

void KeyDecoder::esc(unsigned char c, std::vector<BiosKey>& out) {
    if (c == '_' || c == 'P' || c == ']') {
        if (alt_) out.push_back({27, kScanEsc});
        alt_ = false;
        state_ = State::string_start;
        introducer_ = c;
        seq_.clear();
        return;
    }
    if (c == '[' || c == 'O') {
        state_ = c == '[' ? State::csi : State::ss3;
        seq_.clear();
        return;
    }
    if (c == 27) {
        // A third Esc: the first of them was a key of its own.
        if (alt_) out.push_back({27, kScanEsc});
        alt_ = true;
        return;
    }
    if (alt_) out.push_back({27, kScanEsc});
    to_ground();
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
        ground(c, out);
    }
}

void KeyDecoder::csi(unsigned char c, std::vector<BiosKey>& out) {
    if (c >= 0x40 && c <= 0x7E) {
        // The Linux console sends Esc [ [ A to Esc [ [ E for F1 to F5.
        if (c == '[' && seq_.empty()) {
            seq_.push_back('[');
            return;
        }
        if (seq_ == "[") {
            if (c >= 'A' && c <= 'E') out.push_back(function_key(c - 'A' + 1, 0));
            to_ground();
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
        to_ground();
        ground(c, out);
    }
}

void KeyDecoder::ss3(unsigned char c, std::vector<BiosKey>& out) {
    if (c >= '0' && c <= '9' && seq_.size() < kMaxSequence) {
        seq_.push_back(static_cast<char>(c));
    } else if (c == ';') {
        seq_.push_back(';');
    } else if (c >= 0x40 && c <= 0x7E) {
        finish_ss3(c, out);
    } else {
        to_ground();
        ground(c, out);
    }
}

void KeyDecoder::string_start(unsigned char c, std::vector<BiosKey>& out) {
    if (opens_reply(introducer_, c)) {
        state_ = State::string;
        seq_.assign(1, static_cast<char>(introducer_));
        seq_.push_back(static_cast<char>(c));
        return;
    }
    // Alt and the introducer's key, then another key typed fast.
    to_ground();
    BiosKey key{};
    if (alt_of(introducer_, key)) out.push_back(key);
    ground(c, out);
}

void KeyDecoder::string(unsigned char c, std::vector<BiosKey>&) {
    if (c == 27) {
        state_ = State::string_esc;
        return;
    }
    if (c == 7 && introducer_ == ']') {
        // Operating system strings may end with the bell.
        if (seq_.size() <= kMaxString) reply("\x1b" + seq_ + "\a");
        to_ground();
        return;
    }
    if (seq_.size() <= kMaxString) seq_.push_back(static_cast<char>(c));
}

void KeyDecoder::string_esc(unsigned char c, std::vector<BiosKey>& out) {
    if (c == '\\') {
        if (seq_.size() <= kMaxString) reply("\x1b" + seq_ + "\x1b\\");
        to_ground();
        return;
    }
    // The string broke off: what came so far is dropped, and the Esc begins afresh.
    to_ground();
    state_ = State::esc;
    esc(c, out);
}

void KeyDecoder::finish_csi(std::vector<BiosKey>& out) {
    const unsigned char final = static_cast<unsigned char>(seq_.back());
    const std::string params = seq_.substr(0, seq_.size() - 1);
    const bool overlong = seq_.front() == '!';
    const std::string whole = seq_;
    to_ground();
    if (overlong) return;
    if (is_reply_sequence(whole)) {
        reply("\x1b[" + whole);
        return;
    }

    // Intermediates and other markers (mouse reports) are not keys.
    if (params.find_first_not_of("0123456789;:") != std::string::npos) return;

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
    }
    // Anything else (the keypad's centre key, focus reports) is no PC key.
}

void KeyDecoder::finish_ss3(unsigned char final, std::vector<BiosKey>& out) {
    const std::vector<int> p = parameters(seq_);
    const int mods = modifiers(p.back());
    to_ground();

    BiosKey key{};
    if (letter_key(final, mods, key) || rxvt_letter_key(final, kCtrl, key)) {
        out.push_back(key);
    } else if (const BiosKey* k = find_in(kKeypad, final)) {
        out.push_back(*k);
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
        if (p.mods == kCtrl && ascii::is_letter(c)) {
            const auto lower = static_cast<unsigned char>(ascii::lower(c));
            return BiosKey{static_cast<uint8_t>(lower - 'a' + 1), char_scan(lower)};
        }
        BiosKey key{};
        if (p.mods == kAlt && alt_of(c, key)) return key;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace pc
