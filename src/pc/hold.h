// Inside the terminal backend: the signals, and the terminal held as it was found.
//
// The terminal is held in one of two ways: by curses for the text screen, or for pictures (the
// graphic screens and the start-up questions to the terminal). Signals that end the program,
// and Ctrl-Z, give it back from either; a flag the handlers read is raised before the terminal
// is first changed and lowered only once it is back as it was. A crash writes a restore
// sequence kept ready beforehand, with no allocation and no curses.
#pragma once

#include <unistd.h>

#include <csignal>
#include <cstdint>

namespace pc::detail {

// Set by the handlers, read and cleared by the main flow at its next pause.
extern volatile sig_atomic_t g_signal;  // a signal to act on
extern volatile sig_atomic_t g_cont;    // continued after a stop we did not ask for
extern volatile sig_atomic_t g_winch;   // the terminal changed size

constexpr int kTty = STDIN_FILENO;  // the terminal whose modes we change

// Once: the handlers for the signals that end or stop the program, continue, resize, exit and
// std::terminate (which call shutdown_at_exit).
void install_signal_handlers(void (*shutdown_at_exit)());
// The handlers for crashes, once curses has the terminal.
void install_fatal_handlers();

// Ctrl-Z acted on: stops the program here with the terminal given back; returns after fg.
void stop_here();
// Ends the program the way sig does (its default action, else the shell's status for it).
[[noreturn]] void end_by(int sig);

// Before the terminal is changed: its modes as found, what gives the screen back, the flag.
void begin_hold(const char* restore);
// The terminal is back as it was found.
void end_hold();
// What gives the screen back, replaced or added to.
void set_restore(const char* seq);
void append_restore(const char* seq);
// The modes as found (nothing before the first hold).
void restore_modes();
// Keys come one by one, unechoed; the terminal's interrupt, quit and suspend keys keep working.
void picture_modes();

// Waits for the terminal or a signal, at most timeout_ms (negative: no limit); true when the
// terminal has something to read.
bool wait_readable(int timeout_ms);

uint64_t monotonic_ms();

}  // namespace pc::detail
