// Showing values a user typed inside the programs' one-line messages, on a terminal or not.
//
// How to use: put every offending value into a message through quote_value ("--date: " +
// quote_value(text) + " is not a date"); the batch tool passes every message through one_line
// before it reaches standard error, which catches anything a caller forgot but cannot shorten a
// value sensibly, so quote values where they are named.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

// The longest value a message shows, in characters of the shown text (an escape counts as its
// four characters); a longer one is cut there and "..." follows the closing quote.
inline constexpr std::size_t kShownValueChars = 80;
// The longest message run() lets through; beyond it the message is cut and ends in "...".
inline constexpr std::size_t kMessageChars = 400;

// The value between single quotes, safe to print on a terminal and one line long: control
// bytes (C0, DEL and the C1 controls), bytes that are not UTF-8 and the backslash are shown as
// \xHH escapes; the invisible format characters (bidirectional controls, zero-width
// characters, the byte order mark: Unicode's category Cf) and the line and paragraph
// separators U+2028 and U+2029 as \u202e (or \U000e0001 beyond U+FFFF); other UTF-8 stands as
// it is.
std::string quote_value(std::string_view text);

// A message made safe for one line of standard error: trailing white space goes, control bytes
// (line breaks included), format characters and bytes that are not UTF-8 are escaped as by
// quote_value (backslashes stay, so escapes made by quote_value are kept as they are), and it
// is cut to kMessageChars.
std::string one_line(std::string_view message);

}  // namespace pc
