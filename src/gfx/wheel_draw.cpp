// The chart wheel as a drawing: rings, cusps, points with their labels, aspect lines and the
// header, all sized from the picture so that nothing overlaps at any size.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "astro/planets.h"
#include "astro/start.h"
#include "astro/zodiac.h"
#include "gfx/wheel.h"
#include "gfx/wheel_theme.h"
#include "gfx_font_symbols.h"

namespace gfx {

namespace {

using draw::Point;
using fontdata::Symbol;

using draw::kDegree;

// The wheel's frame: centre, outer radius in pixels, and the wheel angle (degrees
// counter-clockwise from the Ascendant) at a distance from the centre turned into a point.
struct Frame {
    double cx, cy, radius;
    // Half a turn is added so that angle 0 falls on the left, at (cx - r, cy). The sine is
    // subtracted because y grows downwards: angle 90 comes out at (cx, cy + r), the bottom, which
    // makes growing angles run counter-clockwise.
    Point at(double angle, double r) const {
        return {cx + r * std::cos((180.0 + angle) * kDegree),
                cy - r * std::sin((180.0 + angle) * kDegree)};
    }
};

// The astrology face's symbols are about 22 units high.
constexpr double kSymbolUnits = 22.0;

// The width of the ink alone, without side bearings: a glyph 20 units wide drawn 11 pixels high
// measures 20 * 11 / 22 = 10 pixels.
double symbol_width(Symbol s, double height) {
    const fontdata::SymbolGlyph& g = fontdata::symbol_glyphs[int(s)];
    return (g.xmax - g.xmin) * height / kSymbolUnits;
}

// A symbol's strokes, its inked box centred on the point.
draw::Lines symbol_lines(Symbol s, Point centre, double height, uint32_t colour, double width) {
    const fontdata::SymbolGlyph& g = fontdata::symbol_glyphs[int(s)];
    const double k = height / kSymbolUnits;
    // The middle of the inked box is subtracted from each point below, so the symbol is centred by
    // what is visible and not by the glyph's origin.
    const double mx = (g.xmin + g.xmax) / 2.0, my = (g.ymin + g.ymax) / 2.0;
    draw::Lines out{{}, colour, width};
    bool pen_down = false;
    for (int i = 0; i < g.count; ++i) {
        const fontdata::SymbolPoint& p = fontdata::symbol_points[g.first + i];
        if (p.x == fontdata::symbol_pen_up) {
            pen_down = false;
            continue;
        }
        // A path is opened when a point follows a pen-up, not at the pen-up itself. Two pen-ups in
        // a row, or one at the end, therefore leave no empty path behind.
        if (!pen_down) out.paths.emplace_back();
        out.paths.back().push_back({centre.x + (p.x - mx) * k, centre.y + (p.y - my) * k});
        pen_down = true;
    }
    return out;
}

draw::Lines segment(Point a, Point b, uint32_t colour, double width) {
    return {{{a, b}}, colour, width};
}

// Text centred on a point (its capitals' middle there).
draw::Text centred(std::string text, Point c, double size, uint32_t colour, bool bold = false) {
    // The y of a text is its baseline, so it moves down by half the capitals' height to bring
    // their middle onto the point.
    return {{c.x, c.y + draw::kCapHeight * size / 2},
            std::move(text),
            size,
            colour,
            draw::Anchor::middle,
            bold};
}

// Makes an id from a point's name by dropping the spaces and lowering the letters. The cast
// matters because tolower is undefined for a negative char.
std::string lower(const char* s) {
    std::string out;
    for (; *s; ++s)
        if (*s != ' ') out += char(std::tolower(static_cast<unsigned char>(*s)));
    return out;
}

// One point on a ring: a body, an angle of the chart, or the Descendant or Imum Coeli.
struct RingPoint {
    int point;  // index into the chart points, or -1 for DC and IC
    std::string id;
    double longitude;
    int symbol;        // a Symbol, or -1 for a name in letters
    std::string name;  // "AC" ...
    uint32_t colour;
    bool retro;
};

// The ids and letters of the four angles of the chart points.
constexpr const char* kAngleNames[astro::kPointCount - kWheelBodies] = {"AC", "MC", "Vx", "EP"};

// The first kPointCount entries keep the order of the chart points, so entry i is chart point i;
// the panel and the aspect lines index the result that way. DC and IC come after them and carry -1
// because they have no place in the chart's arrays.
std::vector<RingPoint> ring_points(const WheelChart& c, const WheelColours& th,
                                   bool with_axes_ends) {
    std::vector<RingPoint> out;
    for (int i = 0; i < astro::kPointCount; ++i) {
        const std::size_t k = std::size_t(i);
        RingPoint p{i,
                    i < kWheelBodies ? lower(astro::kPointNames[i]) : lower(astro::kPointShort[i]),
                    c.points[k],
                    i < kWheelBodies ? i : -1,
                    i < kWheelBodies ? "" : kAngleNames[i - kWheelBodies],
                    i < kWheelBodies ? th.body[i] : th.angle,
                    c.retro[k]};
        out.push_back(std::move(p));
    }
    if (with_axes_ends) {
        // The opposite point is not brought back below 360 here: an Ascendant at 190 gives a
        // Descendant at 370.
        out.push_back({-1, "dc", c.points[astro::kAscendant] + 180.0, -1, "DC", th.angle, false});
        out.push_back({-1, "ic", c.points[astro::kMidheaven] + 180.0, -1, "IC", th.angle, false});
    }
    return out;
}

// A label: degrees, the sign, minutes, and the retrograde mark, read left to right.
struct LabelText {
    std::string degrees, minutes;
    int sign;
    bool retro;
};
LabelText label_text(double longitude, bool retro) {
    // The conversion leaves its result in the globals PLDEG, PLMIN and PLSGN. They are read out
    // before this function returns, since the next call overwrites them.
    astro::convpl(longitude);
    char min[16];
    std::snprintf(min, sizeof min, "%02d\u2032", astro::PLMIN);
    int sign = 0;
    for (int s = 0; s < 12; ++s)
        if (std::strcmp(astro::PLSGN, astro::kSignCodes[s]) == 0) sign = s;
    return {std::to_string(astro::PLDEG) + "\u00B0", min, sign, retro};
}

// The sizes of one ring's symbols and labels, in pixels.
struct RingStyle {
    double em;      // label text
    double symbol;  // a body's symbol, high
    double pad;
    double tick;  // the pointer's mark on the zodiac ring
    double sign_gap() const { return 0.12 * em; }
    double sign_height() const { return 0.8 * em; }
};

// Adds up the same pieces that Builder::label advances over: degrees, gap, sign, gap, minutes and
// the optional R with its thin space. The two must change together, or the reserved boxes no
// longer fit the drawn labels.
double label_width(const LabelText& l, const RingStyle& style) {
    double w = draw::text_width(l.degrees, style.em) + draw::text_width(l.minutes, style.em) +
               symbol_width(Symbol(int(Symbol::aries) + l.sign), style.sign_height()) +
               2 * style.sign_gap();
    if (l.retro) w += draw::text_width("\u2009R", style.em);
    return w;
}
double label_height(const RingStyle& style) {
    return 1.05 * style.em;
}
// The widest label any point can have.
double widest_label(const RingStyle& style) {
    // Degrees and minutes are fixed at their two-digit form with the retrograde mark; the loop is
    // there because the sign symbols differ in width. A ring's depth thus depends on its style and
    // not on the chart.
    double w = 0;
    for (int s = 0; s < 12; ++s)
        w = std::max(w, label_width({"29\u00B0", "59\u2032", s, true}, style));
    return w;
}

// The distance from a box's centre to its edge along the unit direction (c, s).
double reach(double w, double h, double c, double s) {
    // A ray nearly parallel to a pair of sides never meets them, so that distance becomes huge and
    // the other one wins. For a box of 40 by 20 and the direction (0.6, 0.8) the distances are
    // 33.3 and 12.5, and the result is 12.5.
    const double along_x = std::abs(c) > 1e-9 ? w / 2 / std::abs(c) : 1e18;
    const double along_y = std::abs(s) > 1e-9 ? h / 2 / std::abs(s) : 1e18;
    return std::min(along_x, along_y);
}

struct Placed {
    double shown;        // display angle
    Point symbol;        // centre of the symbol
    double symbol_size;  // its box, square
    Point label;         // centre of the label
    double label_w, label_h;
};

// Places a ring's points: symbols on the ring at edge + dir * (tick + pad + symbol / 2), labels
// further out or in along the same ray, spread apart so that no two boxes meet.
class Ring {
  public:
    // The edge is the radius of the zodiac circle the ring starts from, and dir is -1 for inwards
    // or 1 for outwards. Frame and style are copied, so the ring does not depend on the caller's
    // objects.
    Ring(const Frame& f, const RingStyle& style, double edge, int dir)
        : f_(f), st_(style), edge_(edge), dir_(dir) {}

    // In a single chart with R = 1000 the inner edge is at 870, tick 18, pad 10 and symbol 62, so
    // the symbols' centres lie at 870 - (18 + 10 + 31) = 811.
    double symbol_radius() const { return edge_ + dir_ * (st_.tick + st_.pad + st_.symbol / 2); }
    // How far from the zodiac edge the ring reaches at worst.
    double depth() const {
        // The symbol's box reaches furthest along a diagonal.
        return st_.tick + st_.pad + st_.symbol * (0.5 + std::sqrt(0.5)) + st_.pad +
               widest_label(st_) + st_.pad;
    }

    // Symbol and label share one ray. The gap between their centres is found with a single box as
    // large as both together plus two pads: for a symbol of 20, a label 40 wide and a pad of 2 on
    // a horizontal ray, 64 / 2 = 32, which is 10 + 20 and one pad between the edges.
    Placed place_at(double angle, double w, double h) const {
        const double a = (180.0 + angle) * kDegree;
        const double c = std::cos(a), s = -std::sin(a);  // screen direction of the ray
        const double rs = symbol_radius();
        // Far enough along the ray that the label's box clears the symbol's.
        const double rl =
            rs + dir_ * reach(st_.symbol + w + 2 * st_.pad, st_.symbol + h + 2 * st_.pad, c, s);
        return {angle, f_.at(angle, rs), st_.symbol, f_.at(angle, rl), w, h};
    }

    // The half-width in degrees a point needs around its ray at this angle.
    double half_width(double angle, double w, double h) const {
        const double a = (180.0 + angle) * kDegree;
        const Placed p = place_at(angle, w, h);
        const double rl = std::hypot(p.label.x - f_.cx, p.label.y - f_.cy);
        // The extent of the label across its ray. On the left and right the height counts, at the
        // top and bottom the width: a label of 60 by 14 needs 7 to either side at angle 0, but 30
        // at angle 90.
        const double tangential = (w * std::abs(std::sin(a)) + h * std::abs(std::cos(a))) / 2;
        const double by_symbol = (st_.symbol / 2 + st_.pad / 2) / symbol_radius();
        // A length over a radius is an angle in radians, turned into degrees on return. With a pad
        // of 4 and the label at radius 200, the half-widths 7 and 30 become (7 + 2) / 200, about
        // 2.6 degrees, and (30 + 2) / 200, about 9.2 degrees.
        const double by_label = (tangential + st_.pad / 2) / rl;
        return std::max(by_symbol, by_label) / kDegree;
    }

    // Turns true angles into boxes that keep clear of each other. The result has the order of the
    // input, so the caller can match it by index; w holds one label width for each angle.
    std::vector<Placed> place(const std::vector<double>& truth, const std::vector<double>& w,
                              double h) const {
        const std::size_t n = truth.size();
        std::vector<double> half(n);
        for (std::size_t i = 0; i < n; ++i) half[i] = half_width(truth[i], w[i], h);
        std::vector<double> shown = astro::spread_glyphs(truth, half);
        // A point moved round the ring may need more room where it ended up; the widths only
        // grow, so this settles.
        for (int round = 0; round < 8; ++round) {
            bool grew = false;
            for (std::size_t i = 0; i < n; ++i) {
                const double need = half_width(shown[i], w[i], h);
                // The small margin keeps rounding noise from counting as growth and using up the
                // rounds.
                if (need > half[i] + 1e-6) {
                    half[i] = need;
                    grew = true;
                }
            }
            if (!grew) break;
            // Spreading starts again from the true angles, not from the last shown ones, so that
            // shifts do not pile up from round to round.
            shown = astro::spread_glyphs(truth, half);
        }
        std::vector<Placed> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(place_at(shown[i], w[i], h));
        return out;
    }

  private:
    Frame f_;
    RingStyle st_;
    double edge_;
    int dir_;
};

// Collects one wheel in w_. The charts are held by reference and pointer and must outlive the
// builder. The drawing methods read the frame f_ and the Ascendant asc_, which build sets before
// it calls those that need them.
class Builder {
  public:
    Builder(const WheelOptions& o, const WheelChart& a, const WheelChart* b)
        : th_(wheel_colours(o.theme)),
          a_(a),
          b_(b),
          size_(std::clamp(o.size, kWheelMinSize, kWheelMaxSize)),
          panel_(o.panel) {}

    Wheel build();

  private:
    // Line widths scale with the picture but do not fall below the theme's thinnest: 0.0025 of a
    // size of 640 is 1.6 pixels.
    double width(double fraction) const { return std::max(th_.thinnest, fraction * size_); }
    // The reference points into the list of groups, and adding another group may move its
    // elements. The methods here finish with one group before they ask for the next, and new code
    // has to do the same.
    draw::Group& group(std::string id, std::string cls = "") {
        w_.drawing.groups.push_back({std::move(id), std::move(cls), {}, {}});
        return w_.drawing.groups.back();
    }
    // Takes the centre, as the placing code works with centres, and stores the top left corner.
    void box(const Point& c, double bw, double bh, std::string what) {
        w_.boxes.push_back({c.x - bw / 2, c.y - bh / 2, bw, bh, std::move(what)});
    }
    // Angles of both charts are measured from chart A's Ascendant, so one zodiac ring serves the
    // two.
    double angle(double longitude) const { return astro::wheel_angle(longitude, asc_); }

    void header(double line);
    void zodiac(double outer, double inner);
    void houses(double inner_edge, double ring_outer, double aspect);
    std::vector<double> ring(const WheelChart& c, char which, const Ring& r, const RingStyle& style,
                             double edge, bool axes_ends);
    void aspects(double aspect);
    void label(draw::Group& g, const LabelText& l, Point baseline, const RingStyle& style) const;
    void panel(double left, double top);

    const WheelColours& th_;
    const WheelChart& a_;
    const WheelChart* b_;
    int size_;
    bool panel_;
    double asc_ = 0;
    Frame f_{};
    Wheel w_;
};

// Works from size_ and the line height alone, so it can run before the frame is known. Both kinds
// of wheel fill two lines on the left, which is the height build sets aside.
void Builder::header(double line) {
    std::vector<std::string> left;
    if (b_) {
        left.push_back("Inner: " + a_.title + "  " + a_.place);
        left.push_back("Outer: " + b_->title + "  " + b_->place);
    } else {
        left.push_back(a_.title);
        left.push_back(a_.place);
    }
    std::string right;
    if (a_.houses) {
        right = std::string(astro::house_system_name(a_.houses->used)) + " houses";
        // When the system asked for gave way to another, the header names both, so the reader sees
        // why the cusps are not the ones requested.
        if (a_.houses->used != a_.houses->asked)
            right +=
                std::string(" (") + astro::house_system_name(a_.houses->asked) + " undefined here)";
    }
    draw::Group& g = group("header");
    const double margin = 0.6 * line;
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Baselines at a size of 640, where a line is 15.36 and the margin 9.2: 23.8 for the first
        // and 43.8 for the second.
        const double base = margin + line * (0.95 + 1.3 * double(i));
        g.items.push_back(draw::Text{{margin, base}, left[i], line, th_.header});
        const double tw = draw::text_width(left[i], line);
        // The box starts one line height above the baseline and is 1.25 lines high, which leaves a
        // quarter line below for descenders.
        w_.boxes.push_back({margin, base - line, tw, 1.25 * line, "header"});
    }
    if (!right.empty()) {
        const double base = margin + line * 0.95;
        // Aligned to the right edge of the wheel's square and not of the picture, so the text
        // stays above the wheel when the panel widens the drawing.
        g.items.push_back(
            draw::Text{{size_ - margin, base}, right, line, th_.header, draw::Anchor::end});
        const double tw = draw::text_width(right, line);
        w_.boxes.push_back({size_ - margin - tw, base - line, tw, 1.25 * line, "houses"});
    }
}

void Builder::zodiac(double outer, double inner) {
    draw::Group& g = group("zodiac");
    const double band = outer - inner;
    if (th_.tinted) {
        for (int s = 0; s < 12; ++s) {
            // Signs four apart share a tint, because the elements repeat in that step: signs 0, 4
            // and 8 take band 0.
            draw::Polygon p{{}, th_.band[s % 4]};
            // The outline runs along the outer arc and back along the inner one, which closes the
            // shape without crossing itself. Steps of 2 degrees give 16 points on each arc, close
            // enough to look round.
            for (int d = 0; d <= 30; d += 2) p.outline.push_back(f_.at(angle(30.0 * s + d), outer));
            for (int d = 30; d >= 0; d -= 2) p.outline.push_back(f_.at(angle(30.0 * s + d), inner));
            g.items.push_back(std::move(p));
        }
    }
    // The circles follow the tinted bands in the list, so their strokes cover the bands'
    // straight-edged borders.
    g.items.push_back(draw::Circle{{f_.cx, f_.cy}, outer, th_.ink, width(0.0025)});
    g.items.push_back(draw::Circle{{f_.cx, f_.cy}, inner, th_.ink, width(0.0025)});
    // Lines are gathered by colour and width, so the 360 marks of the ring become three items
    // instead of one item each.
    draw::Lines fine{{}, th_.faint, width(0.0012)}, coarse{{}, th_.ink, width(0.0016)},
        signs{{}, th_.ink, width(0.0022)};
    for (int deg = 0; deg < 360; ++deg) {
        const double a = angle(deg);
        // A sign boundary crosses the whole band and needs no tick as well.
        if (deg % 30 == 0) {
            signs.paths.push_back({f_.at(a, inner), f_.at(a, outer)});
            continue;
        }
        // The test for 10 has to come before the one for 5, since multiples of 10 pass both:
        // degree 40 gets 0.26 of the band, 45 gets 0.18 and 41 gets 0.1.
        const double len = deg % 10 == 0 ? 0.26 : deg % 5 == 0 ? 0.18 : 0.1;
        (deg % 5 == 0 ? coarse : fine)
            .paths.push_back({f_.at(a, inner), f_.at(a, inner + len * band)});
    }
    g.items.push_back(std::move(fine));
    g.items.push_back(std::move(coarse));
    g.items.push_back(std::move(signs));
    for (int s = 0; s < 12; ++s) {
        // Centred at 0.6 of the band and 0.42 of it high, a symbol reaches from about 0.39 to 0.81
        // on an upright ray and so stays clear of the longest tick, which ends at 0.26.
        const Point c = f_.at(angle(30.0 * s + 15.0), inner + 0.6 * band);
        const double h = 0.42 * band;
        g.items.push_back(symbol_lines(Symbol(int(Symbol::aries) + s), c, h, th_.element[s % 4],
                                       std::max(th_.thinnest, h / 11)));
    }
}

void Builder::houses(double inner_edge, double ring_outer, double aspect) {
    // The axes run from the aspect circle across the zodiac ring.
    draw::Group& axes = group("axes");
    const double axis_w = width(0.0035);
    // Each axis is two segments on opposite sides, which leaves the middle free for the aspect
    // lines.
    for (int point : {astro::kAscendant, astro::kMidheaven}) {
        const double t = angle(a_.points[std::size_t(point)]);
        axes.items.push_back(segment(f_.at(t, aspect), f_.at(t, inner_edge), th_.angle, axis_w));
        axes.items.push_back(
            segment(f_.at(t + 180, aspect), f_.at(t + 180, inner_edge), th_.angle, axis_w));
    }
    // The axes come from the chart points and are already drawn here, so a chart without house
    // cusps still shows them.
    if (!a_.houses) return;
    const std::array<double, 12>& cusp = a_.houses->cusp;
    std::vector<double> mids, halves;
    const double number_size = 0.55 * (ring_outer - aspect);
    for (int h = 0; h < 12; ++h) {
        const double t = angle(cusp[std::size_t(h)]);
        draw::Group& g = group("A-cusp" + std::to_string(h + 1), "cusp");
        // Cusps 1, 4, 7 and 10 get the heavier line.
        g.items.push_back(segment(f_.at(t, aspect), f_.at(t, inner_edge), th_.faint,
                                  width(h % 3 == 0 ? 0.0022 : 0.0014)));
        const double next = angle(cusp[std::size_t((h + 1) % 12)]);
        double span = next - t;
        // A house may run across angle 0: from 350 to 20 the difference is -330, corrected to 30,
        // and the middle becomes 365. The sine and cosine in Frame::at take that as 5.
        if (span < 0) span += 360;
        mids.push_back(t + span / 2);
        const double nw = draw::text_width(std::to_string(h + 1), number_size);
        // Half the number's larger side plus a tenth of its size, as an angle at the middle of the
        // band: a size of 10, a width of 12 and a radius of 150 give 7 / 150, about 2.7 degrees.
        halves.push_back((std::max(nw, number_size) / 2 + 0.1 * number_size) /
                         ((ring_outer + aspect) / 2) / kDegree);
    }
    // Numbers start in the middle of their houses and move apart where narrow houses would make
    // them touch.
    const std::vector<double> shown = astro::spread_glyphs(mids, halves);
    draw::Group& numbers = group("house-numbers");
    numbers.items.push_back(draw::Circle{{f_.cx, f_.cy}, ring_outer, th_.faint, width(0.0014)});
    for (int h = 0; h < 12; ++h) {
        const Point c = f_.at(shown[std::size_t(h)], (ring_outer + aspect) / 2);
        numbers.items.push_back(centred(std::to_string(h + 1), c, number_size, th_.faint));
        const double nw = draw::text_width(std::to_string(h + 1), number_size);
        box(c, nw, draw::kCapHeight * number_size, "house " + std::to_string(h + 1));
    }
}

// Draws one chart's points on the given ring and returns the display angles of the bodies; the
// angles and axis ends are drawn but left out of the result. The edge must be the radius r was
// made with, since the marks start there.
std::vector<double> Builder::ring(const WheelChart& c, char which, const Ring& r,
                                  const RingStyle& style, double edge, bool axes_ends) {
    const std::vector<RingPoint> points = ring_points(c, th_, axes_ends);
    std::vector<double> truth, widths;
    std::vector<LabelText> labels;
    for (const RingPoint& p : points) {
        truth.push_back(angle(p.longitude));
        // The axis ends are given no retrograde mark whatever their entry says, and the width
        // measured next has to be that of the very label drawn later.
        labels.push_back(label_text(p.longitude, p.point >= 0 && p.retro));
        widths.push_back(label_width(labels.back(), style));
    }
    const double lh = label_height(style);
    const std::vector<Placed> placed = r.place(truth, widths, lh);
    // The direction is read from which side of the edge the symbols lie on, so it agrees with the
    // ring's own.
    const double dir = r.symbol_radius() > edge ? 1 : -1;
    const double line_w = width(0.0013);
    std::vector<double> shown;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const RingPoint& p = points[i];
        const Placed& at = placed[i];
        draw::Group& g = group(std::string(1, which) + "-" + p.id, p.point >= 0 ? "body" : "angle");
        // The exact place, and the pointer from the symbol's edge to it.
        const double t = truth[i];
        // The mark stands at the true angle while the symbol may have been pushed aside, so the
        // exact degree can still be read from the zodiac.
        const Point mark = f_.at(t, edge + dir * style.tick);
        g.items.push_back(segment(f_.at(t, edge), mark, p.colour, width(0.003)));
        // The pointer stops half a pad short of the symbol's box. With R = 1000 in a single chart
        // it runs from the mark at 852 to 811 + 31 + 5 = 847 if the symbol was not moved; a moved
        // symbol gets a longer, slanting one.
        const Point tip =
            f_.at(at.shown, r.symbol_radius() - dir * (style.symbol / 2 + style.pad / 2));
        g.items.push_back(segment(mark, tip, p.colour, line_w));
        if (p.symbol >= 0) {
            // Drawn at 0.85 of the symbol's size while the box below records the full size, which
            // leaves some air around the strokes.
            g.items.push_back(symbol_lines(Symbol(p.symbol), at.symbol, 0.85 * style.symbol,
                                           p.colour, std::max(th_.thinnest, style.symbol / 14)));
        } else {
            g.items.push_back(centred(p.name, at.symbol, 0.72 * style.symbol, p.colour, true));
        }
        box(at.symbol, style.symbol, style.symbol, std::string(1, which) + "-" + p.id);
        // The label, left to right from the left of its box.
        label(g, labels[i],
              {at.label.x - at.label_w / 2, at.label.y + draw::kCapHeight * style.em / 2}, style);
        box(at.label, at.label_w, at.label_h, std::string(1, which) + "-" + p.id + " label");
        // Stops at the bodies because inner and outer of the Wheel are defined for those alone.
        if (p.point >= 0 && p.point < kWheelBodies) shown.push_back(at.shown);
    }
    return shown;
}

// Degrees, the sign's symbol and minutes from a point on the baseline, left to right.
void Builder::label(draw::Group& g, const LabelText& l, Point at, const RingStyle& style) const {
    // A cursor along the baseline; each piece is drawn at x and then moves it by its own width.
    // The steps must add up to label_width.
    double x = at.x;
    g.items.push_back(draw::Text{{x, at.y}, l.degrees, style.em, th_.text});
    x += draw::text_width(l.degrees, style.em) + style.sign_gap();
    const Symbol sign = Symbol(int(Symbol::aries) + l.sign);
    const double sw = symbol_width(sign, style.sign_height());
    // symbol_lines centres the ink, so half the ink's width past x puts its left edge exactly at
    // x. Going up half a capital height lines the sign up with the digits.
    g.items.push_back(symbol_lines(sign, {x + sw / 2, at.y - draw::kCapHeight * style.em / 2},
                                   style.sign_height(), th_.element[l.sign % 4],
                                   std::max(th_.thinnest, style.em / 14)));
    x += sw + style.sign_gap();
    g.items.push_back(draw::Text{{x, at.y}, l.minutes, style.em, th_.text});
    if (l.retro) {
        x += draw::text_width(l.minutes, style.em);
        // The thin space is part of the string and so of the measured width, and no separate gap
        // is added.
        g.items.push_back(draw::Text{{x, at.y}, "\u2009R", style.em, th_.retro});
    }
}

// Beside the wheel: the positions with their houses, and the aspect grid, a triangle for one
// chart and the whole square for two.
void Builder::panel(double left, double top) {
    // Everything in the panel follows from the wheel's size: 640 gives rows of 19.84 pixels and
    // text of 13.44.
    const double row = 0.031 * size_, em = 0.021 * size_;
    // The label code uses the text size and the measures derived from it, so pad and tick can be
    // zero.
    const RingStyle style{em, em, 0, 0};
    const std::vector<RingPoint> pa = ring_points(a_, th_, false);
    draw::Group& g = group("positions");
    // Columns are set in multiples of the text size and keep their proportions at any picture
    // size; the outer chart's positions begin at 19 of them.
    const double name_x = left + 1.6 * em, pos_x = left + 8.5 * em, house_x = left + 16.5 * em;
    const double b_x = left + 19 * em;
    double y = top + row;
    g.items.push_back(draw::Text{
        {pos_x, y}, b_ ? "Inner" : "Position", em, th_.header, draw::Anchor::start, true});
    if (a_.houses)
        g.items.push_back(
            draw::Text{{house_x, y}, "House", em, th_.header, draw::Anchor::middle, true});
    if (b_)
        g.items.push_back(draw::Text{{b_x, y}, "Outer", em, th_.header, draw::Anchor::start, true});
    for (int i = 0; i < astro::kPointCount; ++i) {
        const std::size_t k = std::size_t(i);
        y += row;
        const RingPoint& p = pa[k];
        const Point mark{left + 0.5 * em, y - draw::kCapHeight * em / 2};
        if (p.symbol >= 0)
            g.items.push_back(symbol_lines(Symbol(p.symbol), mark, 1.1 * em, p.colour,
                                           std::max(th_.thinnest, em / 12)));
        else
            g.items.push_back(centred(p.name, mark, 0.8 * em, p.colour, true));
        g.items.push_back(draw::Text{{name_x, y}, astro::kPointNames[i], em, th_.text});
        // The mark is limited to the bodies, as the angles of a chart have no retrograde motion.
        label(g, label_text(a_.points[k], i < kWheelBodies && a_.retro[k]), {pos_x, y}, style);
        // Houses are counted by chart A's cusps for chart A's points. The Ascendant and the
        // Midheaven, which the wheel draws as axes, get no number.
        if (a_.houses && i != astro::kAscendant && i != astro::kMidheaven)
            g.items.push_back(draw::Text{{house_x, y},
                                         std::to_string(astro::house_of(*a_.houses, a_.points[k])),
                                         em,
                                         th_.text,
                                         draw::Anchor::middle});
        if (b_)
            label(g, label_text(b_->points[k], i < kWheelBodies && b_->retro[k]), {b_x, y}, style);
    }

    // The grid: a cell for each pair, the aspect's code in its kind's colour.
    const double grid_top = y + 1.2 * row;
    // The grid takes what is left below the table. Fifteen points put its top at about 0.553 of
    // the size, so the height decides: 0.426 of the size is left, against a width of at least
    // 0.589.
    const double room_w = w_.drawing.width - left - em, room_h = size_ - grid_top - em;
    const int n = astro::kPointCount;
    // One cell more than there are points makes room for the row or column of heads. At a size of
    // 640 a cell comes to about 17 pixels.
    const double cell = std::min(room_w, room_h) / (n + 1);
    const double gx = left + cell, gy = grid_top + cell;  // the first cell's corner
    draw::Group& grid = group("aspect-grid");
    draw::Lines rules{{}, th_.faint, width(0.0008)};
    const double code = 0.36 * cell;
    for (int i = 0; i < n; ++i) {
        // With two charts the rows belong to A and the columns to B, so the column heads need B's
        // own list; with one chart the same list serves both.
        const std::vector<RingPoint>& heads = b_ ? ring_points(*b_, th_, false) : pa;
        // Row heads down the left; column heads along the top (B's) or the diagonal (A's).
        for (int side = 0; side < 2; ++side) {
            const RingPoint& p = side == 0 ? pa[std::size_t(i)] : heads[std::size_t(i)];
            const Point c = side == 0 ? Point{gx - cell / 2, gy + (i + 0.5) * cell}
                            : b_      ? Point{gx + (i + 0.5) * cell, gy - cell / 2}
                                      : Point{gx + (i + 0.5) * cell, gy + (i + 0.5) * cell};
            if (!b_ && side == 0) continue;  // one chart: the diagonal names the points
            if (p.symbol >= 0)
                grid.items.push_back(symbol_lines(Symbol(p.symbol), c, 0.55 * cell, p.colour,
                                                  std::max(th_.thinnest, cell / 22)));
            else
                grid.items.push_back(centred(p.name, c, 0.36 * cell, p.colour, true));
        }
        // Row i of the triangle has i cells, 105 in all for fifteen points, and no point is paired
        // with itself. Two charts need the full square of 225, since A's Sun with B's Moon is a
        // different pair from A's Moon with B's Sun.
        const int last = b_ ? n : i;
        for (int j = 0; j < last; ++j) {
            // One chart: the triangle below the diagonal, the cell of the pair's upper half.
            const char* cell_code = b_ ? astro::aspgrid[i][j] : astro::aspgrid[j][i];
            const double x = gx + j * cell, yy = gy + i * cell;
            // The first corner is repeated at the end because a path is not closed by itself.
            rules.paths.push_back(
                {{x, yy}, {x + cell, yy}, {x + cell, yy + cell}, {x, yy + cell}, {x, yy}});
            const astro::AspectClass kind = astro::aspect_class(cell_code);
            // The frame of the cell is already recorded, so a pair without an aspect shows as an
            // empty square.
            if (kind == astro::AspectClass::none) continue;
            // The theme keeps its aspect colours in the order hard, soft, minor; aspects uses the
            // same order, so a line and its cell match.
            const int colour = kind == astro::AspectClass::hard   ? 0
                               : kind == astro::AspectClass::soft ? 1
                                                                  : 2;
            grid.items.push_back(
                centred(cell_code, {x + cell / 2, yy + cell / 2}, code, th_.aspect[colour]));
        }
    }
    // The rules are complete only after the loop but belong behind the symbols and codes, so they
    // go to the front of the list.
    grid.items.insert(grid.items.begin(), std::move(rules));
}

void Builder::aspects(double aspect) {
    // The flag tells whether the grid compares a chart with itself. The result is kept in the
    // Wheel, so callers can see which aspects were drawn.
    w_.lines = astro::aspect_lines(astro::kPointCount, b_ == nullptr);
    const WheelChart& other = b_ ? *b_ : a_;
    const std::string other_prefix = b_ ? "B-" : "A-";
    // Without the axis ends the lists match the point numbers in the lines, so l.a and l.b can
    // index them directly.
    const std::vector<RingPoint> a_points = ring_points(a_, th_, false);
    const std::vector<RingPoint> b_points = ring_points(other, th_, false);
    for (const astro::AspectLine& l : w_.lines) {
        const double la = a_.points[std::size_t(l.a)], lb = other.points[std::size_t(l.b)];
        // Looks up the aspect's number from its code, because the exact angle is stored by number;
        // entry 0 is not searched.
        int code = 0;
        for (int k = 1; k < 12; ++k)
            if (std::strcmp(l.code, astro::kAspectCodes[k]) == 0) code = k;
        // The orb table counts points from 1, the lines from 0.
        const double orb = astro::cell_orb(l.a + 1, l.b + 1);
        const double off = std::abs(astro::separation(la, lb) - astro::kAspectAngles[code]);
        // 1 for an exact aspect, falling to 0 at the limit of the orb: 2 degrees off with an orb
        // of 8 gives 0.75. An orb of zero would divide by zero and counts as exact.
        const double tight = orb > 0 ? std::clamp(1.0 - off / orb, 0.0, 1.0) : 1.0;
        const astro::AspectClass kind = astro::aspect_class(l.code);
        const char* cls = kind == astro::AspectClass::hard   ? "aspect hard"
                          : kind == astro::AspectClass::soft ? "aspect soft"
                                                             : "aspect minor";
        const int colour = kind == astro::AspectClass::hard   ? 0
                           : kind == astro::AspectClass::soft ? 1
                                                              : 2;
        draw::Group& g = group("", cls);
        // The values are the ids that ring gives its groups, such as "A-" and the point's id, so a
        // viewer can link a line to its two symbols. A change to the ids has to be made in both
        // places.
        g.data = {{"a", "A-" + a_points[std::size_t(l.a)].id},
                  {"b", other_prefix + b_points[std::size_t(l.b)].id},
                  {"aspect", l.code}};
        // The ends lie at the true longitudes, not at the shifted symbols, so the lines keep the
        // real angles. The width for a tightness of 0.75 is 0.0032 of the size, about 2 pixels at
        // 640.
        g.items.push_back(segment(f_.at(angle(la), aspect), f_.at(angle(lb), aspect),
                                  th_.aspect[colour], width(0.0008 + 0.0032 * tight)));
    }
}

// Fixes the radii from the outside in, then adds the groups from the background to the foreground.
// The result is moved out at the end, so a builder can build once.
Wheel Builder::build() {
    // The panel adds width and no height: a size of 640 becomes 1037 pixels wide for one chart and
    // 1101 for two, whose table has another column.
    w_.drawing.width = panel_ ? int(std::lround(size_ * (b_ ? 1.72 : 1.62))) : size_;
    w_.drawing.height = size_;
    w_.drawing.background = th_.background;
    w_.drawing.antialias = th_.antialias;
    // Has to be set before the first call of angle, which measures from it.
    asc_ = a_.points[astro::kAscendant];

    const double line = 0.024 * size_;
    header(line);
    // The room for the margin and two header lines, 3.2 line heights. At a size of 640 that is
    // 49.2 pixels, which leaves 590.8 for the wheel and a radius of about 291.
    const double top = 0.6 * line + 1.3 * line * 2;
    const double room = size_ - top;
    f_ = {size_ / 2.0, top + room / 2.0, std::min(room, double(size_)) / 2.0 * 0.985};
    w_.cx = f_.cx;
    w_.cy = f_.cy;
    w_.radius = f_.radius;
    const double R = f_.radius;

    // One chart: the zodiac outside, the points inside it. Two: chart B's points outside the
    // zodiac, so the ring gets narrower and the labels smaller.
    const RingStyle style = b_ ? RingStyle{0.028 * R, 0.046 * R, 0.007 * R, 0.012 * R}
                               : RingStyle{0.037 * R, 0.062 * R, 0.01 * R, 0.018 * R};
    const double band = b_ ? 0.085 * R : 0.13 * R;
    // The depth follows from the style alone, so this ring serves for measuring and its edge and
    // direction do not matter.
    const Ring probe(f_, style, 0, -1);
    const double depth = probe.depth();
    // With two charts the zodiac moves in by a whole ring depth, so that chart B's labels still
    // end within R.
    const double zodiac_out = b_ ? R - depth : R;
    const double zodiac_in = zodiac_out - band;
    const double ring_in = zodiac_in - depth;  // the inner ring's labels end here
    const double house_band = (b_ ? 1.5 : 1.6) * style.em;
    // What remains inside the labels and the band of house numbers is the circle for the aspect
    // lines.
    const double aspect = ring_in - house_band;
    w_.aspect_radius = aspect;

    zodiac(zodiac_out, zodiac_in);
    houses(zodiac_in, ring_in, aspect);
    draw::Group& circle = group("aspect-circle");
    circle.items.push_back(draw::Circle{{f_.cx, f_.cy}, aspect, th_.ink, width(0.002)});
    aspects(aspect);
    // The points come after the aspect lines and the zodiac, so their symbols and labels lie on
    // top. Only chart A shows DC and IC, as the axes drawn are its own.
    w_.inner = ring(a_, 'A', Ring(f_, style, zodiac_in, -1), style, zodiac_in, true);
    if (b_) w_.outer = ring(*b_, 'B', Ring(f_, style, zodiac_out, 1), style, zodiac_out, false);
    if (panel_) panel(size_ + 0.01 * size_, 0.02 * size_);
    // The move is written out because a member, unlike a local variable, would be copied on
    // return.
    return std::move(w_);
}

// Degrees and minutes of a place coordinate with its hemisphere letter.
std::string place_coordinate(int deg, int min, char positive, char negative) {
    // The minutes are tested too, since a place less than one degree from zero has no sign in its
    // degrees: 0 and -30 with N and S give 0°30′S.
    const bool neg = deg < 0 || min < 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d\u00B0%02d\u2032%c", std::abs(deg), std::abs(min),
                  neg ? negative : positive);
    return buf;
}

// Takes a copy of the present state: the points come from the array passed in, but the retrograde
// marks, cusps and place are read from shared data. Those must belong to the same chart at the
// time of the call.
WheelChart chart_from(const double (&points)[astro::kPointCount], std::string title,
                      std::optional<astro::HouseSystem> houses) {
    WheelChart c;
    for (int i = 0; i < astro::kPointCount; ++i) c.points[std::size_t(i)] = points[i];
    // The marks are reached through pointers, and a body with a null entry counts as direct.
    // Points past the bodies keep the false they were initialised with.
    for (int i = 0; i < astro::kBodyCount; ++i)
        c.retro[std::size_t(i)] = astro::kRetro[i] && *astro::kRetro[i];
    c.title = std::move(title);
    if (houses) c.houses = astro::record_house_cusps(*houses);
    const astro::Place p = astro::current_place();
    // Longitude counts positive to the west, the reverse of the usual sign: 74 degrees 0 minutes
    // becomes 74°00′W.
    c.place = place_coordinate(p.LATDEG, p.LATMIN, 'N', 'S') + " " +
              place_coordinate(p.LONGDEG, p.LONGMIN, 'W', 'E');
    return c;
}

}  // namespace

// Names match exactly, in lower case; any other text, the empty one included, gives nullopt and
// leaves the choice of a default to the caller.
std::optional<WheelTheme> parse_wheel_theme(std::string_view name) {
    if (name == "light") return WheelTheme::light;
    if (name == "dark") return WheelTheme::dark;
    if (name == "pc") return WheelTheme::pc;
    return std::nullopt;
}

WheelChart wheel_chart_A(std::string title, std::optional<astro::HouseSystem> houses) {
    return chart_from(astro::chartA, std::move(title), houses);
}
WheelChart wheel_chart_B(std::string title, std::optional<astro::HouseSystem> houses) {
    return chart_from(astro::chartB, std::move(title), houses);
}

// The builder lives for this one expression, so its references to the charts stay valid, and the
// returned wheel owns its drawing, lines and boxes.
Wheel draw_wheel(const WheelOptions& options, const WheelChart& a, const WheelChart* b) {
    return Builder(options, a, b).build();
}

}  // namespace gfx
