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
class KeyDecoder {
  public:
    static constexpr uint64_t kEscapeDelayMs = 40;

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

  private:
    enum class State : uint8_t { ground, utf8, esc, csi, ss3 };
    // One function for each state, given the next byte.
    void ground(unsigned char c, std::vector<BiosKey>& out);
    void utf8(unsigned char c, std::vector<BiosKey>& out);
    void esc(unsigned char c, std::vector<BiosKey>& out);
    void csi(unsigned char c, std::vector<BiosKey>& out);
    void ss3(unsigned char c, std::vector<BiosKey>& out);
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
};

// "Up", "F1", "Ctrl-Q", "Alt-X", "Shift-Tab", "a", " " ... to the pair the key gives.
std::optional<BiosKey> key_by_name(std::string_view name);

}  // namespace pc
