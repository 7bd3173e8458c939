// Inside the platform layer: the machine state both backends share and the seam between the
// BIOS/DOS layer and whatever shows the screen and gives the keys.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "pc/pc.h"

namespace pc::detail {

struct Machine {
    std::array<uint8_t, kScreenBytes> screen{};
    std::array<uint8_t, 256> bda{};
    uint8_t typematic_delay = 0;
    uint8_t typematic_rate = 0;
    std::deque<BiosKey> keys;

    // Set by anything that uses the text screen; until then the terminal is left alone, so a
    // graphics screen that runs first never sees curses.
    bool text_used = false;
    // Empty key_waiting() polls in a row, with nothing else done in between.
    unsigned empty_polls = 0;
    unsigned poll_limit = 10000;

    bool any_bell = false;
    uint64_t last_bell_ms = 0;
    unsigned beeps = 0;
    unsigned beep_requests = 0;
    unsigned presents = 0;
    std::string console;  // headless: all DOS output
};

Machine& machine();
void reset_machine();

class Backend {
  public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    virtual uint64_t now_ms() = 0;
    virtual void present() = 0;
    virtual void sleep_until(uint64_t deadline_ms) = 0;
    // Waits for input at most timeout_ms (negative: no limit), putting decoded keys into the
    // machine's queue.
    virtual void wait_input(int timeout_ms) = 0;
    virtual void bell() = 0;
    virtual void console_write(const std::string& bytes) = 0;
    virtual void release(void (*redraw)()) = 0;
    virtual void reacquire() = 0;
    // The next key typed on a picture screen (read_picture_key).
    virtual BiosKey picture_key() = 0;
    virtual TerminalReport report() = 0;
    virtual void shutdown() = 0;
};

std::unique_ptr<Backend> make_terminal_backend();
// The backend in use, and the change to another (the one in use shuts down first).
Backend& backend();
void set_backend(std::unique_ptr<Backend> b);

// What terminal_report() asks a terminal of type term, and what one of its replies (whole, as
// the key decoder keeps them) adds to the report.
std::string terminal_queries(const char* term);
void read_reply(std::string_view reply, TerminalReport& r);

// Whether the terminfo database knows the terminal type, and its number of colours (-1 for
// none); the entry is let go again.
bool terminfo_colours(const char* term, int* colours);

}  // namespace pc::detail
