// The signals and the terminal hold (see hold.h).
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "pc/hold.h"
#include "pc/pc.h"

namespace pc {

void write_terminal(const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // the terminal went away; nothing sensible is left to do with the bytes
        }
        p += n;
        left -= std::size_t(n);
    }
}

namespace detail {

volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_cont = 0;
volatile sig_atomic_t g_winch = 0;

namespace {

volatile sig_atomic_t g_held = 0;  // the terminal is not as we found it
int g_pipe[2] = {-1, -1};          // wakes poll() when a signal arrives
struct termios g_orig_modes;       // the terminal's modes as we found them
volatile sig_atomic_t g_have_orig = 0;
char g_restore_seq[256];
size_t g_restore_len = 0;
void (*g_shutdown)() = nullptr;

void wake() {
    if (g_pipe[1] >= 0) {
        const char c = 'x';
        [[maybe_unused]] ssize_t n = write(g_pipe[1], &c, 1);
    }
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

void on_signal(int sig) {
    if (!g_held) {
        // Nothing of ours to undo: the signal's own action, at once.
        // (A stop takes effect when the handler returns; SIGCONT puts the handler back.)
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    // Acted on in the main flow at its next pause; an end outranks a stop.
    if (g_signal == 0 || sig != SIGTSTP) g_signal = sig;
    wake();
}

void on_cont(int) {
    install(SIGTSTP, on_signal, 0);
    g_cont = 1;
    wake();
}

void on_winch(int) {
    g_winch = 1;
    wake();
}

void emergency_restore() {
    if (!g_held) return;
    g_held = 0;
    if (g_restore_len > 0) {
        [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, g_restore_seq, g_restore_len);
    }
    if (g_have_orig) tcsetattr(kTty, TCSANOW, &g_orig_modes);
}

void on_fatal_signal(int sig) {
    emergency_restore();
    signal(sig, SIG_DFL);
    raise(sig);
}

// The signals that end the program.
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

void unblock(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void at_exit_restore() {
    if (g_shutdown) g_shutdown();
}

void on_terminate() {
    at_exit_restore();
    std::abort();
}

}  // namespace

void install_signal_handlers(void (*shutdown_at_exit)()) {
    static bool once = false;
    g_shutdown = shutdown_at_exit;
    if (once) return;
    once = true;
    if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_pipe[0] = g_pipe[1] = -1;
    for (int sig : kEndSignals) install(sig, on_signal, 0);
    install(SIGTSTP, on_signal, 0);
    install(SIGCONT, on_cont, SA_RESTART);
    install(SIGWINCH, on_winch, SA_RESTART);
    std::atexit(at_exit_restore);
    std::set_terminate(on_terminate);
}

void install_fatal_handlers() {
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        install(sig, on_fatal_signal, SA_RESETHAND | SA_NODEFER);
}

void stop_here() {
    signal(SIGTSTP, SIG_DFL);
    unblock(SIGTSTP);
    raise(SIGTSTP);
    // Here again after fg.
    install(SIGTSTP, on_signal, 0);
    g_cont = 0;
}

void end_by(int sig) {
    signal(sig, SIG_DFL);
    unblock(sig);
    raise(sig);
    _exit(128 + sig);
}

void begin_hold(const char* restore) {
    if (!g_have_orig && tcgetattr(kTty, &g_orig_modes) == 0) g_have_orig = 1;
    set_restore(restore);
    g_held = 1;
}

void end_hold() {
    g_held = 0;
}

void set_restore(const char* seq) {
    g_restore_len = 0;
    append_restore(seq);
}

void append_restore(const char* seq) {
    if (!seq) return;
    const size_t n = std::strlen(seq);
    if (g_restore_len + n >= sizeof g_restore_seq) return;
    std::memcpy(g_restore_seq + g_restore_len, seq, n);
    g_restore_len += n;
}

void restore_modes() {
    if (g_have_orig) tcsetattr(kTty, TCSANOW, &g_orig_modes);
}

void picture_modes() {
    if (!g_have_orig) return;
    struct termios t = g_orig_modes;
    t.c_lflag &= ~tcflag_t(ECHO | ICANON | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_iflag &= ~tcflag_t(IXON | ICRNL);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(kTty, TCSANOW, &t);
}

bool wait_readable(int timeout_ms) {
    struct pollfd fds[2] = {{kTty, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
    const int n = poll(fds, g_pipe[0] >= 0 ? 2 : 1, timeout_ms);
    if (n <= 0) return false;
    if (g_pipe[0] >= 0 && (fds[1].revents & POLLIN)) {
        char buf[64];
        while (read(g_pipe[0], buf, sizeof buf) > 0) {
        }
    }
    return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

uint64_t monotonic_ms() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

}  // namespace detail
}  // namespace pc
