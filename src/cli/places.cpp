/*
 * Finds towns in the tab-separated place files from a query such as "Paris, FR". find_towns folds
 * the query to lower case without accents, then scans the towns file and compares each line's name
 * columns as it folds them. Only lines that match are split in full, joined with region and
 * country names, checked, and filtered by the qualifiers. pick_town builds on that list and
 * insists on one clear answer. Nothing is cached: a lookup reads the files afresh, and its matches
 * stay views into the loaded text until they are copied into Town records.
 */
#include "cli/places.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#include "cli/output.h"
#include "cli/parse.h"
#include "cli/quote.h"

namespace cli {

namespace {

constexpr const char* kDefaultDirectory = "/usr/share/libtimezonemap/ui";
// Counted in bytes, so an accented letter uses up more than one.
constexpr std::size_t kMaxQuery = 200;
constexpr std::size_t kMaxCandidates = 10;
constexpr long long kClearLead = 10;  // times the next town's people

// The ASCII letters of Latin-1 and Latin Extended-A letters, from U+00C0 on: one or two
// letters each, "" where the character is no letter.
constexpr std::array<const char*, 192> kLatin = {
    // U+00C0
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    // U+00D0
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "ss",
    // U+00E0
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    // U+00F0
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "y",
    // U+0100
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "c",
    "c",
    "c",
    "c",
    "c",
    "c",
    "c",
    "c",
    "d",
    "d",
    // U+0110
    "d",
    "d",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "g",
    "g",
    "g",
    "g",
    // U+0120
    "g",
    "g",
    "g",
    "g",
    "h",
    "h",
    "h",
    "h",
    "i",
    "i",
    "i",
    "i",
    "i",
    "i",
    "i",
    "i",
    // U+0130
    "i",
    "i",
    "ij",
    "ij",
    "j",
    "j",
    "k",
    "k",
    "k",
    "l",
    "l",
    "l",
    "l",
    "l",
    "l",
    "l",
    // U+0140
    "l",
    "l",
    "l",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "o",
    "o",
    "o",
    "o",
    // U+0150
    "o",
    "o",
    "oe",
    "oe",
    "r",
    "r",
    "r",
    "r",
    "r",
    "r",
    "s",
    "s",
    "s",
    "s",
    "s",
    "s",
    // U+0160
    "s",
    "s",
    "t",
    "t",
    "t",
    "t",
    "t",
    "t",
    "u",
    "u",
    "u",
    "u",
    "u",
    "u",
    "u",
    "u",
    // U+0170
    "u",
    "u",
    "u",
    "u",
    "w",
    "w",
    "y",
    "y",
    "y",
    "z",
    "z",
    "z",
    "z",
    "z",
    "z",
    "s",
};

// One UTF-8 character at s[i]: its code point, and i moved past it; false for bytes that are
// not UTF-8.
bool decode(std::string_view s, std::size_t& i, char32_t* cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the number of bytes that follow: 0xC3 >> 5 is 6, so one;
    // 0xE2 >> 4 is 14, so two. A continuation byte (0x80 to 0xBF) cannot start a character and
    // gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // The last byte of the character must lie inside the text, so a sequence cut off at the end is
    // refused before the loop reads past it. A single byte needs no such test.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0))
        return false;
    // The mask drops the length bits of the first byte, leaving 5, 4 or 3 bits for one, two or
    // three following bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9, an e with an acute accent.
    char32_t v = extra == 0 ? b : b & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((c & 0xc0) != 0x80) return false;
        v = v << 6 | (c & 0x3f);
    }
    // i moves only on success, so after a failure it still points at the bad character.
    i += static_cast<std::size_t>(extra) + 1;
    *cp = v;
    return true;
}

// The reverse of decode, with the length chosen by the size of the code point: U+0439 becomes D0
// B9, from 0xC0 | 0x10 and 0x80 | 0x39.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3f));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// The folded form of one character, appended: lower case, no accents, a hyphen as a space.
void fold_char(std::string& out, char32_t cp) {
    // folds_to repeats this ASCII rule inline for speed. The two must change together, or a folded
    // query would no longer match the names it should.
    if (cp < 0x80) {
        const char c = static_cast<char>(cp);
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == '-' ? ' ' : c;
    } else if (cp >= 0xc0 && cp < 0xc0 + kLatin.size() && *kLatin[cp - 0xc0]) {
        // The table covers U+00C0 to U+017F. U+00E9 has index 0x29 = 41, an "e"; an entry of two
        // letters makes the folded text longer than one character.
        out += kLatin[cp - 0xc0];
    } else if (cp >= 0x218 && cp <= 0x21b) {
        // S and T with a comma below, which lie beyond the end of the table.
        out += cp < 0x21a ? 's' : 't';
    } else if (cp >= 0x300 && cp <= 0x36f) {
        // Combining accents go with the letters they sit on.
    } else if (cp >= 0x410 && cp <= 0x42f) {
        // Cyrillic capitals stand 0x20 below their small letters (U+0410 to U+0430), those from
        // U+0400 to U+040F 0x50 below (U+0401 to U+0451).
        append_utf8(out, cp + 0x20);
    } else if (cp >= 0x400 && cp <= 0x40f) {
        append_utf8(out, cp + 0x50);
    } else if (cp >= 0x391 && cp <= 0x3a9) {
        // Greek capitals, also 0x20 below their small letters: U+0391 becomes U+03B1.
        append_utf8(out, cp + 0x20);
    } else {
        // Whatever has no rule above stays as it is and so matches only itself.
        append_utf8(out, cp);
    }
}

// Folded text; false where it is not UTF-8.
bool fold(std::string_view s, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        if (!decode(s, i, &cp)) return false;
        fold_char(*out, cp);
    }
    return true;
}

// Whether a name of the file folds to `want`, compared as it is folded: most names differ
// in their first letter, so this stops early.
bool folds_to(std::string_view s, std::string_view want) {
    std::string piece;
    // How much of `want` the name has used up so far. It counts folded bytes, so it can run apart
    // from i, which counts bytes of the raw name.
    std::size_t matched = 0;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            char c = static_cast<char>(b);
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c == '-' ? ' ' : c;
            if (matched >= want.size() || want[matched] != c) return false;
            ++matched, ++i;
            continue;
        }
        char32_t cp = 0;
        if (!decode(s, i, &cp)) return false;
        piece.clear();
        fold_char(piece, cp);
        // A piece may be longer than one character ("ae") or empty (a combining accent), which
        // matches and uses up nothing. `matched` never passes the end of `want`, so substr cannot
        // throw.
        if (want.substr(matched, piece.size()) != piece) return false;
        matched += piece.size();
    }
    // Both must end together: "Paris" does not match a query for "paris nord", though each of its
    // letters did.
    return matched == want.size();
}

// The whole file in one string. A file that cannot be opened throws; one whose size cannot be told
// (tellg gives -1) comes back empty.
std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw SystemError("cannot read the list of places " + quote_value(path) +
                          " (install libtimezonemap-data, or set SKYVANE_PLACES)");
    std::string s;
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    f.seekg(0, std::ios::beg);
    if (size > 0) {
        s.resize(static_cast<std::size_t>(size));
        f.read(s.data(), size);
        // Keeps only the bytes really read, should the file turn out shorter than its measured
        // size.
        s.resize(static_cast<std::size_t>(f.gcount()));
    }
    return s;
}

// Columns of cities15000.txt.
enum Column {
    kName = 1,
    kAsciiName = 2,
    kAlternateNames = 3,
    kLatitude = 4,
    kLongitude = 5,
    kCountryCode = 8,
    kAdmin1 = 10,
    kPopulation = 14,
    kTimezone = 17,
    // The least number of columns a line needs to be used, which keeps the indexes above in range.
    kColumns = 19
};

// NaN marks text that is no number; find_towns drops such a town with its isfinite test.
double number(std::string_view s) {
    double v = 0;
    return read_real(s, &v) ? v : std::nan("");
}

// The maps hold copies, because the file text they are filled from is gone once read_names
// returns.
struct Names {
    std::map<std::string, std::string, std::less<>> regions;    // "FR.11" -> name
    std::map<std::string, std::string, std::less<>> countries;  // "FR" -> name
};

Names read_names(const std::string& dir) {
    Names n;
    const std::string admin = read_all(dir + "/admin1Codes.txt");
    for (std::string_view line : split(admin, '\n')) {
        const auto f = split(line, '\t');
        // emplace keeps the first entry where a key comes twice.
        if (f.size() >= 2) n.regions.emplace(std::string(f[0]), std::string(f[1]));
    }
    const std::string countries = read_all(dir + "/countryInfo.txt");
    for (std::string_view line : split(countries, '\n')) {
        // The country list carries comment lines that start with '#'.
        if (line.empty() || line[0] == '#') continue;
        const auto f = split(line, '\t');
        if (f.size() >= 5) n.countries.emplace(std::string(f[0]), std::string(f[4]));
    }
    return n;
}

// Whether one qualifier of the query (folded) names the town's region or country.
bool qualifies(const Town& t, std::string_view region_code, std::string_view q) {
    return folds_to(t.country_code, q) || folds_to(t.country, q) || folds_to(t.region, q) ||
           folds_to(region_code, q);
}

}  // namespace

std::string places_directory() {
    const char* dir = std::getenv("SKYVANE_PLACES");
    // A variable set to nothing counts as not set.
    return dir && *dir ? dir : kDefaultDirectory;
}

std::vector<Town> find_towns(std::string_view option, std::string_view query) {
    if (query.size() > kMaxQuery)
        throw InputError(std::string(option) + ": " + quote_value(query) + " is longer than " +
                         std::to_string(kMaxQuery) + " characters");
    // The cast matters: where char is signed, the bytes of non-ASCII letters are negative and
    // would pass for control characters.
    for (char c : query)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            throw InputError(std::string(option) + ": " + quote_value(query) +
                             " is not a place name (it holds control characters)");
    // split returns at least one piece, so parts[0] exists even for an empty query.
    const auto parts = split(query, ',');
    std::string name;
    if (!fold(trim(parts[0]), &name))
        throw InputError(std::string(option) + ": " + quote_value(query) +
                         " is not a place name (it is not UTF-8 text)");
    if (name.empty())
        throw InputError(std::string(option) + ": " + quote_value(query) +
                         " names no place (give a town's name, such as \"Paris, FR\")");
    std::vector<std::string> qualifiers;
    for (std::size_t k = 1; k < parts.size(); ++k) {
        std::string q;
        fold(trim(parts[k]), &q);
        // Empty qualifiers are left out, so "Paris," asks the same as "Paris".
        if (!q.empty()) qualifiers.push_back(q);
    }

    const std::string dir = places_directory();
    // Must outlive `hits`, whose views point into this string.
    const std::string cities = read_all(dir + "/cities15000.txt");
    std::vector<std::string_view> hits;
    std::array<std::string_view, kColumns> f;
    for (std::size_t at = 0; at < cities.size();) {
        std::size_t end = cities.find('\n', at);
        if (end == std::string::npos) end = cities.size();
        const std::string_view line(cities.data() + at, end - at);
        // Steps over the newline; after a last line without one, `at` passes the size and the loop
        // ends.
        at = end + 1;
        // Only the name columns, until a name matches.
        std::size_t col = 0, from = 0;
        // Stops at the alternate names instead of splitting every line in full, since few lines
        // match. A line that runs out of tabs early leaves col at kAlternateNames or less and is
        // skipped below.
        for (; col <= kAlternateNames; ++col) {
            const std::size_t tab = line.find('\t', from);
            if (tab == std::string_view::npos) break;
            f[col] = line.substr(from, tab - from);
            from = tab + 1;
        }
        if (col <= kAlternateNames) continue;
        bool match = folds_to(f[kName], name) || folds_to(f[kAsciiName], name);
        if (!match)
            for (std::string_view alt : split(f[kAlternateNames], ','))
                if ((match = folds_to(alt, name))) break;
        if (match) hits.push_back(line);
    }

    // The region and country files are read only when a town matched, so a name without a match
    // does not need them.
    const Names names = hits.empty() ? Names{} : read_names(dir);
    std::vector<Town> towns;
    for (std::string_view line : hits) {
        const auto cols = split(line, '\t');
        if (cols.size() < kColumns) continue;
        Town t;
        t.name = std::string(cols[kName]);
        t.country_code = std::string(cols[kCountryCode]);
        const std::string region_key = t.country_code + "." + std::string(cols[kAdmin1]);
        // A code without an entry leaves the region empty; the town is still kept.
        if (auto r = names.regions.find(region_key); r != names.regions.end()) t.region = r->second;
        if (auto c = names.countries.find(t.country_code); c != names.countries.end())
            t.country = c->second;
        t.lat = number(cols[kLatitude]);
        t.lon = number(cols[kLongitude]);
        t.zone = std::string(cols[kTimezone]);
        // atoll gives 0 for text that is no number, which puts the town last in the order.
        t.population = std::atoll(std::string(cols[kPopulation]).c_str());
        if (!std::isfinite(t.lat) || !std::isfinite(t.lon) || std::fabs(t.lat) > 90 ||
            std::fabs(t.lon) > 180 || t.zone.empty())
            continue;
        bool all = true;
        // Each qualifier must fit, in whatever order they were given; without qualifiers every
        // town passes.
        for (const std::string& q : qualifiers) all = all && qualifies(t, cols[kAdmin1], q);
        if (all) towns.push_back(std::move(t));
    }
    // A stable sort keeps towns of equal population in the order of the file.
    std::stable_sort(towns.begin(), towns.end(),
                     [](const Town& a, const Town& b) { return a.population > b.population; });
    return towns;
}

Town pick_town(std::string_view option, std::string_view query) {
    std::vector<Town> towns = find_towns(option, query);
    if (towns.empty())
        throw InputError(std::string(option) + ": no town of over 15,000 people is called " +
                         quote_value(query) + " (try skyvane-ephem places NAME)");
    // The size test comes first, so towns[1] is read only when it exists. 2,000,000 people against
    // 150,000 is a clear lead (10 * 150,000 = 1,500,000); against 250,000 it is not.
    if (towns.size() == 1 || towns[0].population >= kClearLead * towns[1].population)
        return towns[0];
    InputError e(std::string(option) + ": " + quote_value(query) + " names " +
                 std::to_string(towns.size()) +
                 " towns, none by far the largest; narrow it with \", REGION\" or \", COUNTRY\":");
    // Only the list is cut at kMaxCandidates; the message gives the full count.
    for (std::size_t k = 0; k < towns.size() && k < kMaxCandidates; ++k) {
        const Town& t = towns[k];
        e.more.push_back(t.name + ", " + (t.region.empty() ? "" : t.region + ", ") +
                         t.country_code + " (population " + std::to_string(t.population) + ")");
    }
    throw e;
}

std::string longitude_text(double lon_east) {
    // Rounds to whole minutes before splitting, so that 7.9999 becomes 480 minutes and "8:00E",
    // not "7:60E". -74.006 gives 4440 minutes, "74:00W".
    const long minutes = std::lround(std::fabs(lon_east) * 60);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld%c", minutes / 60, minutes % 60,
                  lon_east < 0 ? 'W' : 'E');
    return buf;
}

}  // namespace cli
