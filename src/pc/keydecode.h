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

class KeyDecoder {
  public:
    // Decodes as much as the bytes allow; an incomplete escape sequence is held back.
    void feed(const unsigned char* bytes, std::size_t n, std::vector<BiosKey>& out);
    // No byte for the escape delay: a pending lone Esc becomes (27, 0x01); any other
    // incomplete sequence is dropped.
    void timeout(std::vector<BiosKey>& out);
    // An incomplete sequence waits for more bytes or timeout().
    bool pending() const;

  private:
    void byte(unsigned char c, std::vector<BiosKey>& out);
    void finish_csi(std::vector<BiosKey>& out);
    void finish_ss3(unsigned char final, std::vector<BiosKey>& out);
    void plain(unsigned char c, std::vector<BiosKey>& out);

    enum class State : uint8_t { ground, esc, csi, ss3, utf8 };
    State state_ = State::ground;
    std::string seq_;       // parameter and intermediate bytes of the current sequence
    bool alt_ = false;      // Esc prefix seen before this sequence
    int utf8_left_ = 0;     // continuation bytes still expected
    uint32_t utf8_cp_ = 0;  // code point being assembled
};

// "Up", "F1", "Ctrl-Q", "Alt-X", "Shift-Tab", "a", " " ... to the pair the key gives.
std::optional<BiosKey> key_by_name(std::string_view name);

}  // namespace pc
