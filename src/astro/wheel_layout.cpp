#include "astro/wheel_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "astro/aspects.h"
#include "astro/circle.h"

namespace astro {

namespace {

// Least-squares positions x for increasing targets u with x[k+1] - x[k] >= gap[k]: with
// offset[k] the sum of the gaps before k, v[k] = u[k] - offset[k] is an isotonic regression,
// solved by pooling adjacent blocks that are out of order. Returns the positions; first_block
// receives the length of the first block of glyphs that ended up packed tight.
std::vector<double> pack(const std::vector<double>& u, const std::vector<double>& offset,
                         std::size_t* first_block) {
    struct Block {
        double sum;
        std::size_t count;
        double mean() const { return sum / double(count); }
    };
    std::vector<Block> blocks;
    for (std::size_t k = 0; k < u.size(); ++k) {
        blocks.push_back({u[k] - offset[k], 1});
        while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() >= blocks.back().mean()) {
            blocks[blocks.size() - 2].sum += blocks.back().sum;
            blocks[blocks.size() - 2].count += blocks.back().count;
            blocks.pop_back();
        }
    }
    std::vector<double> x;
    x.reserve(u.size());
    for (const Block& b : blocks)
        for (std::size_t i = 0; i < b.count; ++i) x.push_back(b.mean() + offset[x.size()]);
    *first_block = blocks.front().count;
    return x;
}

}  // namespace

double wheel_angle(double longitude, double ascendant) {
    return normalise(longitude - ascendant);
}

std::vector<double> spread_glyphs(const std::vector<double>& angles, double min_gap) {
    return spread_glyphs(angles, std::vector<double>(angles.size(), min_gap / 2));
}

std::vector<double> spread_glyphs(const std::vector<double>& angles,
                                  const std::vector<double>& half_widths) {
    const std::size_t n = angles.size();
    std::vector<double> out(n);
    if (n == 0) return out;
    double total = 0;
    for (double h : half_widths) total += 2 * h;
    const double shrink = total > 360.0 ? 360.0 / total : 1.0;
    std::vector<double> half(n);
    for (std::size_t i = 0; i < n; ++i) half[i] = half_widths[i] * shrink;

    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = normalise(angles[i]);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return t[a] < t[b]; });

    // The ring is cut open at its widest empty stretch, where spreading is least likely to
    // reach round to the other end.
    std::size_t start = 0;
    double widest = -1;
    for (std::size_t k = 0; k < n; ++k) {
        const double next = k + 1 < n ? t[order[k + 1]] : t[order[0]] + 360.0;
        const double room = next - t[order[k]] - half[order[k]] - half[order[(k + 1) % n]];
        if (room > widest) {
            widest = room;
            start = (k + 1) % n;
        }
    }
    std::rotate(order.begin(), order.begin() + std::ptrdiff_t(start), order.end());
    std::vector<double> u(n);
    for (std::size_t k = 0; k < n; ++k) {
        u[k] = t[order[k]];
        if (k > 0 && u[k] < u[k - 1]) u[k] += 360.0;
    }

    // Packed blocks may still meet across the cut: then the first block is moved behind the
    // last one (a full turn on) and the whole is packed again. Every round joins at least two
    // blocks, so n rounds suffice.
    std::vector<double> x, offset(n);
    for (std::size_t round = 0; round <= n; ++round) {
        offset[0] = 0;
        for (std::size_t k = 1; k < n; ++k)
            offset[k] = offset[k - 1] + half[order[k - 1]] + half[order[k]];
        std::size_t first = 0;
        x = pack(u, offset, &first);
        const double across = half[order.front()] + half[order.back()];
        if (n == 1 || x.front() + 360.0 - x.back() >= across - 1e-9 || first == n) break;
        std::rotate(u.begin(), u.begin() + std::ptrdiff_t(first), u.end());
        std::rotate(order.begin(), order.begin() + std::ptrdiff_t(first), order.end());
        for (std::size_t k = n - first; k < n; ++k) u[k] += 360.0;
    }
    for (std::size_t k = 0; k < n; ++k) out[order[k]] = normalise(x[k]);
    return out;
}

std::vector<AspectLine> aspect_lines(int points, bool same_chart) {
    std::vector<AspectLine> lines;
    for (int i = 0; i < points; ++i) {
        for (int j = same_chart ? i + 1 : 0; j < points; ++j) {
            if (std::strcmp(aspgrid[i][j], kAspectCodes[0]) != 0 && aspgrid[i][j][0] != '\0')
                lines.push_back({i, j, aspgrid[i][j]});
        }
    }
    return lines;
}

}  // namespace astro
