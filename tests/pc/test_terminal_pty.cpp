// The terminal backend in a child process on a pseudo-terminal: the terminal modes it takes
// and gives back, what it draws, the keys it reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "pc/pc.h"

namespace {

using Clock = std::chrono::steady_clock;

class PtyChild {
  public:
    // How the child starts: as the leader of a session of its own, or as a shell starts a job
    // (a process group of its own in the foreground, under a parent in the same session that
    // reports "job=PID;", then "stopped;" and "continued;" as the job does so, and ends as the
    // job ended). Only a job can be stopped by Ctrl-Z.
    enum class Start { leader, job };

    PtyChild(int cols, int rows, const std::function<void(int report_fd)>& body,
             Start how = Start::leader) {
        struct winsize ws {};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) return;
        tcgetattr(slave_, &before_);
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(master_);
            close(pipe_fds[0]);
            setsid();
            ioctl(slave_, TIOCSCTTY, 0);
            if (how == Start::job) run_as_job(body, pipe_fds[1]);
            run(body, pipe_fds[1]);
        }
        close(pipe_fds[1]);
        report_ = pipe_fds[0];
        fcntl(report_, F_SETFL, O_NONBLOCK);
        fcntl(master_, F_SETFL, O_NONBLOCK);
    }

    pid_t job_pid() {
        const std::size_t at = report.find("job=");
        return at == std::string::npos ? -1 : pid_t(std::stol(report.substr(at + 4)));
    }

    ~PtyChild() {
        if (const pid_t job = job_pid(); job > 0) kill(job, SIGKILL);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {master_, slave_, report_})
            if (fd >= 0) close(fd);
    }

    bool started() const { return pid_ > 0; }

    // Reads what the child writes until pred holds or the time is up.
    bool pump_until(const std::function<bool()>& pred, int timeout_ms = 5000) {
        const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
        while (Clock::now() < end) {
            drain();
            if (pred()) return true;
            struct pollfd fds[2] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}};
            poll(fds, 2, 20);
        }
        drain();
        return pred();
    }

    // Waits for the child's end and then for everything it wrote: its last bytes may still be
    // on their way through the terminal when it is reaped.
    bool wait_exit(int timeout_ms = 5000) {
        const bool ended = pump_until(
            [this] {
                if (reaped_) return true;
                if (waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
                return reaped_;
            },
            timeout_ms);
        if (ended) take_the_rest();
        return ended;
    }

    bool in_raw_mode() const {
        struct termios t;
        tcgetattr(slave_, &t);
        return (t.c_lflag & (ECHO | ICANON)) == 0;
    }

    void send(const std::string& bytes) {
        [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
    }

    void resize(int cols, int rows) {
        struct winsize ws {};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master_, TIOCSWINSZ, &ws);  // the kernel tells the child with SIGWINCH
    }

    pid_t pid() const { return pid_; }
    int status() const { return status_; }
    const struct termios& before() const { return before_; }
    struct termios now() const {
        struct termios t;
        tcgetattr(slave_, &t);
        return t;
    }
    std::string output;  // everything the child wrote to the terminal
    std::string report;  // what it wrote to the report pipe

  private:
    [[noreturn]] void run(const std::function<void(int)>& body, int report_fd) {
        dup2(slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        if (slave_ > 2) close(slave_);
        const struct rlimit no_core {};  // Ctrl-backslash would leave a core file
        setrlimit(RLIMIT_CORE, &no_core);
        setenv("TERM", "xterm-256color", 1);
        setenv("LANG", "C.UTF-8", 1);
        body(report_fd);
        _exit(3);
    }

    [[noreturn]] void run_as_job(const std::function<void(int)>& body, int report_fd) {
        signal(SIGTTOU, SIG_IGN);  // the "shell" hands the terminal to the job from behind
        int go[2];
        if (pipe(go) != 0) _exit(4);
        const pid_t job = fork();
        if (job == 0) {
            setpgid(0, 0);
            close(go[1]);
            char c;
            [[maybe_unused]] ssize_t n = read(go[0], &c, 1);
            signal(SIGTTOU, SIG_DFL);
            run(body, report_fd);
        }
        setpgid(job, job);
        tcsetpgrp(slave_, job);
        [[maybe_unused]] ssize_t n = write(go[1], "g", 1);
        const std::string started = "job=" + std::to_string(job) + ";";
        n = write(report_fd, started.data(), started.size());
        for (;;) {
            int st = 0;
            if (waitpid(job, &st, WUNTRACED | WCONTINUED) != job) _exit(5);
            if (WIFSTOPPED(st)) {
                n = write(report_fd, "stopped;", 8);
            } else if (WIFCONTINUED(st)) {
                n = write(report_fd, "continued;", 10);
            } else if (WIFSIGNALED(st)) {
                signal(WTERMSIG(st), SIG_DFL);
                raise(WTERMSIG(st));
                _exit(6);
            } else {
                _exit(WEXITSTATUS(st));
            }
        }
    }

    // Bytes written to the terminal's own side arrive after everything written before them, so
    // once a mark written behind the child's last bytes is read, so are they.
    void take_the_rest() {
        static constexpr char kMark[] = "<end of the child's output>";
        const std::size_t from = output.size();
        [[maybe_unused]] ssize_t n = write(slave_, kMark, sizeof kMark - 1);
        pump_until([&] { return output.find(kMark, from) != std::string::npos; }, 2000);
        const std::size_t at = output.find(kMark, from);
        if (at != std::string::npos) output.erase(at, sizeof kMark - 1);
    }

    void drain() {
        char buf[4096];
        ssize_t n;
        while ((n = read(master_, buf, sizeof buf)) > 0) output.append(buf, std::size_t(n));
        while ((n = read(report_, buf, sizeof buf)) > 0) report.append(buf, std::size_t(n));
    }

    int master_ = -1;
    int slave_ = -1;
    int report_ = -1;
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    struct termios before_ {};
};

void draw_box_and_wait(int) {
    pc::use_terminal();
    pc::set_cell(0, 0, {0xC9, 0x1F});
    pc::set_cell(1, 0, {0xCD, 0x1F});
    pc::set_cell(2, 0, {0xBB, 0x1F});
    pc::set_cursor_shape(0x20, 0);  // hidden, as the program keeps it
    pc::read_key();                 // presents, then waits
}

bool contains(const std::string& hay, const std::string& needle) {
    return hay.find(needle) != std::string::npos;
}

TEST(TerminalPty, SigtermGivesTheTerminalBack) {
    PtyChild child(100, 30, draw_box_and_wait);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.before().c_lflag & ECHO);
    ASSERT_TRUE(child.before().c_lflag & ICANON);
    // Wait until the screen is up: raw modes taken and the box drawn.
    ASSERT_TRUE(child.pump_until([&] {
        return child.in_raw_mode() && contains(child.output, "╔═╗");
    })) << child.output;
    EXPECT_FALSE(child.now().c_iflag & IXON);  // Ctrl-S and Ctrl-Q reach the program
    EXPECT_TRUE(contains(child.output, "\x1b[?25l")) << "cursor not hidden";
    const std::size_t mark = child.output.size();
    kill(child.pid(), SIGTERM);
    ASSERT_TRUE(child.wait_exit());
    ASSERT_TRUE(WIFSIGNALED(child.status()));
    EXPECT_EQ(WTERMSIG(child.status()), SIGTERM);
    const struct termios after = child.now();
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_EQ(after.c_lflag, child.before().c_lflag);
    EXPECT_EQ(after.c_iflag, child.before().c_iflag);
    EXPECT_EQ(after.c_oflag, child.before().c_oflag);
    const std::string tail = child.output.substr(mark);
    EXPECT_TRUE(contains(tail, "\x1b[?1049l")) << "no exit from the alternate screen";
    EXPECT_TRUE(contains(tail, "\x1b[?25h")) << "cursor not shown again";
}

TEST(TerminalPty, HangupInterruptAndQuitAlsoGiveItBack) {
    for (int sig : {SIGHUP, SIGINT, SIGQUIT}) {
        PtyChild child(80, 25, draw_box_and_wait);
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.pump_until([&] { return child.in_raw_mode(); }));
        kill(child.pid(), sig);
        ASSERT_TRUE(child.wait_exit()) << sig;
        EXPECT_TRUE(WIFSIGNALED(child.status()) && WTERMSIG(child.status()) == sig) << sig;
        EXPECT_EQ(child.now().c_lflag, child.before().c_lflag) << sig;
    }
}

TEST(TerminalPty, DosOutputAppearsOnlyAfterTheTerminalIsBack) {
    PtyChild child(80, 25, [](int) {
        pc::use_terminal();
        pc::set_cell(0, 0, {'W', 0x07});
        pc::delay(1);
        pc::dos_print("KOV ERROR: gone$");
        pc::dos_exit(1);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_exit());
    ASSERT_TRUE(WIFEXITED(child.status()));
    EXPECT_EQ(WEXITSTATUS(child.status()), 1);
    const std::size_t leave = child.output.rfind("\x1b[?1049l");
    const std::size_t text = child.output.find("KOV ERROR: gone");
    ASSERT_NE(leave, std::string::npos);
    ASSERT_NE(text, std::string::npos);
    EXPECT_LT(leave, text);
    EXPECT_EQ(child.now().c_lflag, child.before().c_lflag);
}

TEST(TerminalPty, KeysArriveAsBiosPairs) {
    PtyChild child(80, 25, [](int fd) {
        pc::use_terminal();
        pc::set_cell(0, 0, {'K', 0x07});
        for (;;) {
            const pc::BiosKey k = pc::read_key();
            const std::string line = std::to_string(k.ch) + "," + std::to_string(k.scan) + ";";
            [[maybe_unused]] ssize_t n = write(fd, line.data(), line.size());
            if (k.ch == 'x') break;
        }
        pc::shutdown();
        _exit(0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] { return child.in_raw_mode(); }));
    // Up, Ctrl-Q, Ctrl-S, Enter, DEL, a lone Esc (sent on its own), then x.
    child.send("\x1b[A\x11\x13\r\x7f");
    ASSERT_TRUE(child.pump_until([&] { return child.report.size() >= 20; }));
    child.send("\x1b");
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "27,1;"); }));
    child.send("x");
    ASSERT_TRUE(child.wait_exit());
    EXPECT_EQ(child.report, "0,72;17,16;19,31;13,28;8,14;27,1;120,45;");
    EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 0);
    EXPECT_EQ(child.now().c_lflag, child.before().c_lflag);
}

// A picture waits for a key of its own: what the terminal sends back to questions, at any
// moment, is no key (kitty's answer would otherwise be Alt-_ and text), and an escape sequence
// is one key. Keys typed before the wait are not it.
TEST(TerminalPty, APictureWaitsForAKeyNotForAReply) {
    PtyChild child(80, 25, [](int fd) {
        pc::use_terminal();
        pc::release_terminal();
        [[maybe_unused]] ssize_t n = write(fd, "ready;", 6);
        for (int i = 0; i < 2; ++i) {
            const pc::BiosKey k = pc::read_picture_key();
            const std::string line = std::to_string(k.ch) + "," + std::to_string(k.scan) + ";";
            n = write(fd, line.data(), line.size());
        }
        pc::reacquire_terminal();
        pc::shutdown();
        _exit(0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "ready;"); }));
    child.send("\x1b_Gi=31;OK\x1b\\\x1b[?63;1;2;4;6;9;15;22c\x1b[4;500;800t\x1b[?1;0;256S");
    child.send("\x1b[A");
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "ready;0,72;"); }));
    child.send("\x1b]11;rgb:0000/0000/0000\x07q");
    ASSERT_TRUE(child.wait_exit());
    EXPECT_EQ(child.report, "ready;0,72;113,16;");
    EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 0);
    EXPECT_EQ(child.now().c_lflag, child.before().c_lflag);
}

// A terminal of two colours is the monochrome adapter: mode 7 with its cursor, and the
// attributes as such an adapter shows them (reverse video, bold, nothing for black on black).
TEST(TerminalPty, ATwoColourTerminalIsTheMonochromeAdapter) {
    PtyChild child(80, 25, [](int fd) {
        setenv("TERM", "vt100", 1);
        pc::use_terminal();
        const pc::CursorState c = pc::get_cursor();
        const std::string line = "mode=" + std::to_string(pc::get_video_mode().mode) +
                                 ";cursor=" + std::to_string(c.start) + "-" +
                                 std::to_string(c.end) + ";";
        [[maybe_unused]] ssize_t n = write(fd, line.data(), line.size());
        pc::set_cell(0, 0, {'W', 0x70});
        pc::set_cell(1, 0, {'N', 0x07});
        pc::set_cell(2, 0, {'V', 0x0F});
        pc::set_cell(3, 0, {'Z', 0x00});
        pc::set_cell(4, 0, {'E', 0x07});
        pc::read_key();
        pc::shutdown();
        _exit(0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] { return contains(child.output, "E"); })) << child.output;
    child.send("x");
    ASSERT_TRUE(child.wait_exit());
    EXPECT_EQ(child.report, "mode=7;cursor=11-12;");
    // The last attribute set before each letter.
    auto style_of = [&](char letter) {
        const std::size_t at = child.output.find(letter);
        if (at == std::string::npos) return std::string("missing");
        const std::size_t sgr = child.output.rfind("\x1b[", at);
        return child.output.substr(sgr, at - sgr);
    };
    EXPECT_TRUE(contains(style_of('W'), "7")) << style_of('W');
    EXPECT_TRUE(contains(style_of('V'), "1")) << style_of('V');
    EXPECT_FALSE(contains(style_of('V'), "7")) << style_of('V');
    EXPECT_FALSE(contains(child.output, "Z")) << "black on black was shown";
    EXPECT_FALSE(contains(child.output, "\x1b[3")) << "a colour was sent";
    EXPECT_FALSE(contains(child.output, "\x1b[4")) << "a colour was sent";
}

// The terminal's own interrupt and quit keys reach the text screen as the signals.
TEST(TerminalPty, CtrlCAndCtrlBackslashEndTheTextScreen) {
    for (const auto& [key, sig] : {std::pair{"\x03", SIGINT}, std::pair{"\x1c", SIGQUIT}}) {
        PtyChild child(80, 25, draw_box_and_wait);
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.pump_until([&] { return child.in_raw_mode(); }));
        child.send(key);
        ASSERT_TRUE(child.wait_exit()) << sig;
        EXPECT_TRUE(WIFSIGNALED(child.status()) && WTERMSIG(child.status()) == sig) << sig;
        EXPECT_EQ(child.now().c_lflag, child.before().c_lflag) << sig;
        EXPECT_EQ(child.now().c_iflag, child.before().c_iflag) << sig;
        EXPECT_TRUE(contains(child.output, "\x1b[?1049l")) << sig;
    }
}

[[noreturn]] void throw_error() {
    throw std::runtime_error("uncaught");
}
// The exception leaves a function that may not throw: nothing can catch it on the way out
// (the test framework would, from the test body).
void escape_uncaught() noexcept {
    throw_error();
}

TEST(TerminalPty, FatalErrorsGiveTheTerminalBack) {
    const std::function<void(int)> crashes[] = {
        [](int) {
            pc::use_terminal();
            pc::set_cell(0, 0, {'E', 0x07});
            pc::delay(1);
            escape_uncaught();
        },
        [](int) {
            pc::use_terminal();
            pc::set_cell(0, 0, {'S', 0x07});
            pc::delay(1);
            raise(SIGSEGV);
        },
    };
    for (const auto& crash : crashes) {
        PtyChild child(80, 25, crash);
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(child.wait_exit());
        EXPECT_TRUE(WIFSIGNALED(child.status())) << child.status();
        EXPECT_EQ(child.now().c_lflag, child.before().c_lflag);
        EXPECT_TRUE(contains(child.output, "\x1b[?1049h"));  // it did take the screen
        EXPECT_TRUE(contains(child.output, "\x1b[?1049l"));  // and gave it back
    }
}

void report(int fd, const std::string& s) {
    [[maybe_unused]] ssize_t n = write(fd, s.data(), s.size());
}

TEST(TerminalPty, OnlyChangedCellsAreSent) {
    PtyChild child(80, 25, [](int fd) {
        pc::use_terminal();
        for (int r = 0; r < pc::kRows; ++r)
            for (int c = 0; c < pc::kCols; ++c) pc::set_cell(c, r, {0xB1, 0x17});
        pc::delay(1);
        report(fd, "full;");
        pc::read_key();
        pc::set_cell(40, 12, {'X', 0x4E});
        pc::delay(1);
        report(fd, "one;");
        pc::read_key();
        pc::delay(1);  // nothing changed
        report(fd, "none;");
        pc::read_key();
        pc::shutdown();
        _exit(0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "full;"); }));
    const std::size_t full = child.output.size();
    child.send("a");
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "one;"); }));
    const std::size_t one = child.output.size() - full;
    child.send("a");
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "none;"); }));
    const std::size_t none = child.output.size() - full - one;
    child.send("a");
    ASSERT_TRUE(child.wait_exit());
    RecordProperty("bytes_full", int(full));
    RecordProperty("bytes_one_cell", int(one));
    EXPECT_GT(full, 2000u * 3);  // every cell, each glyph three bytes of UTF-8
    EXPECT_LT(one, 60u) << "one changed cell";
    EXPECT_EQ(none, 0u);
}

TEST(TerminalPty, PollingWithABoundWaitsThatLongOnEachLook) {
    PtyChild child(80, 25, [](int fd) {
        pc::use_terminal();
        pc::set_cell(0, 0, {'P', 0x07});
        const uint64_t end = pc::now_ms() + 500;
        unsigned polls = 0;
        while (pc::now_ms() < end && !pc::key_waiting(10)) ++polls;
        report(fd, std::to_string(polls) + ";");
        pc::shutdown();
        _exit(0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.wait_exit());
    const unsigned polls = unsigned(std::stoul(child.report));
    RecordProperty("polls_in_500ms", int(polls));
    // Each empty look after the first waits up to 10 ms: about 50 in half a second.
    EXPECT_GT(polls, 10u);
    EXPECT_LT(polls, 200u);
}

TEST(TerminalPty, PollingForAKeySleepsUntilItComes) {
    PtyChild child(80, 25, [](int fd) {
        pc::use_terminal();
        pc::set_cell(0, 0, {'P', 0x07});
        pc::delay(1);
        report(fd, "polling;");
        unsigned polls = 1;
        while (!pc::key_waiting()) ++polls;
        report(fd, std::to_string(polls) + ";");
        pc::shutdown();
        _exit(0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "polling;"); }));
    // However long the key takes, the loop looks once, sleeps, and looks again when it comes.
    child.pump_until([] { return false; }, 300);
    child.send("k");
    ASSERT_TRUE(child.wait_exit());
    const std::string polls = child.report.substr(std::strlen("polling;"));
    EXPECT_EQ(polls, "2;");
}

TEST(TerminalPty, ReleaseAndReacquireHandTheTerminalOverAndBack) {
    PtyChild child(80, 25, [](int fd) {
        pc::use_terminal();
        pc::set_cell(0, 0, {0xC9, 0x1F});
        pc::set_cell(1, 0, {0xCD, 0x1F});
        pc::set_cell(2, 0, {0xBB, 0x1F});
        pc::delay(1);
        pc::release_terminal();
        pc::set_cell(5, 5, {'Q', 0x07});  // kept in video memory, not shown
        pc::delay(1);
        report(fd, "released;");
        pc::delay(3000);  // the graphics screen's own wait: keys typed now go nowhere
        pc::reacquire_terminal();
        pc::delay(1);
        report(fd, "back;");
        const pc::BiosKey k = pc::read_key();
        report(fd, std::string(1, char(k.ch)) + ";");
        pc::shutdown();
        _exit(0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "released;"); }));
    const std::size_t released = child.output.size();
    child.send("zz");
    // The picture's terminal: its own screen, no echo, cursor hidden.
    EXPECT_TRUE(child.in_raw_mode());
    EXPECT_TRUE(child.now().c_lflag & ISIG) << "Ctrl-C and Ctrl-Z must keep working";
    EXPECT_TRUE(contains(child.output, "\x1b[?1049h\x1b[?25l"));
    EXPECT_FALSE(contains(child.output, "Q"));
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "back;"); }, 20000));
    ASSERT_TRUE(child.pump_until([&] { return child.in_raw_mode(); }));
    const std::string again = child.output.substr(released);
    EXPECT_FALSE(contains(again, "zz")) << "keys were echoed";
    EXPECT_TRUE(contains(again, "\x1b[?1049h")) << "alternate screen not taken again";
    EXPECT_TRUE(contains(again, "╔═╗")) << "screen not redrawn";
    EXPECT_TRUE(contains(again, "Q"));
    child.send("a");
    ASSERT_TRUE(child.wait_exit());
    EXPECT_TRUE(contains(child.report, "back;a;")) << "keys typed on the picture were kept";
    EXPECT_EQ(child.now().c_lflag, child.before().c_lflag);
}

TEST(TerminalPty, CursorShapeFollowsTheScanLines) {
    PtyChild child(80, 25, [](int fd) {
        pc::use_terminal();
        pc::set_cursor_pos(10, 3);
        pc::set_cursor_shape(6, 7);  // underline
        pc::delay(1);
        report(fd, "underline;");
        pc::read_key();
        pc::set_cursor_shape(0, 7);  // block
        pc::delay(1);
        report(fd, "block;");
        pc::read_key();
        pc::set_cursor_shape(6, 7);  // underline again, to the end
        pc::delay(1);
        pc::shutdown();
        _exit(0);
    });
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "underline;"); }));
    EXPECT_TRUE(contains(child.output, "\x1b[4 q")) << "steady underline";
    EXPECT_TRUE(contains(child.output, "\x1b[4;11H")) << "cursor at column 10, row 3";
    const std::size_t mark = child.output.size();
    child.send("a");
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "block;"); }));
    EXPECT_TRUE(contains(child.output.substr(mark), "\x1b[2 q")) << "steady block";
    child.send("a");
    ASSERT_TRUE(child.wait_exit());
    // The terminal's own cursor style is reset at the end.
    const std::size_t last_underline = child.output.rfind("\x1b[4 q");
    ASSERT_NE(last_underline, std::string::npos);
    EXPECT_NE(child.output.find("\x1b[2 q", last_underline), std::string::npos);
}

int g_report_fd = -1;

// The child's side of a graphics screen: draw text once, hand the terminal over, register an
// exit handler that reports itself, then report `mark` through the pipe.
void hand_over_to_graphics(int fd, const char* mark) {
    g_report_fd = fd;
    pc::use_terminal();
    pc::set_cell(0, 0, {'T', 0x07});
    pc::delay(1);
    pc::release_terminal();
    std::atexit([] { [[maybe_unused]] ssize_t n = write(g_report_fd, "handler;", 8); });
    [[maybe_unused]] ssize_t n = write(fd, mark, std::strlen(mark));
}

// SIGTERM once the child reported `mark`; it must end by exit with the shell's status for the
// signal, having written `report`.
void expect_exit_on_sigterm(PtyChild& child, const char* mark, const char* report) {
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, mark); }));
    EXPECT_TRUE(child.in_raw_mode()) << "keys would be echoed onto the picture";
    kill(child.pid(), SIGTERM);
    ASSERT_TRUE(child.wait_exit());
    ASSERT_TRUE(WIFEXITED(child.status()));
    EXPECT_EQ(WEXITSTATUS(child.status()), 128 + SIGTERM);
    EXPECT_EQ(child.report, report);
    EXPECT_EQ(child.now().c_lflag, child.before().c_lflag);
    EXPECT_EQ(child.now().c_iflag, child.before().c_iflag);
    EXPECT_TRUE(child.output.rfind("\x1b[?1049l") > child.output.rfind("\x1b[?1049h"));
}

TEST(TerminalPty, SignalDuringAGraphicsPauseRunsTheExitHandlers) {
    // A graphics screen holds the terminal itself and pauses through the timer; its own exit
    // handler must get the chance to give the terminal back.
    PtyChild child(80, 25, [](int fd) {
        hand_over_to_graphics(fd, "paused;");
        pc::delay(60000);
    });
    expect_exit_on_sigterm(child, "paused;", "paused;handler;");
}

TEST(TerminalPty, SignalBetweenGraphicsPausesWaitsForTheNext) {
    // The signal lands while the graphics screen draws (here: sleeps outside the timer); the
    // screen's exit handler must still run at the next pause.
    PtyChild child(80, 25, [](int fd) {
        hand_over_to_graphics(fd, "drawing;");
        for (int i = 0; i < 20; ++i) usleep(10000);
        [[maybe_unused]] ssize_t n = write(fd, "pause;", 6);
        pc::delay(60000);
    });
    expect_exit_on_sigterm(child, "drawing;", "drawing;pause;handler;");
}

TEST(TerminalPty, SmallTerminalShowsTheNoticeUntilResized) {
    PtyChild child(60, 20, draw_box_and_wait);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] {
        return contains(child.output, "Skyvane needs a terminal of at least 80 x 25") &&
               contains(child.output, "(this one is 60 x 20)");
    })) << child.output;
    EXPECT_FALSE(contains(child.output, "╔═╗"));
    child.resize(90, 30);
    ASSERT_TRUE(child.pump_until([&] { return contains(child.output, "╔═╗"); })) << child.output;
    kill(child.pid(), SIGTERM);
    ASSERT_TRUE(child.wait_exit());
    EXPECT_EQ(child.now().c_lflag, child.before().c_lflag);
}

// Whatever the terminal went through, it ended as it was found: modes, screen, cursor.
void expect_given_back(const PtyChild& child, const std::string& what) {
    const struct termios after = child.now();
    EXPECT_EQ(after.c_lflag, child.before().c_lflag) << what;
    EXPECT_EQ(after.c_iflag, child.before().c_iflag) << what;
    EXPECT_EQ(after.c_oflag, child.before().c_oflag) << what;
    const std::string& out = child.output;
    const std::size_t took = out.rfind("\x1b[?1049h");
    if (took != std::string::npos) {
        const std::size_t left = out.rfind("\x1b[?1049l");
        EXPECT_TRUE(left != std::string::npos && left > took) << what << ": alternate screen on";
    }
    const std::size_t hid = out.rfind("\x1b[?25l");
    if (hid != std::string::npos) {
        const std::size_t shown = out.rfind("\x1b[?25h");
        EXPECT_TRUE(shown != std::string::npos && shown > hid) << what << ": cursor hidden";
    }
}

// What the program does at start: the title (a picture screen that asks the terminal), the
// hand-over to the text screen, and later hand-overs, as fast as they go.
void start_like_the_program(int) {
    pc::use_terminal();
    for (int i = 0; i < 3; ++i) {
        pc::release_terminal();
        if (i == 0) pc::terminal_report();
        pc::delay(1);
        pc::reacquire_terminal();
        pc::set_cell(0, 0, {0xC9, 0x1F});
        pc::delay(1);
    }
    pc::read_key();
}

// A signal at any moment of start-up and hand-over gives the terminal back. The moments are
// spread over the first 140 ms of the child's life (on a slow machine the same spread lands
// earlier in its work, never later than its wait for a key).
TEST(TerminalPty, ASignalAtAnyMomentOfStartUpGivesTheTerminalBack) {
    constexpr int kRuns = 60;
    constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    for (int run = 0; run < kRuns; ++run) {
        const int sig = kSignals[run % 4];
        const std::string what = "run " + std::to_string(run) + ", signal " + std::to_string(sig);
        PtyChild child(80, 25, start_like_the_program);
        ASSERT_TRUE(child.started());
        usleep(useconds_t((run * 7919) % 140000));
        kill(child.pid(), sig);
        ASSERT_TRUE(child.wait_exit(20000)) << what;
        const int st = child.status();
        EXPECT_TRUE((WIFSIGNALED(st) && WTERMSIG(st) == sig) ||
                    (WIFEXITED(st) && WEXITSTATUS(st) == 128 + sig))
            << what << ": status " << st;
        expect_given_back(child, what);
        if (HasFailure()) return;
    }
}

TEST(TerminalPty, CtrlZGivesTheTextScreenBackAndFgTakesItAgain) {
    PtyChild child(80, 25, draw_box_and_wait, PtyChild::Start::job);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] {
        return child.in_raw_mode() && contains(child.output, "╔═╗") && child.job_pid() > 0;
    }));
    EXPECT_TRUE(child.now().c_lflag & ISIG);
    child.send("\x1a");  // Ctrl-Z
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "stopped;"); }));
    expect_given_back(child, "stopped");
    const std::size_t mark = child.output.size();
    kill(child.job_pid(), SIGCONT);
    ASSERT_TRUE(child.pump_until([&] {
        return child.in_raw_mode() && contains(child.output.substr(mark), "╔═╗");
    })) << "not redrawn after fg";
    EXPECT_TRUE(contains(child.output.substr(mark), "\x1b[?1049h"));
    child.send("\x03");  // and Ctrl-C ends it
    ASSERT_TRUE(child.wait_exit());
    EXPECT_TRUE(WIFSIGNALED(child.status()) && WTERMSIG(child.status()) == SIGINT);
    expect_given_back(child, "interrupted");
}

void draw_picture() {
    [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "PICTURE", 7);
}

TEST(TerminalPty, CtrlZOnAPictureScreenGivesItBackAndFgRedrawsThePicture) {
    PtyChild child(
        80, 25,
        [](int fd) {
            pc::use_terminal();
            pc::release_terminal(draw_picture);
            draw_picture();
            report(fd, "picture;");
            pc::delay(60000);
        },
        PtyChild::Start::job);
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "picture;"); }));
    ASSERT_TRUE(child.pump_until([&] { return child.job_pid() > 0; }));
    EXPECT_TRUE(child.in_raw_mode());
    kill(child.job_pid(), SIGTSTP);
    ASSERT_TRUE(child.pump_until([&] { return contains(child.report, "stopped;"); }));
    expect_given_back(child, "stopped");
    const std::size_t mark = child.output.size();
    kill(child.job_pid(), SIGCONT);
    ASSERT_TRUE(child.pump_until([&] {
        return child.in_raw_mode() && contains(child.output.substr(mark), "PICTURE");
    })) << "picture not redrawn after fg";
    EXPECT_TRUE(contains(child.output.substr(mark), "\x1b[?1049h\x1b[?25l"));
    kill(child.job_pid(), SIGTERM);
    ASSERT_TRUE(child.wait_exit());
    EXPECT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 128 + SIGTERM);
    expect_given_back(child, "ended");
}

}  // namespace
