/*
 * Turns comma-separated option values into indices or record fields, and turns indices back into
 * the lower-case keys and digits that commands print. Both list parsers go through items_of, which
 * splits the whole text and rejects empty and repeated items before a name is looked up.
 * parse_bodies is parse_points over the first kBodyCount point keys, so a body has the same index
 * in both. No state is kept between calls, and an unknown name ends in an InputError that carries
 * the option's name.
 */
#include "cli/columns.h"

#include <algorithm>
#include <cctype>

#include "astro/names.h"
#include "cli/parse.h"
#include "cli/quote.h"

namespace cli {

namespace {

// The items are views into the caller's text, which must outlive them. "sun,moon" gives "sun" up
// to the comma at 3, then "moon" with no comma left, which ends the loop. An empty list and a
// trailing comma both leave an empty item and throw.
std::vector<std::string_view> items_of(std::string_view option, std::string_view list) {
    std::vector<std::string_view> items;
    const std::string_view whole = list;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        if (item.empty())
            throw InputError(std::string(option) + ": " + quote_value(whole) +
                             " has an empty name in its list");
        // This compares the spelling exactly, so "sun,Sun" passes here; parse_points catches it by
        // index.
        if (std::find(items.begin(), items.end(), item) != items.end())
            throw InputError(std::string(option) + ": " + quote_value(item) + " is listed twice");
        items.push_back(item);
        if (comma == std::string_view::npos) return items;
        list.remove_prefix(comma + 1);
    }
}

// The body digit of each index in the table's order.
constexpr char kBodyDigit[astro::kBodyCount] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
// The record's names that end in a body digit.
constexpr std::string_view kBodyPrefixes[] = {"planet", "retro", "BETA"};

}  // namespace

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values other than EOF, so a char that may be signed goes
    // through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

char body_digit(int body) {
    return kBodyDigit[body];
}

std::string body_key(int body) {
    return lower(astro::kBodyNames[body]);
}

std::string point_key(int point) {
    return lower(astro::kPointNames[point]);
}

std::vector<int> all_bodies() {
    std::vector<int> bodies;
    for (int i = 0; i < astro::kBodyCount; ++i) bodies.push_back(i);
    return bodies;
}

// Only the item is lowered before the comparison, so keys in upper or mixed case would never
// match.
std::vector<int> parse_points(std::string_view option, std::string_view list,
                              const std::vector<std::string>& keys, std::string_view what) {
    std::vector<int> points;
    for (std::string_view item : items_of(option, list)) {
        const auto it = std::find(keys.begin(), keys.end(), lower(item));
        if (it == keys.end()) {
            std::string names;
            for (const std::string& k : keys) names += (names.empty() ? "" : ", ") + k;
            throw InputError(std::string(option) + ": " + quote_value(item) + " is not " +
                             std::string(what) + " (" + names + ")");
        }
        const int found = static_cast<int>(it - keys.begin());
        // Two spellings of one name, such as "sun,Sun", reach the same index and are refused here.
        if (std::find(points.begin(), points.end(), found) != points.end())
            throw InputError(std::string(option) + ": " + quote_value(item) + " is listed twice");
        points.push_back(found);
    }
    return points;
}

std::vector<std::string> point_keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(point_key(i));
    return keys;
}

std::vector<int> parse_bodies(std::string_view option, std::string_view list) {
    return parse_points(option, list, point_keys(astro::kBodyCount), "a body");
}

std::vector<const astro::RecordField*> parse_fields(std::string_view option,
                                                    std::string_view list) {
    std::vector<const astro::RecordField*> fields;
    for (std::string_view item : items_of(option, list)) {
        const auto all = astro::record_fields();
        // Field names must match exactly, case included, so two different items cannot select one
        // field and items_of's check for repeats is enough.
        const auto it = std::find_if(all.begin(), all.end(),
                                     [&](const astro::RecordField& f) { return item == f.name; });
        if (it == all.end()) {
            std::string names;
            for (const astro::RecordField& f : all) {
                if (!names.empty()) names += ',';
                names += f.name;
            }
            throw InputError(std::string(option) + ": " + quote_value(item) +
                             " is not a name of the record (" + names + ")");
        }
        fields.push_back(&*it);
    }
    return fields;
}

int body_of(const astro::RecordField& field) {
    const std::string_view name = field.name;
    for (std::string_view prefix : kBodyPrefixes) {
        // Exactly one character may follow the prefix: "planet1" has 6 + 1 characters and its '1'
        // gives index 0, while "planet0" gives 9. A last character that is no body digit falls
        // through to -1.
        if (name.size() != prefix.size() + 1 || name.substr(0, prefix.size()) != prefix) continue;
        for (int i = 0; i < astro::kBodyCount; ++i)
            if (name.back() == kBodyDigit[i]) return i;
    }
    return -1;
}

}  // namespace cli
