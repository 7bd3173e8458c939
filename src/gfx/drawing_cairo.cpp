// The drawing rendered by cairo: into pixels (and from them a PNG) and into a PDF.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>

#include "gfx/drawing.h"
#include "gfx/gfx.h"
#include "gfx/internal.h"

namespace gfx::draw {

namespace {

// Each renderer here runs a drawing through paint, which fills the background and then sends each
// item, in group order, to the Visit overload for its type. Pixels come from an in-memory image
// that render_png encodes, through the 4-bit palette writer when it can and rgb_png when not,
// while the PDF is streamed by cairo into a byte vector. Text is set by the same font selection
// and unhinted metrics whether it is drawn or measured, so text_width agrees with what paint puts
// down. Both drawing and measuring register one exit handler that drops the font caches.
void set_colour(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, double(rgb >> 16 & 255) / 255.0, double(rgb >> 8 & 255) / 255.0,
                         double(rgb & 255) / 255.0);
}

// Text is measured and drawn without hinting its advances, so that a line of text has the
// same width at every size and in every renderer.
cairo_font_options_t* font_options(bool antialias) {
    // The caller owns the returned options and must destroy them; cairo_set_font_options takes its
    // own copy, so that can be done straight after setting them.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(o, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    return o;
}

void select_font(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Draws one item on cr. Each overload sets the colour, width or font it needs, so nothing carries
// over from the item before, but line caps, joins and antialiasing are taken from paint. Each
// leaves the current path empty for the next item.
struct Visit {
    cairo_t* cr;
    void operator()(const Lines& l) const {
        cairo_set_line_width(cr, l.width);
        set_colour(cr, l.colour);
        for (const std::vector<Point>& path : l.paths) {
            if (path.empty()) continue;
            cairo_move_to(cr, path[0].x, path[0].y);
            for (std::size_t i = 1; i < path.size(); ++i) cairo_line_to(cr, path[i].x, path[i].y);
            // A lone point gets a segment of no length, which the round caps turn into a dot as
            // wide as the line; a move alone would draw nothing.
            if (path.size() == 1) cairo_line_to(cr, path[0].x, path[0].y);
        }
        // All the paths go into one stroke, so lines of the same item that cross are painted once,
        // as one shape.
        cairo_stroke(cr);
    }
    void operator()(const Circle& c) const {
        // cairo_arc joins its start to the current point with a line if there is one; a new
        // sub-path rules that out.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.centre.x, c.centre.y, c.radius, 0, 2 * 3.14159265358979323846);
        cairo_set_line_width(cr, c.width);
        set_colour(cr, c.colour);
        cairo_stroke(cr);
    }
    void operator()(const Polygon& p) const {
        if (p.outline.empty()) return;
        cairo_move_to(cr, p.outline[0].x, p.outline[0].y);
        for (std::size_t i = 1; i < p.outline.size(); ++i)
            cairo_line_to(cr, p.outline[i].x, p.outline[i].y);
        cairo_close_path(cr);
        set_colour(cr, p.fill);
        cairo_fill(cr);
    }
    void operator()(const Rect& r) const {
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        set_colour(cr, r.fill);
        cairo_fill(cr);
    }
    void operator()(const Text& t) const {
        if (t.text.empty()) return;
        select_font(cr, t.size, t.bold);
        double x = t.at.x;
        if (t.anchor != Anchor::start) {
            cairo_text_extents_t e;
            cairo_text_extents(cr, t.text.c_str(), &e);
            // The advance, not the inked width, sets the shift, as in text_width. Text 40 wide at
            // x = 100 starts at 80 when centred and at 60 when anchored at its end.
            x -= t.anchor == Anchor::middle ? e.x_advance / 2 : e.x_advance;
        }
        set_colour(cr, t.colour);
        cairo_move_to(cr, x, t.at.y);
        cairo_show_text(cr, t.text.c_str());
        // cairo_show_text leaves the current point after the last glyph; clearing it gives the
        // next shape an empty path.
        cairo_new_path(cr);
    }
};

// Declared ahead because paint calls it, while its definition needs release_fonts, which in turn
// needs the measuring context below.
void fonts_in_use();

void paint(const Drawing& d, cairo_t* cr) {
    fonts_in_use();
    cairo_font_options_t* o = font_options(d.antialias);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
    cairo_set_antialias(cr, d.antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Caps and joins are set once for the whole drawing; the dot for a one-point path depends on
    // the round cap.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, d.background);
    cairo_paint(cr);
    const Visit visit{cr};
    for (const Group& g : d.groups)
        for (const Item& item : g.items) std::visit(visit, item);
}

cairo_t* measuring = nullptr;

// At exit the measuring context goes, and with it the font caches cairo and fontconfig keep,
// so that a leak checker sees only what the program itself forgot.
void release_fonts() {
    // The order matters: cairo's static data may be reset only once its objects are gone, and
    // cairo's font cache holds fontconfig objects, so fontconfig closes last. When text was drawn
    // but never measured the pointer is null, which cairo_destroy accepts.
    cairo_destroy(measuring);
    measuring = nullptr;
    cairo_debug_reset_static_data();
    FcFini();
}

// Once any text is drawn or measured, the caches are released at exit.
void fonts_in_use() {
    // A static local is initialised once, so the handler is registered a single time however often
    // this is called.
    static const bool registered = std::atexit(release_fonts) == 0;
    (void)registered;
}

// The one context text is measured in, made on first use.
cairo_t* measuring_context() {
    if (measuring) return measuring;
    measuring = [] {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        cairo_t* c = cairo_create(s);
        // The context holds its own reference to the surface, so this gives up only ours. The
        // single pixel is never drawn on; the surface is there because a context needs one.
        cairo_surface_destroy(s);
        cairo_font_options_t* o = font_options(true);
        cairo_set_font_options(c, o);
        cairo_font_options_destroy(o);
        return c;
    }();
    fonts_in_use();
    return measuring;
}

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Nothing is buffered outside the vector, so there is nothing to flush. It still has to be passed,
// since libpng replaces a null flush function with one that treats the pointer as a FILE.
void no_flush(png_structp) {}

cairo_status_t append_stream(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The PC colour numbers of the pixels, when every pixel is one of the sixteen colours.
bool pc_colours(const std::vector<uint32_t>& px, std::vector<uint8_t>* out) {
    std::unordered_map<uint32_t, uint8_t> index;
    // Counting down lets the lowest number win if two entries share a colour, as later assignments
    // overwrite earlier ones.
    for (int c = 15; c >= 0; --c) index[palette_rgb(c)] = uint8_t(c);
    out->resize(px.size());
    for (std::size_t i = 0; i < px.size(); ++i) {
        const auto it = index.find(px[i]);
        if (it == index.end()) return false;
        (*out)[i] = it->second;
    }
    return true;
}

}  // namespace

double text_width(std::string_view utf8, double size, bool bold) {
    cairo_t* cr = measuring_context();
    select_font(cr, size, bold);
    cairo_text_extents_t e;
    // cairo wants a terminated string, which a string_view does not promise.
    const std::string s(utf8);
    cairo_text_extents(cr, s.c_str(), &e);
    return e.x_advance;
}

std::vector<uint32_t> render_pixels(const Drawing& d) {
    std::vector<uint32_t> px;
    if (d.width <= 0 || d.height <= 0) return px;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, d.width, d.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return px;
    }
    cairo_t* cr = cairo_create(s);
    paint(d, cr);
    cairo_destroy(cr);
    // Drawing must be flushed before the image memory is read directly.
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    px.resize(std::size_t(d.width) * std::size_t(d.height));
    for (int y = 0; y < d.height; ++y) {
        // Rows are found by cairo's stride, which is in bytes. The top byte of an RGB24 pixel is
        // undefined, so the copy masks it off; otherwise equal colours could compare unequal in
        // pc_colours.
        const auto* row = reinterpret_cast<const uint32_t*>(data + std::size_t(y) * stride);
        for (int x = 0; x < d.width; ++x)
            px[std::size_t(y) * std::size_t(d.width) + std::size_t(x)] = row[x] & 0xFFFFFF;
    }
    cairo_surface_destroy(s);
    return px;
}

// Measured (bench_wheel): unfiltered rows compress best as well as fastest, the antialiased
// wheel being mostly runs of one colour; level 1 is within 2 % of level 6 in size.
const PngSettings kPngDefault = {1, PNG_FILTER_NONE, Z_DEFAULT_STRATEGY};

// Expects positive sizes and at least width * height pixels, row by row. The result is empty when
// libpng reports an error.
std::vector<uint8_t> rgb_png(int width, int height, const std::vector<uint32_t>& pixels,
                             PngSettings how) {
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Built before setjmp on purpose: an error in libpng jumps back there, and a vector
    // constructed after it would have its destructor skipped.
    std::vector<png_byte> row(std::size_t(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, append_bytes, no_flush);
    // Levels outside zlib's range are pulled to its ends, so 12 becomes 9 and -1 becomes 0.
    png_set_compression_level(png, std::clamp(how.level, 0, 9));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, how.filters);
    png_set_compression_strategy(png, how.strategy);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* line = pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            // The cast keeps the low eight bits, so 0x123456 is written as the bytes 12, 34, 56 in
            // hex.
            row[std::size_t(x) * 3] = png_byte(line[x] >> 16);
            row[std::size_t(x) * 3 + 1] = png_byte(line[x] >> 8);
            row[std::size_t(x) * 3 + 2] = png_byte(line[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::vector<uint8_t> render_png(const Drawing& d) {
    return render_png(d, kPngDefault);
}

std::vector<uint8_t> render_png(const Drawing& d, PngSettings how) {
    const std::vector<uint32_t> px = render_pixels(d);
    if (px.empty()) return {};
    std::vector<uint8_t> indexed;
    // One pixel outside the sixteen colours sends the picture to the RGB writer. The settings in
    // how apply only there, not to the palette form.
    if (!d.antialias && pc_colours(px, &indexed))
        return detail::palette_png(d.width, d.height, indexed.data());
    return rgb_png(d.width, d.height, px, how);
}

std::vector<uint8_t> render_pdf(const Drawing& d) {
    std::vector<uint8_t> bytes;
    cairo_surface_t* s =
        cairo_pdf_surface_create_for_stream(append_stream, &bytes, d.width, d.height);
    // A fixed date keeps the document the same from run to run.
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATE_DATE, "2000-01-01T00:00:00Z");
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "skyvane");
    cairo_t* cr = cairo_create(s);
    paint(d, cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Finishing writes the rest of the document through append_stream, so both the bytes and the
    // status are complete only after it. The status must be read before the surface is destroyed.
    cairo_surface_finish(s);
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!ok) bytes.clear();
    return bytes;
}

}  // namespace gfx::draw
