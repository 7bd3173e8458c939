// The questions put to the terminal at start and what its replies say. The replies come in
// with the keys; the key decoder tells them apart (keydecode.h) and they are read here.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pc/backend.h"
#include "pc/keydecode.h"
#include "pc/pc.h"

namespace pc {

namespace {

// The kitty graphics query draws nothing where it is understood; the Linux console does not
// know the strings these come in and would print their text, so it is not asked them.
constexpr char kKittyQuery[] = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
// Sixel colour registers and the largest sixel picture (XTSMGRAPHICS).
constexpr char kSixelQueries[] = "\x1b[?1;1;0S\x1b[?2;1;0S";
// The other questions, Device Attributes last: nearly every terminal answers it, so its reply
// marks the end of the others'.
constexpr char kQueries[] =
    "\x1b[14t"  // text area in pixels
    "\x1b[16t"  // one cell in pixels
    "\x1b[c";   // Primary Device Attributes

// Numbers separated by ';'; false if anything else is among them.
bool numbers(std::string_view s, std::vector<int>& out) {
    out.clear();
    int v = 0;
    bool any = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            v = std::min(v * 10 + (c - '0'), 99999);
            any = true;
        } else if (c == ';') {
            out.push_back(any ? v : 0);
            v = 0;
            any = false;
        } else {
            return false;
        }
    }
    out.push_back(any ? v : 0);
    return true;
}

}  // namespace

namespace detail {

std::string terminal_queries(const char* term) {
    const bool console = term && std::strncmp(term, "linux", 5) == 0;
    std::string ask = console ? "" : std::string(kKittyQuery) + kSixelQueries;
    return ask + kQueries;
}

void read_reply(std::string_view reply, TerminalReport& r) {
    if (reply.substr(0, 2) == "\x1b_") {
        // Kitty graphics: Esc _ G i=31 ; OK Esc backslash
        if (reply.find("Gi=31") == 2 && reply.find(";OK") != std::string_view::npos) r.kitty = true;
        return;
    }
    if (reply.size() < 3 || reply.substr(0, 2) != "\x1b[") return;
    const char final = reply.back();
    std::string_view body = reply.substr(2, reply.size() - 3);
    const bool priv = !body.empty() && body.front() == '?';
    if (priv) body.remove_prefix(1);
    std::vector<int> p;
    if (!numbers(body, p)) return;
    if (priv && final == 'c') {
        r.answered = true;
        // The first number is the terminal's class; the rest are what it can do.
        r.sixel = std::find(p.begin() + 1, p.end(), 4) != p.end();
    } else if (priv && final == 'S' && p.size() == 3 && p[0] == 1 && p[1] == 0) {
        r.sixel_registers = p[2];
    } else if (priv && final == 'S' && p.size() == 4 && p[0] == 2 && p[1] == 0) {
        r.sixel_w = p[2];
        r.sixel_h = p[3];
    } else if (!priv && final == 't' && p.size() == 3 && (p[0] == 4 || p[0] == 6)) {
        (p[0] == 4 ? r.text_h : r.cell_h) = p[1];
        (p[0] == 4 ? r.text_w : r.cell_w) = p[2];
    }
}

}  // namespace detail

TerminalReport parse_terminal_replies(std::string_view bytes) {
    KeyDecoder decoder;
    std::vector<BiosKey> keys;
    decoder.feed(bytes, 0, keys);
    TerminalReport r;
    for (const std::string& reply : decoder.take_replies()) detail::read_reply(reply, r);
    return r;
}

}  // namespace pc
