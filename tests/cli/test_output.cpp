// The batch tool's shared output pieces: value quoting, the csv and JSON row builders and the
// checked descriptor streams.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "cli/output.h"
#include "cli/quote.h"

namespace {

TEST(QuoteValue, LongValuesAreCutWithoutSplittingAnEscape) {
    EXPECT_EQ(cli::quote_value(std::string(80, 'a')), "'" + std::string(80, 'a') + "'");
    EXPECT_EQ(cli::quote_value(std::string(81, 'a')), "'" + std::string(80, 'a') + "'...");
    // 77 letters and an escape of four would make 81: the escape is left out whole.
    EXPECT_EQ(cli::quote_value(std::string(77, 'a') + "\x1b"), "'" + std::string(77, 'a') + "'...");
    EXPECT_EQ(cli::quote_value(std::string(76, 'a') + "\x1b"),
              "'" + std::string(76, 'a') + "\\x1b'");
    // A character of several bytes counts once.
    std::string umlauts;
    for (int i = 0; i < 80; ++i) umlauts += "\xc3\xbc";
    EXPECT_EQ(cli::quote_value(umlauts), "'" + umlauts + "'");
}

TEST(QuoteValue, MalformedUtf8IsEscapedByteForByte) {
    const struct {
        std::string in, shown;
    } cases[] = {
        {"\xc3", "'\\xc3'"},                             // cut short
        {"\xc0\xaf", "'\\xc0\\xaf'"},                    // overlong
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},           // a surrogate
        {"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},  // beyond U+10FFFF
        {"\xe2\x82\xac", "'\xe2\x82\xac'"},              // the euro sign stays
        {"\xf0\x9f\x8c\x99", "'\xf0\x9f\x8c\x99'"},      // so does a moon
    };
    for (const auto& c : cases) EXPECT_EQ(cli::quote_value(c.in), c.shown);
}

TEST(QuoteValue, InvisibleFormatCharactersAreEscapedByCodePoint) {
    const struct {
        std::string in, shown;
    } cases[] = {
        {"ab\u202ecd", "'ab\\u202ecd'"},                 // right-to-left override
        {"\ufeff1949", "'\\ufeff1949'"},                 // byte order mark
        {"a\u200db", "'a\\u200db'"},                     // zero-width joiner
        {"a\u2028b\u2029", "'a\\u2028b\\u2029'"},        // line and paragraph separators
        {"\U000e0001x", "'\\U000e0001x'"},               // a language tag, beyond U+FFFF
        {"\u2027\u2030\u00ae", "'\u2027\u2030\u00ae'"},  // their neighbours stay
    };
    for (const auto& c : cases) EXPECT_EQ(cli::quote_value(c.in), c.shown);
    // An escape of six counts as six, and is left out whole where it does not fit.
    std::string shown = "'";
    shown.append(75, 'a');
    EXPECT_EQ(cli::quote_value(std::string(75, 'a') + "\u202e"), shown + "'...");
    EXPECT_EQ(cli::one_line("x\u202ey\n"), "x\\u202ey");
}

TEST(OneLine, EscapesControlBytesKeepsBackslashesAndCuts) {
    EXPECT_EQ(cli::one_line("a\nb\x1b\\x41\n\n"), "a\\x0ab\\x1b\\x41");
    const std::string cut = cli::one_line(std::string(1000, 'z'));
    EXPECT_EQ(cut, std::string(cli::kMessageChars, 'z') + "...");
}

TEST(CsvRow, QuotesOnlyWhatNeedsItAndEndsWithCrLf) {
    std::string out;
    cli::CsvRow row(out);
    row.text("plain").text("a,b").text("say \"hi\"").text("two\nlines").integer(-7).real(0.1);
    row.end();
    row.text("next").end();
    EXPECT_EQ(out, "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",-7,0.1\r\nnext\r\n");
}

TEST(AppendReal, ShortestReadsBackAndDigitsRound) {
    const double values[] = {280.37794123456789, 0.1, 359.99999999999994, 1e-300, 2451545.0};
    for (double v : values) {
        std::string s;
        cli::append_real(s, v);
        EXPECT_EQ(std::stod(s), v) << s;
    }
    std::string s;
    cli::append_real(s, 280.377945, 5);
    EXPECT_EQ(s, "280.37795");  // 280.377945 is stored just above the half
    s.clear();
    cli::append_real(s, 359.9999996, 6);
    EXPECT_EQ(s, "360.000000");
    s.clear();
    cli::append_real(s, 12.5, 0);
    EXPECT_EQ(s, "12");  // to even
}

TEST(JsonWriter, NestedValuesParseBack) {
    std::string out;
    cli::JsonWriter j(out);
    j.begin_object().key("name").text("q\"\\\x01").key("n").integer(3).key("list").begin_array();
    j.real(1.5).begin_object().key("x").real(2.25, 1).end_object().begin_array().end_array();
    j.end_array().key("after").integer(0).end_object();
    const auto doc = nlohmann::json::parse(out);
    EXPECT_EQ(doc["name"], "q\"\\\x01");
    EXPECT_EQ(doc["n"], 3);
    ASSERT_EQ(doc["list"].size(), 3u);
    EXPECT_EQ(doc["list"][0], 1.5);
    EXPECT_EQ(doc["list"][1]["x"], 2.2);  // one decimal, to even
    EXPECT_TRUE(doc["list"][2].empty());
    EXPECT_EQ(doc["after"], 0);
}

// Rows longer than the writers' staging block, with keys and numbers across its edge.
TEST(JsonWriter, ARowLongerThanItsBlockStaysWhole) {
    std::string out = "before ";
    const std::string long_text(3000, 'x');
    {
        cli::JsonWriter j(out);
        j.begin_object().key("values").begin_array();
        for (int i = 0; i < 500; ++i) j.real(i + 0.1, i % 3 == 0 ? 2 : cli::kShortestDigits);
        j.end_array().key(std::string(2000, 'k')).text(long_text).end_object();
    }
    ASSERT_EQ(out.rfind("before ", 0), 0u);
    const auto doc = nlohmann::json::parse(out.substr(7));
    ASSERT_EQ(doc["values"].size(), 500u);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(doc["values"][i].get<double>(), i + 0.1) << i;
    EXPECT_EQ(doc[std::string(2000, 'k')], long_text);

    std::string csv;
    cli::CsvRow row(csv);
    for (int i = 0; i < 300; ++i) row.integer(i);
    row.text(long_text + ",").end();
    std::string want;
    for (int i = 0; i < 300; ++i) want += std::to_string(i) + ",";
    EXPECT_EQ(csv, want + "\"" + long_text + ",\"\r\n");
}

TEST(FdOutBuf, AFailedWriteThrowsAndKeepsItsCause) {
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    cli::FdOutBuf buf(fd);
    std::ostream out(&buf);
    out.exceptions(std::ios::badbit);
    EXPECT_EQ(cli::write_failure(out), "");
    // Less than a block stays in the buffer; the flush is where it fails.
    out << "row\n";
    EXPECT_ANY_THROW(out.flush());
    EXPECT_EQ(cli::write_failure(out), "No space left on device");
    EXPECT_FALSE(cli::broken_pipe(out));
    ::close(fd);
}

TEST(FdOutBuf, ABrokenPipeIsToldApart) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // SIGPIPE would end the test program: this process ignores it for the one write.
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    cli::FdOutBuf buf(fds[1]);
    std::ostream out(&buf);
    out.exceptions(std::ios::badbit);
    EXPECT_ANY_THROW(out << std::string(1 << 17, 'x'));  // past a block: written at once
    ::sigaction(SIGPIPE, &old, nullptr);
    EXPECT_TRUE(cli::broken_pipe(out));
    ::close(fds[1]);
}

TEST(FdInBuf, AReadErrorEndsTheInputAndKeepsItsCause) {
    const int fd = ::open("/", O_RDONLY);
    ASSERT_GE(fd, 0);
    cli::FdInBuf buf(fd);
    std::istream in(&buf);
    std::string line;
    bool too_long = true;
    EXPECT_FALSE(cli::read_line(in, line, &too_long));
    EXPECT_EQ(cli::read_failure(in), "Is a directory");
    ::close(fd);
}

TEST(ReadLine, KeepsTheFirstPartOfALongLineAndReadsOn) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string input = std::string(cli::kMaxLine + 10, '7') + "\nlast";
    // The pipe holds this much at once on every system the tool is built for.
    ASSERT_LT(input.size(), 16384u);
    ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(fds[1]);
    cli::FdInBuf buf(fds[0]);
    std::istream in(&buf);
    std::string line;
    bool too_long = false;
    ASSERT_TRUE(cli::read_line(in, line, &too_long));
    EXPECT_TRUE(too_long);
    EXPECT_EQ(line, std::string(cli::kMaxLine, '7'));
    ASSERT_TRUE(cli::read_line(in, line, &too_long));
    EXPECT_FALSE(too_long);
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(cli::read_line(in, line, &too_long));
    EXPECT_EQ(cli::read_failure(in), "");
    ::close(fds[0]);
}

}  // namespace
