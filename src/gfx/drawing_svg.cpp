// The drawing as SVG text: every group an element with its id, class and data attributes,
// so that a page can style or script each part of the picture.
#include <cstdio>
#include <string>

#include "gfx/drawing.h"

namespace gfx::draw {

namespace {

// Builds the SVG by appending to one string. render_svg writes the root element with the font,
// caps and joins that the shapes inherit, then a background rectangle, then each group, visiting
// its items with the same Writer so that their elements land inside the open group tag. Numbers go
// through num and free text through escaped, and later items come later in the text, so they are
// painted on top as in the cairo renderer.
class Writer {
  public:
    std::string out;

    // A number with two decimals at most, trailing zeros dropped.
    void num(double v) {
        char buf[32];
        int n = std::snprintf(buf, sizeof buf, "%.2f", v);
        while (n > 0 && buf[n - 1] == '0') --n;
        // The two decimals guarantee a point, which stops the loop above before the whole part:
        // 10.00 becomes "10." and then "10", while 3.50 becomes "3.5".
        if (n > 0 && buf[n - 1] == '.') --n;
        // A tiny negative such as -0.001 prints as -0.00 and is trimmed to "-0"; it is written as
        // plain 0.
        if (n == 2 && buf[0] == '-' && buf[1] == '0') n = 1, buf[0] = '0';
        out.append(buf, std::size_t(n));
    }
    void attr(const char* name, double v) {
        out += ' ';
        out += name;
        out += "=\"";
        num(v);
        out += '"';
    }
    void attr(const char* name, const std::string& v) {
        out += ' ';
        out += name;
        out += "=\"";
        escaped(v);
        out += '"';
    }
    void colour(const char* name, uint32_t rgb) {
        // Room for the hash, six digits and the terminator; the mask below keeps the value to six
        // digits.
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%06x", unsigned(rgb & 0xFFFFFF));
        out += ' ';
        out += name;
        out += "=\"";
        out += buf;
        out += '"';
    }
    // Serves both element text and attribute values. Attributes are written in double quotes, so a
    // single quote can stay. Bytes of multi-byte UTF-8 characters never equal these ASCII ones and
    // pass through unchanged.
    void escaped(const std::string& s) {
        for (char c : s) {
            switch (c) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                default:
                    out += c;
            }
        }
    }
    void point(Point p) {
        num(p.x);
        out += ' ';
        num(p.y);
    }

    void operator()(const Lines& l) {
        out += "<path d=\"";
        for (const std::vector<Point>& path : l.paths) {
            for (std::size_t i = 0; i < path.size(); ++i) {
                // The command letters also separate the points, giving for example "M1 2L3 4".
                out += i == 0 ? 'M' : 'L';
                point(path[i]);
            }
            // Closing a one-point path gives it a segment of no length, which the round cap
            // inherited from the root shows as a dot, matching the cairo renderer.
            if (path.size() == 1) out += 'z';
        }
        out += "\" fill=\"none\"";
        colour("stroke", l.colour);
        attr("stroke-width", l.width);
        out += "/>\n";
    }
    void operator()(const Circle& c) {
        out += "<circle";
        attr("cx", c.centre.x);
        attr("cy", c.centre.y);
        attr("r", c.radius);
        // SVG fills shapes in black unless told otherwise.
        out += " fill=\"none\"";
        colour("stroke", c.colour);
        attr("stroke-width", c.width);
        out += "/>\n";
    }
    void operator()(const Polygon& p) {
        out += "<polygon points=\"";
        for (std::size_t i = 0; i < p.outline.size(); ++i) {
            if (i) out += ' ';
            num(p.outline[i].x);
            out += ',';
            num(p.outline[i].y);
        }
        out += '"';
        colour("fill", p.fill);
        out += "/>\n";
    }
    void operator()(const Rect& r) {
        out += "<rect";
        attr("x", r.x);
        attr("y", r.y);
        attr("width", r.w);
        attr("height", r.h);
        colour("fill", r.fill);
        out += "/>\n";
    }
    void operator()(const Text& t) {
        out += "<text";
        attr("x", t.at.x);
        attr("y", t.at.y);
        attr("font-size", t.size);
        if (t.bold) out += " font-weight=\"bold\"";
        // The viewer does the alignment from its own measure of the text; start is SVG's default
        // and is left out.
        if (t.anchor == Anchor::middle) out += " text-anchor=\"middle\"";
        if (t.anchor == Anchor::end) out += " text-anchor=\"end\"";
        colour("fill", t.colour);
        out += '>';
        escaped(t.text);
        out += "</text>\n";
    }
};

}  // namespace

std::string render_svg(const Drawing& d) {
    Writer w;
    w.out.reserve(256 * 1024);
    w.out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "version=\"1.1\"";
    w.attr("width", d.width);
    w.attr("height", d.height);
    // The viewBox equals the size, so one unit is one pixel until a page scales the picture.
    w.out += " viewBox=\"0 0 ";
    w.num(d.width);
    w.out += ' ';
    w.num(d.height);
    w.out += "\" font-family=\"";
    w.out += kFontFamily;
    w.out += ", sans-serif\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    if (!d.antialias) w.out += " shape-rendering=\"crispEdges\"";
    w.out += ">\n<rect width=\"100%\" height=\"100%\"";
    w.colour("fill", d.background);
    w.out += "/>\n";
    for (const Group& g : d.groups) {
        w.out += "<g";
        if (!g.id.empty()) w.attr("id", g.id);
        if (!g.cls.empty()) w.attr("class", g.cls);
        // Only the value is escaped; the name is written as it stands and must already suit an XML
        // attribute.
        for (const auto& [name, value] : g.data) w.attr(("data-" + name).c_str(), value);
        w.out += ">\n";
        // The writer is passed as an lvalue, so the visit appends to this same string and not to a
        // copy.
        for (const Item& item : g.items) std::visit(w, item);
        w.out += "</g>\n";
    }
    w.out += "</svg>\n";
    return w.out;
}

}  // namespace gfx::draw
