// What the batch tool's subcommands read and write, and how their rows are built.
//
// How to use, in a subcommand's action (Io& io):
//  - Write only to io.out. run() has made its failures throw and flushes it at the end; a
//    failed write ends the command with "cannot write output: <cause>" and status 1 (a broken
//    pipe quietly), so a command never checks a write itself.
//  - Build a row into a std::string with CsvRow or JsonWriter (numbers through append_real and
//    append_int, never through a stream), then write it whole: write_text(io.out, row).
//  - Read lines of io.in with read_line, which bounds what one line can cost. A read error is
//    reported by run() after the command ("cannot read input: <cause>", status 1), so a
//    command treats it as the end of its input.
//  - Throw SystemError for any other failure of the system (status 1), InputError (parse.h)
//    for a bad value (status 2); quote the value with quote_value (quote.h).
#pragma once

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A failure of the system the tool runs on (a write, a read, the clock): exit status 1.
struct SystemError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Standard output on a file descriptor, in large blocks, remembering why a write failed.
// After a failure it writes nothing more and every call fails.
class FdOutBuf : public std::streambuf {
  public:
    explicit FdOutBuf(int fd);
    FdOutBuf(const FdOutBuf&) = delete;
    FdOutBuf& operator=(const FdOutBuf&) = delete;
    int error() const { return error_; }  // errno of the failed write, 0 while none failed

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    bool write_all(const char* s, std::size_t n);
    bool drain();
    int fd_;
    int error_ = 0;
    std::vector<char> buf_;
};

// Standard input on a file descriptor, remembering why a read failed; a failure reads as the
// end of the input.
class FdInBuf : public std::streambuf {
  public:
    explicit FdInBuf(int fd);
    FdInBuf(const FdInBuf&) = delete;
    FdInBuf& operator=(const FdInBuf&) = delete;
    int error() const { return error_; }  // errno of the failed read, 0 while none failed

  protected:
    int_type underflow() override;

  private:
    int fd_;
    int error_ = 0;
    std::vector<char> buf_;
};

// Puts /dev/null, opened for the wrong direction, on any of descriptors 0, 1 and 2 that is
// closed, before anything else can open a file there: reading a closed standard input and
// writing a closed standard output then fail with EBADF as they should, instead of reaching a
// file the program opened later. Called once at the start of main.
void hold_standard_fds();

// Why the stream's writes failed ("No space left on device"), or an empty text when the
// stream is good or its buffer is not an FdOutBuf.
std::string write_failure(std::ostream& out);
// Whether they failed on a pipe whose reader has gone.
bool broken_pipe(std::ostream& out);
// Why the stream's reads failed, or an empty text when none did.
std::string read_failure(std::istream& in);

// Writes the text; a failure throws (run() set the stream to throw).
void write_text(std::ostream& out, std::string_view text);

// Longest line read_line keeps; the rest of a longer line is read and dropped.
inline constexpr std::size_t kMaxLine = 4096;
// Reads one line without its end ('\n'; a '\r' before it stays). Returns false at the end of
// the input when nothing was read. *too_long tells whether the line was cut at kMaxLine.
bool read_line(std::istream& in, std::string& line, bool* too_long);

// Number of decimals of a longitude: kShortestDigits for the shortest text that reads back as
// exactly the same double, otherwise 0 to kMaxDigits decimals, rounded.
inline constexpr int kShortestDigits = -1;
inline constexpr int kMaxDigits = 17;
void append_real(std::string& out, double v, int digits = kShortestDigits);
void append_int(std::string& out, long v);

// Short pieces collected in a small block and added to a string in one go: a row is made of
// many short pieces, and growing the string for each costs more than the row's numbers do.
class StagedText {
  public:
    explicit StagedText(std::string& out) : out_(out) {}
    StagedText(const StagedText&) = delete;
    StagedText& operator=(const StagedText&) = delete;
    ~StagedText() { flush(); }
    void put(std::string_view s) {
        if (s.size() > kSize - used_) {
            flush();
            if (s.size() > kSize) return out_.append(s), void();
        }
        // Most pieces are a few bytes: copied here rather than by a call.
        if (s.size() <= 16) {
            for (char c : s) block_[used_++] = c;
        } else {
            std::memcpy(block_ + used_, s.data(), s.size());
            used_ += s.size();
        }
    }
    void put(char c) {
        if (used_ == kSize) flush();
        block_[used_++] = c;
    }
    void put_real(double v, int digits);
    void put_int(long v);
    // Room for n more bytes (n at most kSize), to be filled and handed back with commit.
    char* room(std::size_t n) {
        if (n > kSize - used_) flush();
        return block_ + used_;
    }
    void commit(char* end) { used_ = static_cast<std::size_t>(end - block_); }
    static constexpr std::size_t kSize = 1024;  // more than the longest number (put_real)
    // Adds what is collected to the string.
    void flush() {
        out_.append(block_, used_);
        used_ = 0;
    }

  private:
    std::string& out_;
    std::size_t used_ = 0;
    char block_[kSize];
};

// One csv record (RFC 4180) appended to a string: fields separated by commas, a field quoted
// when it holds a comma, a quote or a line break (its quotes doubled), the record ended by
// CR LF. The string holds the record once end() has run (or the CsvRow is gone).
class CsvRow {
  public:
    explicit CsvRow(std::string& out) : out_(out) {}
    CsvRow& text(std::string_view s);
    CsvRow& integer(long v);
    CsvRow& real(double v, int digits = kShortestDigits);
    void end();

  private:
    void separate();
    StagedText out_;
    bool first_ = true;
};

// JSON text appended to a string: objects and arrays nested up to kMaxDepth, strings escaped
// (quote, backslash and control bytes). Inside an object, call key() before each value; a key
// is one of the program's own names and is written as it stands, unescaped. The
// string holds the text once the outermost value is complete (or the JsonWriter is gone).
class JsonWriter {
  public:
    static constexpr int kMaxDepth = 8;
    explicit JsonWriter(std::string& out) : out_(out) {}
    JsonWriter& begin_object() { return open('{'); }
    JsonWriter& end_object() { return close('}'); }
    JsonWriter& begin_array() { return open('['); }
    JsonWriter& end_array() { return close(']'); }
    // Inline, as the pieces of a row are many and small.
    JsonWriter& key(std::string_view name) {
        if (name.size() > StagedText::kSize - 4) return long_key(name);
        char* p = out_.room(name.size() + 4);
        if (!first_[depth_]) *p++ = ',';
        first_[depth_] = false;
        *p++ = '"';
        for (char c : name) *p++ = c;
        *p++ = '"';
        *p++ = ':';
        out_.commit(p);
        after_key_ = true;
        return *this;
    }
    JsonWriter& text(std::string_view s);
    JsonWriter& integer(long v) {
        before_value();
        out_.put_int(v);
        return done();
    }
    JsonWriter& real(double v, int digits = kShortestDigits) {
        before_value();
        out_.put_real(v, digits);
        return done();
    }

  private:
    JsonWriter& long_key(std::string_view name);
    void before_value() {
        if (after_key_) {
            after_key_ = false;
        } else {
            if (!first_[depth_]) out_.put(',');
            first_[depth_] = false;
        }
    }
    JsonWriter& open(char bracket) {
        before_value();
        out_.put(bracket);
        first_[++depth_] = true;
        return *this;
    }
    JsonWriter& close(char bracket) {
        out_.put(bracket);
        --depth_;
        return done();
    }
    // After each value: the string is complete once the outermost value is.
    JsonWriter& done() {
        if (depth_ == 0) out_.flush();
        return *this;
    }
    StagedText out_;
    int depth_ = 0;
    bool first_[kMaxDepth + 1] = {true};
    bool after_key_ = false;
};

}  // namespace cli
