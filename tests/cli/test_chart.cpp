// skyvane-ephem chart: the PNG it writes, and its bad input.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "tool_run.h"

namespace {

namespace fs = std::filesystem;

using clitest::Result;
using clitest::with;

// The argument list is a copy, so the subcommand can be put in front of it without changing a
// shared list such as k1949.
Result chart(std::vector<std::string> args) {
    args.insert(args.begin(), "chart");
    return clitest::run_tool(args);
}

// A complete, valid set of options for one chart; the tests add to it, so a failure can be put
// down to what they added.
const std::vector<std::string> k1949 = {"--date", "1949-03-02", "--time", "20:06", "--zone",
                                        "5",      "--lat",      "40:43N", "--lon", "74:00W"};

// Width and height of a PNG, or zeros when it does not decode.
std::pair<int, int> png_size(const std::string& bytes) {
    // The struct has to be zeroed and its version set before libpng will accept it for reading.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {0, 0};
    // The output format decides how much PNG_IMAGE_SIZE asks for, so it is set first: at one grey
    // byte per pixel, 640 by 640 needs 409600 bytes. Decoding all the pixels, not just the header,
    // makes a file cut short give zeros.
    image.format = PNG_FORMAT_GRAY;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {0, 0};
    return {int(image.width), int(image.height)};
}

TEST(ChartCommand, WritesTheWheelAsAPng) {
    const Result r = chart(with(k1949, {"--png", "-"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(png_size(r.out), std::make_pair(640, 640));
    // Two runs must agree byte for byte; the comparisons of whole outputs below rely on that.
    EXPECT_EQ(chart(with(k1949, {"--png", "-"})).out, r.out);
    const Result later = chart({"--date", "1949-03-03", "--time", "20:06", "--zone", "5", "--lat",
                                "40:43N", "--lon", "74:00W", "--png", "-"});
    EXPECT_NE(later.out, r.out);
    // The start options are table's: the zone by name gives the same instant and picture.
    const Result named =
        chart({"--date", "1949-03-02", "--time", "20:06", "--tz", "America/New_York", "--lat",
               "40:43N", "--lon", "74:00W", "--png", "-"});
    // New York kept standard time on that date, five hours behind Universal Time, which is what
    // zone 5 says.
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, r.out);
    const Result small = chart(with(k1949, {"--size", "200", "--png", "-"}));
    EXPECT_EQ(png_size(small.out), std::make_pair(200, 200));
    // A second chart makes a different picture, the bi-wheel.
    const Result two = chart(with(
        k1949, {"--b-date", "2000-01-01", "--b-time", "12:00", "--b-zone", "0", "--png", "-"}));
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(png_size(two.out), std::make_pair(640, 640));
    EXPECT_NE(two.out, r.out);
}

TEST(ChartCommand, BadInputIsOneLineAndStatus2) {
    // Several values sit just outside a limit: 199 is one below the size accepted in the test
    // above, and zone 13 one above the highest zone.
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "199"},    {"--size", "4001"}, {"--size", "big"},    {"--date", "1949-02-30"},
        {"--time", "25:00"},  {"--zone", "13"},   {"--lat", "91:00N"},  {"--lon", "74:00X"},
        {"--lat", "-40:43N"}, {"--b-date", "x"},  {"--sunorb", "wide"}, {"--colour"},
        {"--theme", "blue"},  {"--houses", "xx"}, {"--svg", "-"},
    };
    for (const auto& c : cases) {
        // Every case also asks for a PNG on standard output. For the last one this makes two
        // pictures compete for the same stream, which has to be refused.
        const Result r = chart(with(with(k1949, c), {"--png", "-"}));
        EXPECT_EQ(r.status, 2) << c[0];
        // The input must be rejected before the first byte of the picture goes out.
        EXPECT_EQ(r.out, "") << c[0];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(r.err.rfind("skyvane-ephem: ", 0), 0u) << r.err;
    }
}

// The same wheel as PDF and SVG, each deterministic; the theme and houses change the picture.
TEST(ChartCommand, WritesPdfAndSvgAndTakesThemesAndHouses) {
    const Result pdf = chart(with(k1949, {"--pdf", "-"}));
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(pdf.out.rfind("%PDF-", 0), 0u);
    // A creation time stored in the document would make the two runs differ here.
    EXPECT_EQ(chart(with(k1949, {"--pdf", "-"})).out, pdf.out);
    const Result svg = chart(with(k1949, {"--svg", "-"}));
    ASSERT_EQ(svg.status, 0) << svg.err;
    EXPECT_EQ(svg.out.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.out.find("viewBox=\"0 0 640 640\""), std::string::npos);
    EXPECT_NE(svg.out.find("id=\"A-cusp12\""), std::string::npos);
    // No --houses option was given, so this also pins down the default house system.
    EXPECT_NE(svg.out.find("Placidus houses"), std::string::npos);
    const Result none = chart(with(k1949, {"--svg", "-", "--houses", "none"}));
    EXPECT_EQ(none.out.find("A-cusp"), std::string::npos);
    const Result equal = chart(with(k1949, {"--svg", "-", "--houses", "equal"}));
    EXPECT_NE(equal.out.find("Equal houses"), std::string::npos);
    // The picture without a --theme option is the baseline that the other themes must differ from.
    const Result light = chart(with(k1949, {"--png", "-"}));
    for (const char* theme : {"dark", "pc"}) {
        const Result r = chart(with(k1949, {"--png", "-", "--theme", theme}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(png_size(r.out), std::make_pair(640, 640)) << theme;
        EXPECT_NE(r.out, light.out) << theme;
    }
    const Result panel = chart(with(k1949, {"--png", "-", "--panel"}));
    ASSERT_EQ(panel.status, 0) << panel.err;
    // The panel is added beside the wheel, so the picture grows wider than the plain 640.
    EXPECT_GT(png_size(panel.out).first, 640);
}

TEST(ChartCommand, AnUnwritablePathLeavesNoFile) {
    // The process id keeps test runs going on at the same time out of each other's folder;
    // remove_all clears what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("skyvane-chart-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string bad = (dir / "no-such-folder" / "wheel.png").string();
    const Result r = chart(with(k1949, {"--png", bad}));
    // A failed write has status 1, apart from the 2 that stands for bad input.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
    // Neither a partial picture nor the absent parent folder may have been created.
    EXPECT_TRUE(fs::is_empty(dir));

    const std::string good = (dir / "wheel.png").string();
    ASSERT_EQ(chart(with(k1949, {"--png", good})).status, 0);
    std::ifstream in(good, std::ios::binary);
    EXPECT_EQ(png_size(std::string(std::istreambuf_iterator<char>(in), {})),
              std::make_pair(640, 640));
    // Exactly one entry means that no temporary file stays behind next to the finished picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    fs::remove_all(dir);
}

}  // namespace
