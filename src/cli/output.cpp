/*
 * Moves bytes between streams and file descriptors, and formats csv and JSON rows. The two stream
 * buffers keep the errno of a failed call, which the failure functions later turn into a message,
 * since a stream itself only keeps state bits. CsvRow and JsonWriter put their pieces into a
 * StagedText block, which reaches the caller's string when it fills up, when a record or outermost
 * value ends, or on destruction.
 */
#include "cli/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>

namespace cli {

namespace {

// Size of each stream buffer: 65536 bytes.
constexpr std::size_t kBlock = 1u << 16;

}  // namespace

FdOutBuf::FdOutBuf(int fd) : fd_(fd), buf_(kBlock) {
    setp(buf_.data(), buf_.data() + buf_.size());
}

// Loops because write() may take only part of the bytes. A signal that interrupts it (EINTR) is no
// failure; another error is kept in error_, and from then on nothing more is sent.
bool FdOutBuf::write_all(const char* s, std::size_t n) {
    if (error_) return false;
    while (n > 0) {
        const ssize_t k = ::write(fd_, s, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        s += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

// The buffer is emptied even when the write failed, so the bytes it held are dropped; error_ keeps
// the failure known.
bool FdOutBuf::drain() {
    const bool ok = write_all(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buf_.data(), buf_.data() + buf_.size());
    return ok;
}

// Called when the buffer is full. With eof as c there is no character to store, and not_eof
// returns some other value, because eof would mean failure.
FdOutBuf::int_type FdOutBuf::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize FdOutBuf::xsputn(const char* s, std::streamsize n) {
    if (error_) return 0;
    const auto size = static_cast<std::size_t>(n);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    // Too big for what is left: send the buffer, then keep a small tail or send a large one.
    if (!drain()) return 0;
    // Below half the buffer (32768 bytes) a copy saves a system call; from there on the text goes
    // straight to the descriptor. With 100 bytes free, a text of 200 is buffered after the drain
    // and one of 40000 is written directly.
    if (size < buf_.size() / 2) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    return write_all(s, size) ? n : 0;
}

// The -1 is what makes a flush of the stream set its badbit.
int FdOutBuf::sync() {
    return drain() ? 0 : -1;
}

FdInBuf::FdInBuf(int fd) : fd_(fd), buf_(kBlock) {
    // An empty get area, so the first read goes to underflow.
    setg(buf_.data(), buf_.data(), buf_.data());
}

// A read of 0 bytes is reported as the end but not remembered, so a later call reads again; after
// an error no further read is tried.
FdInBuf::int_type FdInBuf::underflow() {
    if (error_) return traits_type::eof();
    for (;;) {
        const ssize_t k = ::read(fd_, buf_.data(), buf_.size());
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) error_ = errno;
        if (k <= 0) return traits_type::eof();
        setg(buf_.data(), buf_.data(), buf_.data() + k);
        // to_int_type keeps a byte 0xFF distinct from eof, which a plain char conversion could
        // confuse.
        return traits_type::to_int_type(buf_[0]);
    }
}

void hold_standard_fds() {
    // Lowest first: open() takes the lowest free descriptor, which is then the closed one.
    constexpr int kWrongWay[3] = {O_WRONLY, O_RDONLY, O_RDONLY};
    for (int fd = 0; fd < 3; ++fd) {
        // Only EBADF means the descriptor is closed; an open one is left as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", kWrongWay[fd]);
        // On success the descriptor stays open on purpose, to keep the number occupied. One that
        // landed on another number is of no use and is closed.
        if (held != fd && held >= 0) ::close(held);
    }
}

// The errno kept by an FdOutBuf comes first; a stream on another kind of buffer still gives "write
// error" once its badbit is set.
std::string write_failure(std::ostream& out) {
    const auto* buf = dynamic_cast<const FdOutBuf*>(out.rdbuf());
    if (buf && buf->error()) return std::strerror(buf->error());
    return out.bad() ? "write error" : "";
}

bool broken_pipe(std::ostream& out) {
    const auto* buf = dynamic_cast<const FdOutBuf*>(out.rdbuf());
    return buf && buf->error() == EPIPE;
}

std::string read_failure(std::istream& in) {
    const auto* buf = dynamic_cast<const FdInBuf*>(in.rdbuf());
    if (buf && buf->error()) return std::strerror(buf->error());
    return in.bad() ? "read error" : "";
}

void write_text(std::ostream& out, std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Reads the buffer directly and sets only eofbit at the end, not failbit. A last line without '\n'
// still returns true: "ab\n\ncd" gives "ab", an empty line, "cd", then false.
bool read_line(std::istream& in, std::string& line, bool* too_long) {
    line.clear();
    *too_long = false;
    std::streambuf* sb = in.rdbuf();
    bool any = false;
    for (;;) {
        const auto c = sb->sbumpc();
        if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        const char ch = std::char_traits<char>::to_char_type(c);
        if (ch == '\n') return true;
        // Bytes past the limit are still consumed, so the next call starts at the next line. A
        // line of exactly kMaxLine bytes does not count as too long.
        if (line.size() < kMaxLine)
            line += ch;
        else
            *too_long = true;
    }
}

namespace {

// Room for the fixed notation of the largest double with kMaxDigits decimals.
constexpr std::size_t kRealChars = 400;

// Writes at p, where kRealChars bytes must be free, and returns the end of the text, with no
// terminating zero. The longest case is a sign, 309 digits, a point and 17 decimals: 328
// characters.
char* real_chars(char* p, double v, int digits) {
    return (digits == kShortestDigits
                ? std::to_chars(p, p + kRealChars, v)
                : std::to_chars(p, p + kRealChars, v, std::chars_format::fixed, digits))
        .ptr;
}

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and pass for
// control bytes.
bool plain_json(std::string_view s) {
    for (char c : s)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

void append_real(std::string& out, double v, int digits) {
    char buf[kRealChars];
    out.append(buf, real_chars(buf, v, digits));
}

void append_int(std::string& out, long v) {
    // A 64-bit long takes at most 20 characters, sign included.
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void StagedText::put_real(double v, int digits) {
    // Flushes on the worst case, not the real length: with 700 of 1024 bytes used, 324 are left,
    // fewer than kRealChars, so the block is emptied first.
    if (kSize - used_ < kRealChars) flush();
    used_ = static_cast<std::size_t>(real_chars(block_ + used_, v, digits) - block_);
}

void StagedText::put_int(long v) {
    if (kSize - used_ < 24) flush();
    used_ = static_cast<std::size_t>(std::to_chars(block_ + used_, block_ + kSize, v).ptr - block_);
}

void CsvRow::separate() {
    if (!first_) out_.put(',');
    first_ = false;
}

CsvRow& CsvRow::text(std::string_view s) {
    separate();
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
        out_.put(s);
        return *this;
    }
    // Quotes inside are doubled: say "hi" becomes "say ""hi""".
    out_.put('"');
    for (char c : s) {
        if (c == '"') out_.put('"');
        out_.put(c);
    }
    out_.put('"');
    return *this;
}

CsvRow& CsvRow::integer(long v) {
    separate();
    out_.put_int(v);
    return *this;
}

CsvRow& CsvRow::real(double v, int digits) {
    separate();
    out_.put_real(v, digits);
    return *this;
}

void CsvRow::end() {
    out_.put("\r\n");
    out_.flush();
    // Lets the same CsvRow start another record without a leading comma.
    first_ = true;
}

// Takes names too long for the block, which key() cannot build in place. before_value writes the
// comma if one is due; after_key_ then keeps the value from writing another.
JsonWriter& JsonWriter::long_key(std::string_view name) {
    before_value();
    out_.put('"');
    out_.put(name);
    out_.put("\":");
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::text(std::string_view s) {
    before_value();
    // The 2 leaves room for the quotes, as room() can give at most kSize bytes.
    if (s.size() <= StagedText::kSize - 2) {
        // Copied and checked in one pass; the rare text that needs escapes starts over.
        char* const start = out_.room(s.size() + 2);
        char* p = start;
        *p++ = '"';
        bool plain = true;
        for (char c : s) {
            plain = plain && c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
            *p++ = c;
        }
        *p++ = '"';
        if (plain) {
            // Until commit the copied bytes do not count as used, so when an escape is needed the
            // attempt is simply overwritten below.
            out_.commit(p);
            return done();
        }
    }
    out_.put('"');
    if (plain_json(s)) {
        out_.put(s);
    } else {
        for (char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_.put('\\');
                out_.put(c);
            } else if (u < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                out_.put("\\u00");
                out_.put(kHex[u >> 4]);
                out_.put(kHex[u & 0xf]);
            } else {
                out_.put(c);
            }
        }
    }
    out_.put('"');
    return done();
}

}  // namespace cli
