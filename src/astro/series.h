// The series of Parts 3.2 to 3.6 as data, and the one evaluator that reads them.
//
// A table row is written exactly as the spec prints it, column by column:
//     Coefficient | Function | Argument | Times
//     {+84378,      "sin",     "MB",      ""},
//     {+8,          "sin",     "MB",      "V"},
//     {+7,          "cos",     "2MB - 5LB", ""},
//     {+2511,       "—",       "—",       ""},    // a constant row
// The text columns are parsed at compile time (a name that is not one of the 29 fundamental
// arguments of Part 3.1, or a malformed row, is a compile error), so every row can be checked
// against the spec line by line.
//
// Evaluation (Part 3.1 "Series"): the sum over the rows, in the table's order, of
// coefficient * f(argument), times V where the row says so. Two ways to get f(argument):
//  - direct: std::sin / std::cos of the row's argument formed as sum of multiple * argument;
//  - fast: the sine and cosine of each fundamental argument once per call, the integer
//    multiples by repeated angle addition, and each row's combination by angle addition.
// Both sum the same products in the same order; only the trigonometric values differ, by a few
// units in the last place.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "astro/trace.h"

namespace astro::series {

using debug::Arg;
using debug::kArgCount;

inline constexpr std::string_view kArgNames[kArgCount] = {
    "LM", "GM", "FM", "DM", "OM", "LS", "I",  "MA", "MB", "MC", "LA", "LB", "LC", "MD", "ME",
    "MF", "JA", "K",  "SA", "J",  "UA", "L",  "UC", "NA", "NB", "NC", "PA", "PB", "PC"};

enum class Fn : std::uint8_t { sin, cos, constant };

struct Term {
    std::uint8_t arg = 0;  // an Arg
    std::int8_t mult = 0;  // the integer multiple, sign included
};

inline constexpr int kMaxTerms = 4;

// Throwing in a constant expression makes the row a compile error.
struct BadSeriesRow {
    const char* what;
};

struct Row {
    double coef = 0;
    Fn fn = Fn::constant;
    std::uint8_t nterms = 0;
    std::array<Term, kMaxTerms> term{};
    bool timesV = false;

    consteval Row(double coefficient, std::string_view function, std::string_view argument,
                  std::string_view times)
        : coef(coefficient) {
        if (function == "sin") {
            fn = Fn::sin;
        } else if (function == "cos") {
            fn = Fn::cos;
        } else if (is_dash(function)) {
            fn = Fn::constant;
        } else {
            throw BadSeriesRow{"Function must be sin, cos or —"};
        }
        if (fn == Fn::constant) {
            if (!is_dash(argument)) throw BadSeriesRow{"a constant row has the argument —"};
        } else {
            parse_argument(argument);
        }
        if (times == "V") {
            timesV = true;
        } else if (!times.empty()) {
            throw BadSeriesRow{"Times must be V or empty"};
        }
    }

private:
    static consteval bool is_dash(std::string_view s) {
        return s == "—" || s == "-" || s.empty();
    }
    static consteval bool upper(char c) { return c >= 'A' && c <= 'Z'; }
    static consteval bool digit(char c) { return c >= '0' && c <= '9'; }

    // An integer combination such as "GM + 16LS - 18LA"; the minus may be ASCII or U+2212.
    consteval void parse_argument(std::string_view s) {
        std::size_t i = 0;
        int sign = 1;
        bool first = true;
        for (;;) {
            while (i < s.size() && s[i] == ' ') ++i;
            if (i == s.size()) break;
            if (s[i] == '+') {
                sign = 1;
                ++i;
            } else if (s[i] == '-') {
                sign = -1;
                ++i;
            } else if (s.substr(i, 3) == "\xE2\x88\x92") {  // U+2212 minus sign
                sign = -1;
                i += 3;
            } else if (!first) {
                throw BadSeriesRow{"terms must be joined by + or -"};
            }
            while (i < s.size() && s[i] == ' ') ++i;
            int mult = 0;
            bool has_mult = false;
            while (i < s.size() && digit(s[i])) {
                mult = mult * 10 + (s[i] - '0');
                has_mult = true;
                ++i;
            }
            if (!has_mult) mult = 1;
            std::size_t j = i;
            while (j < s.size() && upper(s[j])) ++j;
            const std::string_view name = s.substr(i, j - i);
            i = j;
            int found = -1;
            for (int a = 0; a < kArgCount; ++a) {
                if (kArgNames[a] == name) found = a;
            }
            if (found < 0) throw BadSeriesRow{"unknown fundamental argument"};
            if (mult == 0 || mult > 127) throw BadSeriesRow{"bad multiple"};
            if (nterms == kMaxTerms) throw BadSeriesRow{"too many terms"};
            term[nterms++] = Term{static_cast<std::uint8_t>(found),
                                  static_cast<std::int8_t>(sign * mult)};
            first = false;
            sign = 1;
        }
        if (nterms == 0) throw BadSeriesRow{"empty argument"};
    }
};

// ---- Multiples of the fundamental arguments needed by a set of tables. ----

template <std::size_t N>
consteval void note_multiples(const Row (&rows)[N], std::array<int, kArgCount>& maxmult) {
    for (const Row& r : rows) {
        for (int t = 0; t < r.nterms; ++t) {
            const int m = r.term[t].mult < 0 ? -r.term[t].mult : r.term[t].mult;
            if (m > maxmult[r.term[t].arg]) maxmult[r.term[t].arg] = m;
        }
    }
}

// Layout of the table of multiples: for argument a, the entries k = 1 .. maxmult[a] are at
// offset[a] + k - 1.
struct MultipleLayout {
    std::array<int, kArgCount> maxmult{};
    std::array<int, kArgCount> offset{};
    int total = 0;
};

consteval MultipleLayout make_layout(std::array<int, kArgCount> maxmult) {
    MultipleLayout l;
    l.maxmult = maxmult;
    for (int a = 0; a < kArgCount; ++a) {
        l.offset[a] = l.total;
        l.total += maxmult[a];
    }
    return l;
}

// cos and sin of k * x for every needed argument and multiple.
template <const MultipleLayout& Layout>
struct Multiples {
    double c[Layout.total > 0 ? Layout.total : 1];
    double s[Layout.total > 0 ? Layout.total : 1];

    // arg: the 29 normalised fundamental arguments in radians.
    void compute(const double* arg) {
        for (int a = 0; a < kArgCount; ++a) {
            const int n = Layout.maxmult[a];
            if (n == 0) continue;
            const int o = Layout.offset[a];
            double c1, s1;
            ::sincos(arg[a], &s1, &c1);
            c[o] = c1;
            s[o] = s1;
            for (int k = 1; k < n; ++k) {  // e^{i(k+1)x} = e^{ikx} * e^{ix}
                c[o + k] = c[o + k - 1] * c1 - s[o + k - 1] * s1;
                s[o + k] = s[o + k - 1] * c1 + c[o + k - 1] * s1;
            }
        }
    }

    template <const Row& R>
    [[gnu::always_inline]] inline double value() const {
        if constexpr (R.fn == Fn::constant) {
            return 1.0;
        } else {
            double re, im;
            term<R.term[0]>(re, im);
            if constexpr (R.nterms >= 2) mul<R.term[1]>(re, im);
            if constexpr (R.nterms >= 3) mul<R.term[2]>(re, im);
            if constexpr (R.nterms >= 4) mul<R.term[3]>(re, im);
            if constexpr (R.fn == Fn::sin) {
                return im;
            } else {
                return re;
            }
        }
    }

private:
    template <Term T>
    [[gnu::always_inline]] inline void term(double& re, double& im) const {
        constexpr int m = T.mult < 0 ? -T.mult : T.mult;
        constexpr int idx = Layout.offset[T.arg] + m - 1;
        re = c[idx];
        im = T.mult < 0 ? -s[idx] : s[idx];
    }
    template <Term T>
    [[gnu::always_inline]] inline void mul(double& re, double& im) const {
        double tr, ti;
        term<T>(tr, ti);
        const double r = re * tr - im * ti;
        im = re * ti + im * tr;
        re = r;
    }
};

// ---- The evaluator. ----

// Fast: the sum of the rows of Table in order, with the trigonometric values from Multiples.
template <const auto& Table, class M>
[[gnu::always_inline]] inline double evaluate(const M& mult, double V) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        double sum = 0.0;
        ((sum += [&] {
             constexpr const Row& r = Table[I];
             const double t = r.coef * mult.template value<Table[I]>();
             if constexpr (r.timesV) {
                 return t * V;
             } else {
                 return t;
             }
         }()),
         ...);
        return sum;
    }(std::make_index_sequence<std::size(Table)>{});
}

// Direct: the same sum, each row's function applied to its combined argument.
inline double direct_value(const Row& r, const double* arg) {
    if (r.fn == Fn::constant) return 1.0;
    double x = r.term[0].mult * arg[r.term[0].arg];
    for (int t = 1; t < r.nterms; ++t) x += r.term[t].mult * arg[r.term[t].arg];
    return r.fn == Fn::sin ? std::sin(x) : std::cos(x);
}

template <const auto& Table>
double evaluate_direct(const double* arg, double V) {
    double sum = 0.0;
    for (const Row& r : Table) {
        double t = r.coef * direct_value(r, arg);
        if (r.timesV) t = t * V;
        sum += t;
    }
    return sum;
}

}  // namespace astro::series
