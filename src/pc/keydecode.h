// Turns the bytes a terminal sends into the (character, scan code) pairs a PC keyboard gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

struct BiosKey {
    uint8_t ch;
    uint8_t scan;
};

inline bool operator==(const BiosKey& a, const BiosKey& b) {
    return a.ch == b.ch && a.scan == b.scan;
}

// The decoder owns the Esc timing: a lone Esc, or the start of a sequence that never ends,
// waits kEscapeDelayMs from the last byte that arrived, then counts as typed.
//
// The terminal's replies to questions come in on the same input as the keys, at any moment:
// they are told apart here and kept whole, never decoded as keys. Replies are the control
// sequences with a private marker ("Esc [ ? 62 c", "Esc [ > 1 ; 2 c"), the window reports
// ("Esc [ 4 ; 500 ; 800 t") and the strings a terminal answers in (kitty's "Esc _ G ... Esc \",
// device control and operating system strings).
class KeyDecoder {
  public:
    static constexpr uint64_t kEscapeDelayMs = 40;
    // A reply string that has begun waits this long for its end before it is dropped: no
    // key is typed in that form, so no one waits for it.
    static constexpr uint64_t kStringDelayMs = 1000;

    // Decodes the bytes that arrived at `now` (milliseconds on any steady clock) into out; an
    // incomplete escape sequence is held back.
    void feed(std::string_view bytes, uint64_t now, std::vector<BiosKey>& out);
    // At `now`: a sequence held back for the escape delay is finished (a pending lone Esc
    // becomes (27, 0x01); any other incomplete sequence is dropped).
    void tick(uint64_t now, std::vector<BiosKey>& out);
    // When tick() will have something to do; empty while nothing is held back.
    std::optional<uint64_t> deadline() const;
    // Forgets anything half read.
    void reset();
    // The replies completed since the last call, each whole as it came, oldest first.
    std::vector<std::string> take_replies();

  private:
    enum class State : uint8_t { ground, utf8, esc, csi, ss3, string_start, string, string_esc };
    // One function for each state, given the next byte.
    void ground(unsigned char c, std::vector<BiosKey>& out);
    void utf8(unsigned char c, std::vector<BiosKey>& out);
    void esc(unsigned char c, std::vector<BiosKey>& out);
    void csi(unsigned char c, std::vector<BiosKey>& out);
    void ss3(unsigned char c, std::vector<BiosKey>& out);
    void string_start(unsigned char c, std::vector<BiosKey>& out);
    void string(unsigned char c, std::vector<BiosKey>& out);
    void string_esc(unsigned char c, std::vector<BiosKey>& out);
    void reply(std::string text);
    void finish_csi(std::vector<BiosKey>& out);
    void finish_ss3(unsigned char final, std::vector<BiosKey>& out);
    void flush(std::vector<BiosKey>& out);
    void to_ground();

    State state_ = State::ground;
    std::string seq_;       // parameter and intermediate bytes of the current sequence
    bool alt_ = false;      // Esc prefix seen before this sequence
    int utf8_left_ = 0;     // continuation bytes still expected
    uint32_t utf8_cp_ = 0;  // code point being assembled
    uint64_t last_byte_ms_ = 0;
    unsigned char introducer_ = 0;  // the byte after Esc that opened a string: '_', 'P' or ']'
    std::vector<std::string> replies_;
};

// "Up", "F1", "Ctrl-Q", "Alt-X", "Shift-Tab", "a", " " ... to the pair the key gives.
std::optional<BiosKey> key_by_name(std::string_view name);

}  // namespace pc
