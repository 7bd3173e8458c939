// The longitude, latitude and radius series of the Sun, the Moon and the planets as data, and the
// one evaluator that reads them.
//
// A table row is written exactly as the published tables give it, column by column:
//     Coefficient | Function | Argument | Times
//     {+84378,      "sin",     "MB",      ""},
//     {+8,          "sin",     "MB",      "V"},
//     {+7,          "cos",     "2MB - 5LB", ""},
//     {+2511,       "—",       "—",       ""},    // a constant row
// The text columns are parsed at compile time (a name that is not one of the 29 fundamental
// arguments, or a malformed row, is a compile error), so every row can be checked against the
// published tables line by line.
//
// Evaluation: the sum over the rows, in the table's order, of coefficient * f(argument), times V
// where the row says so. Two ways to get f(argument):
//  - direct: std::sin / std::cos of the row's argument formed as sum of multiple * argument;
//  - fast: the sine and cosine of each fundamental argument once per call, the integer
//    multiples by repeated angle addition, and each row's combination by angle addition; the
//    rows are summed in four interleaved partial sums (the sum does not depend on the order
//    of the rows beyond rounding).
// The two differ by rounding only: a few units in the last place of each value.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "astro/args.h"

namespace astro::series {

using args::Arg;
using args::kArgCount;

inline constexpr std::string_view kArgNames[kArgCount] = {
    "LM", "GM", "FM", "DM", "OM", "LS", "I", "MA", "MB", "MC", "LA", "LB", "LC", "MD", "ME",
    "MF", "JA", "K",  "SA", "J",  "UA", "L", "UC", "NA", "NB", "NC", "PA", "PB", "PC"};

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
    static consteval bool is_dash(std::string_view s) { return s == "—" || s == "-" || s.empty(); }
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
            term[nterms++] =
                Term{static_cast<std::uint8_t>(found), static_cast<std::int8_t>(sign * mult)};
            first = false;
            sign = 1;
        }
        if (nterms == 0) throw BadSeriesRow{"empty argument"};
    }
};

// ---- Multiples of the fundamental arguments needed by a set of tables. ----

// The multiples used, one bit per multiple k (bit k), per argument.
using MultipleSet = std::array<std::uint64_t, kArgCount>;

template <std::size_t N>
consteval void note_multiples(const Row (&rows)[N], MultipleSet& used) {
    for (const Row& r : rows) {
        for (int t = 0; t < r.nterms; ++t) {
            const int m = r.term[t].mult < 0 ? -r.term[t].mult : r.term[t].mult;
            if (m > 63) throw BadSeriesRow{"multiple too large for the table of multiples"};
            used[r.term[t].arg] |= std::uint64_t{1} << m;
        }
    }
}

// Layout of the table of multiples: for argument a, the entry of multiple k (1 .. maxmult[a])
// is at offset[a] + k - 1. Only the multiples in needed[a] are computed: those used, and
// those they are built from (k from k/2 and k - k/2, down to 1).
struct MultipleLayout {
    std::array<int, kArgCount> maxmult{};
    std::array<int, kArgCount> offset{};
    MultipleSet needed{};
    int total = 0;
};

consteval MultipleLayout make_layout(MultipleSet used) {
    MultipleLayout l;
    for (int a = 0; a < kArgCount; ++a) {
        std::uint64_t need = used[a];
        for (int k = 63; k >= 2; --k) {
            if (need >> k & 1)
                need |= std::uint64_t{1} << (k / 2) | std::uint64_t{1} << (k - k / 2);
        }
        int maxk = 0;
        for (int k = 1; k < 64; ++k) {
            if (need >> k & 1) maxk = k;
        }
        l.needed[a] = need;
        l.maxmult[a] = maxk;
        l.offset[a] = l.total;
        l.total += maxk;
    }
    return l;
}

// sin and cos of moderate arguments (|x| below about 1e5; the fundamental arguments lie in
// (-2pi, 2pi)): reduction by the nearest multiple of pi/2 with a two-part constant, then the
// fdlibm kernel polynomials on [-pi/4, pi/4]. Within about 1 ulp of std::sin and std::cos.
namespace detail {
inline constexpr double kTwoOverPi = 6.36619772367581382433e-01;
inline constexpr double kPio2Hi = 1.57079632673412561417e+00;  // 33 bits of pi/2
inline constexpr double kPio2Lo = 6.07710050650619224932e-11;  // pi/2 - kPio2Hi
inline constexpr double kRound = 6755399441055744.0;  // 1.5 * 2^52: adding it rounds to integer

[[gnu::always_inline]] inline double nearest_quadrant(double x) {
    return (x * kTwoOverPi + kRound) - kRound;
}
[[gnu::always_inline]] inline double reduce(double x, double fn) {
    return (x - fn * kPio2Hi) - fn * kPio2Lo;
}
[[gnu::always_inline]] inline double kernel_sin(double r) {
    const double z = r * r;
    return r + (z * r) * (-1.66666666666666324348e-01 +
                          z * (8.33333333332248946124e-03 +
                               z * (-1.98412698298579493134e-04 +
                                    z * (2.75573137070700676789e-06 +
                                         z * (-2.50507602534068634195e-08 +
                                              z * 1.58969099521155010221e-10)))));
}
[[gnu::always_inline]] inline double kernel_cos(double r) {
    const double z = r * r;
    const double cz =
        z * (4.16666666666666019037e-02 +
             z * (-1.38888888888741095749e-03 +
                  z * (2.48015872894767294178e-05 +
                       z * (-2.75573143513906633035e-07 +
                            z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + z * cz);
}
// Quadrant q: (sin, cos) = (sr, cr), (cr, -sr), (-sr, -cr), (-cr, sr); without branches, as
// q follows no pattern.
[[gnu::always_inline]] inline void by_quadrant(double fn, double sr, double cr, double* s,
                                               double* c) {
    const unsigned q = static_cast<unsigned>(static_cast<int>(fn)) & 3u;
    const double v[2] = {sr, cr};
    const double sign_s = (q & 2u) ? -1.0 : 1.0;
    const double sign_c = ((q + 1u) & 2u) ? -1.0 : 1.0;
    *s = sign_s * v[q & 1u];
    *c = sign_c * v[(q + 1u) & 1u];
}
}  // namespace detail

[[gnu::always_inline]] inline void small_sincos(double x, double* s, double* c) {
    const double fn = detail::nearest_quadrant(x);
    const double r = detail::reduce(x, fn);
    detail::by_quadrant(fn, detail::kernel_sin(r), detail::kernel_cos(r), s, c);
}
[[gnu::always_inline]] inline double small_cos(double x) {
    double s, c;
    small_sincos(x, &s, &c);
    return c;
}

// small_sincos of N values at once, written as plain loops over arrays so that the compiler
// can evaluate two (or more) at a time.
template <int N>
[[gnu::always_inline]] inline void block_sincos(const double* x, double* s, double* c) {
    double fn[N], r[N], sr[N], cr[N];
    for (int i = 0; i < N; ++i) fn[i] = detail::nearest_quadrant(x[i]);
    for (int i = 0; i < N; ++i) r[i] = detail::reduce(x[i], fn[i]);
    for (int i = 0; i < N; ++i) sr[i] = detail::kernel_sin(r[i]);
    for (int i = 0; i < N; ++i) cr[i] = detail::kernel_cos(r[i]);
    for (int i = 0; i < N; ++i) detail::by_quadrant(fn[i], sr[i], cr[i], &s[i], &c[i]);
}

// cos and sin of k * x for every needed argument and multiple.
template <const MultipleLayout& Layout>
struct Multiples {
    double c[Layout.total > 0 ? Layout.total : 1];
    double s[Layout.total > 0 ? Layout.total : 1];

    // arg: the 29 normalised fundamental arguments in radians.
    [[gnu::always_inline]] inline void compute(const double* arg) {
        double x[kUsed], s1[kUsed], c1[kUsed];
        for (int u = 0; u < kUsed; ++u) x[u] = arg[kUsedArgs[u]];
        block_sincos<kUsed>(x, s1, c1);
        [&]<int... U>(std::integer_sequence<int, U...>) {
            (fill<U>(s1[U], c1[U]), ...);
        }
        (std::make_integer_sequence<int, kUsed>{});
    }

  private:
    // The argument whose entries start at offset O.
    template <int O>
    static constexpr int kArgAt = [] {
        for (int a = 0; a < kArgCount; ++a) {
            if (Layout.maxmult[a] > 0 && Layout.offset[a] == O) return a;
        }
        return -1;
    }();

    static constexpr int kUsed = [] {
        int n = 0;
        for (int a = 0; a < kArgCount; ++a) n += Layout.maxmult[a] > 0;
        return n;
    }();
    static constexpr std::array<int, kUsed> kUsedArgs = [] {
        std::array<int, kUsed> u{};
        int n = 0;
        for (int a = 0; a < kArgCount; ++a) {
            if (Layout.maxmult[a] > 0) u[n++] = a;
        }
        return u;
    }();

    // e^{ikx} for k = 1 .. n, each from two lower multiples, e^{ikx} = e^{i(k/2)x} e^{i(k-k/2)x},
    // so that the chain of dependent products is short (about log2 n long).
    template <int U>
    [[gnu::always_inline]] inline void fill(double s1, double c1) {
        constexpr int a = kUsedArgs[U];
        constexpr int n = Layout.maxmult[a];
        constexpr int o = Layout.offset[a];
        s[o] = s1;
        c[o] = c1;
        [&]<int... J>(std::integer_sequence<int, J...>) {
            (step<o, J + 2>(), ...);
        }
        (std::make_integer_sequence<int, n - 1>{});
    }
    template <int O, int Kk>
    [[gnu::always_inline]] inline void step() {
        if constexpr (!(Layout.needed[kArgAt<O>] >> Kk & 1)) return;
        constexpr int a = O + Kk / 2 - 1;
        constexpr int b = O + (Kk - Kk / 2) - 1;
        c[O + Kk - 1] = c[a] * c[b] - s[a] * s[b];
        s[O + Kk - 1] = s[a] * c[b] + c[a] * s[b];
    }

  public:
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

    // cos and sin of the row's argument (1 and 0 for a constant row).
    template <const Row& R>
    [[gnu::always_inline]] inline void both(double& re, double& im) const {
        if constexpr (R.fn == Fn::constant) {
            re = 1.0;
            im = 0.0;
        } else {
            term<R.term[0]>(re, im);
            if constexpr (R.nterms >= 2) mul<R.term[1]>(re, im);
            if constexpr (R.nterms >= 3) mul<R.term[2]>(re, im);
            if constexpr (R.nterms >= 4) mul<R.term[3]>(re, im);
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

// Fast: the sum of the rows of Table, with the trigonometric values from Multiples. The rows
// go round-robin into four partial sums, added at the end: the rows may be summed in any order,
// and four short chains of additions finish sooner than one long one.
template <const auto& Table, class M>
[[gnu::always_inline]] inline double evaluate(const M& mult, double V) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        ((sum[I % 4] +=
          [&] {
              constexpr const Row& r = Table[I];
              const double t = r.coef * mult.template value<Table[I]>();
              if constexpr (r.timesV) {
                  return t * V;
              } else {
                  return t;
              }
          }()),
         ...);
        return (sum[0] + sum[1]) + (sum[2] + sum[3]);
    }
    (std::make_index_sequence<std::size(Table)>{});
}

// The rate of a row's argument: the sum of its multiples of the arguments' rates (Rates[a],
// radians per unit of time).
template <const auto& Rates>
consteval double argument_rate(const Row& r) {
    double x = 0;
    for (int t = 0; t < r.nterms; ++t) x += r.term[t].mult * Rates[r.term[t].arg];
    return x;
}

// evaluate(), and beside it the sum's rate of change: each row differentiated through its
// argument (d sin x = cos x dx, d cos x = -sin x dx) and, for a row times V, through V's rate
// dV as well. The sum itself is formed exactly as evaluate() forms it, to the bit.
template <const auto& Table, const auto& Rates, class M>
[[gnu::always_inline]] inline double evaluate_with_rate(const M& mult, double V, double dV,
                                                        double* rate) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        double d[4] = {0.0, 0.0, 0.0, 0.0};
        (
            [&] {
                constexpr const Row& r = Table[I];
                if constexpr (r.fn == Fn::constant) {
                    const double t = r.coef * 1.0;
                    if constexpr (r.timesV) {
                        sum[I % 4] += t * V;
                        d[I % 4] += t * dV;
                    } else {
                        sum[I % 4] += t;
                    }
                } else {
                    double re, im;
                    mult.template both<Table[I]>(re, im);
                    constexpr double cx = r.coef * argument_rate<Rates>(r);
                    const double t = r.coef * (r.fn == Fn::sin ? im : re);
                    const double dt = r.fn == Fn::sin ? cx * re : -cx * im;
                    if constexpr (r.timesV) {
                        sum[I % 4] += t * V;
                        d[I % 4] += dt * V + t * dV;
                    } else {
                        sum[I % 4] += t;
                        d[I % 4] += dt;
                    }
                }
            }(),
            ...);
        *rate = (d[0] + d[1]) + (d[2] + d[3]);
        return (sum[0] + sum[1]) + (sum[2] + sum[3]);
    }
    (std::make_index_sequence<std::size(Table)>{});
}

// Direct: the plain sum in the table's order, each row's function applied to its combined
// argument.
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
