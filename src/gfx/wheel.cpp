#include "gfx/wheel.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "gfx/internal.h"
#include "pc/pc.h"

namespace gfx {

bool write_file_replacing(const std::string& path, const std::vector<uint8_t>& bytes,
                          std::string* error) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; a picture is for anyone the umask lets read it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    const uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    int failure = 0;
    while (left > 0 && !failure) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno != EINTR) failure = errno;
            continue;
        }
        p += n;
        left -= std::size_t(n);
    }
    if (::close(fd) != 0 && !failure) failure = errno;
    if (!failure && std::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
    if (failure) {
        *error = std::strerror(failure);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

namespace {

// One key typed on the picture screen of a real terminal. The platform layer drops what is
// typed while a picture holds the terminal (the title screen wants no keys), so the wheel reads
// the terminal itself: the first bytes that come, and what follows them at once (the rest of
// an escape sequence). Replies to the terminal's questions are no key: on a slow link they come
// after their deadline, while the wheel is up. Between polls the platform layer presents, which
// is where it acts on Ctrl-C, Ctrl-Z and a resized terminal.
void terminal_key() {
    for (;;) {
        struct pollfd in {
            STDIN_FILENO, POLLIN, 0
        };
        const int n = ::poll(&in, 1, 200);
        if (n < 0 && errno != EINTR) return;
        if (n <= 0) {
            pc::present();
            continue;
        }
        std::string burst;
        char buf[64];
        do {
            const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
            if (got <= 0) return;  // the terminal went away
            burst.append(buf, std::size_t(got));
            struct pollfd more {
                STDIN_FILENO, POLLIN, 0
            };
            if (::poll(&more, 1, 30) <= 0) break;
        } while (true);
        if (!pc::without_terminal_replies(burst).empty()) return;
    }
}

}  // namespace

bool show_wheel(const WheelChart& a, const WheelChart* b,
                const std::function<void()>& wait_for_key) {
    registerfarbgidriver(&egavga_driver_image);
    int16_t driver = detect, mode = 0;
    initgraph(&driver, &mode, "");
    if (graphresult() != gr_ok) return false;
    // The screen is 4:3; the wheel takes its full height in the middle, in the PC's colours.
    WheelOptions o;
    o.size = screen_height;
    o.theme = WheelTheme::pc;
    const Wheel w = draw_wheel(o, a, b);
    const std::vector<uint32_t> px = draw::render_pixels(w.drawing);
    std::unordered_map<uint32_t, int16_t> colour;
    for (int16_t c = 15; c >= 0; --c) colour[palette_rgb(c)] = c;
    const int left = (screen_width - w.drawing.width) / 2;
    setviewport(0, 0, int16_t(screen_width - 1), int16_t(screen_height - 1), 1);
    for (int y = 0; y < w.drawing.height; ++y)
        for (int x = 0; x < w.drawing.width; ++x) {
            const auto it = colour.find(px[std::size_t(y) * std::size_t(w.drawing.width) + x]);
            if (it != colour.end() && it->second != black)
                putpixel(int16_t(left + x), int16_t(y), it->second);
        }
    present();
    if (pc::is_headless() || detail::detection() == Detection::offscreen)
        wait_for_key();
    else
        terminal_key();
    closegraph();
    return true;
}

}  // namespace gfx
