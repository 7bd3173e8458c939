#include "pc/quote.h"

#include <algorithm>
#include <iterator>

namespace pc {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_escape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

// Unicode 14's format characters (category Cf) with U+2028 and U+2029, which are not but break
// a line as well: ranges of code points, first and last.
struct Range {
    char32_t first, last;
};
constexpr Range kFormatCharacters[] = {
    {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},
    {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x13438}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool is_format_character(char32_t cp) {
    const Range* r = std::upper_bound(std::begin(kFormatCharacters), std::end(kFormatCharacters),
                                      cp, [](char32_t c, const Range& x) { return c < x.first; });
    return r != std::begin(kFormatCharacters) && cp <= std::prev(r)->last;
}

// \u202e, or \U000e0001 beyond the first plane.
std::string code_point_escape(char32_t cp) {
    const int digits = cp > 0xffff ? 8 : 4;
    std::string out = digits == 8 ? "\\U" : "\\u";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xf];
    return out;
}

// The length of the well-formed UTF-8 sequence at the start of s, or 0 when the bytes there
// are not one (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short);
// cp receives the code point.
std::size_t utf8_length(std::string_view s, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t n = 0;
    cp = b0;
    if (b0 < 0x80) return 1;
    if (b0 >= 0xc2 && b0 <= 0xdf) {
        n = 2, cp = b0 & 0x1f;
    } else if (b0 >= 0xe0 && b0 <= 0xef) {
        n = 3, cp = b0 & 0x0f;
    } else if (b0 >= 0xf0 && b0 <= 0xf4) {
        n = 4, cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3f);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff))) return 0;
    if (cp >= 0xd800 && cp <= 0xdfff) return 0;
    return n;
}

bool is_c1(std::string_view seq) {
    // U+0080 to U+009F: some terminals act on them as they do on Esc sequences.
    return seq.size() == 2 && static_cast<unsigned char>(seq[0]) == 0xc2 &&
           static_cast<unsigned char>(seq[1]) < 0xa0;
}

// Appends the shown form of text to out, at most max_chars characters of it; returns whether
// all of text was shown.
bool append_shown(std::string& out, std::string_view text, bool escape_backslash,
                  std::size_t max_chars) {
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        const std::size_t n = utf8_length(text.substr(i), cp);
        std::string_view seq = text.substr(i, n ? n : 1);
        const bool control = n == 0 || byte < 0x20 || byte == 0x7f || is_c1(seq);
        if (n > 1 && is_format_character(cp)) {
            const std::string escape = code_point_escape(cp);
            if (chars + escape.size() > max_chars) return false;
            out += escape;
            chars += escape.size();
        } else if (control || (escape_backslash && byte == '\\')) {
            if (chars + 4 * seq.size() > max_chars) return false;
            for (char c : seq) append_escape(out, static_cast<unsigned char>(c));
            chars += 4 * seq.size();
        } else {
            if (chars + 1 > max_chars) return false;
            out += seq;
            chars += 1;
        }
        i += seq.size();
    }
    return true;
}

}  // namespace

std::string quote_value(std::string_view text) {
    std::string out = "'";
    const bool whole = append_shown(out, text, true, kShownValueChars);
    out += whole ? "'" : "'...";
    return out;
}

std::string one_line(std::string_view message) {
    const std::size_t end = message.find_last_not_of(" \t\r\n");
    message = message.substr(0, end == std::string_view::npos ? 0 : end + 1);
    std::string out;
    const bool whole = append_shown(out, message, false, kMessageChars);
    if (!whole) out += "...";
    return out;
}

}  // namespace pc
