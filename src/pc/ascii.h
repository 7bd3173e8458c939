// Character tests for the plain ASCII letters and digits, whatever the C locale says (a PC key
// code of 128 or more is never a letter), and the search of a 0-ended list of key codes.
#pragma once

#include <cstdint>

namespace pc::ascii {

constexpr bool is_upper(int c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool is_lower(int c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool is_letter(int c) {
    return is_upper(c) || is_lower(c);
}
constexpr bool is_digit(int c) {
    return c >= '0' && c <= '9';
}
constexpr int upper(int c) {
    return is_lower(c) ? c - 'a' + 'A' : c;
}
constexpr int lower(int c) {
    return is_upper(c) ? c - 'A' + 'a' : c;
}

// Whether a list ended by 0 holds the code; a null list holds nothing.
constexpr bool in_list(const std::int16_t* list, std::int16_t code) {
    if (!list) return false;
    for (; *list; ++list)
        if (*list == code) return true;
    return false;
}

}  // namespace pc::ascii
