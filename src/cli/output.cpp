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

constexpr std::size_t kBlock = 1u << 16;

}  // namespace

FdOutBuf::FdOutBuf(int fd) : fd_(fd), buf_(kBlock) {
    setp(buf_.data(), buf_.data() + buf_.size());
}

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

bool FdOutBuf::drain() {
    const bool ok = write_all(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buf_.data(), buf_.data() + buf_.size());
    return ok;
}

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
    if (size < buf_.size() / 2) {
        std::memcpy(pptr(), s, size);
        pbump(static_cast<int>(size));
        return n;
    }
    return write_all(s, size) ? n : 0;
}

int FdOutBuf::sync() {
    return drain() ? 0 : -1;
}

FdInBuf::FdInBuf(int fd) : fd_(fd), buf_(kBlock) {
    setg(buf_.data(), buf_.data(), buf_.data());
}

FdInBuf::int_type FdInBuf::underflow() {
    if (error_) return traits_type::eof();
    for (;;) {
        const ssize_t k = ::read(fd_, buf_.data(), buf_.size());
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) error_ = errno;
        if (k <= 0) return traits_type::eof();
        setg(buf_.data(), buf_.data(), buf_.data() + k);
        return traits_type::to_int_type(buf_[0]);
    }
}

void hold_standard_fds() {
    // Lowest first: open() takes the lowest free descriptor, which is then the closed one.
    constexpr int kWrongWay[3] = {O_WRONLY, O_RDONLY, O_RDONLY};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", kWrongWay[fd]);
        if (held != fd && held >= 0) ::close(held);
    }
}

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
        if (line.size() < kMaxLine)
            line += ch;
        else
            *too_long = true;
    }
}

void append_real(std::string& out, double v, int digits) {
    char buf[400];  // fixed notation of the largest double with kMaxDigits decimals
    const auto r = digits == kShortestDigits
                       ? std::to_chars(buf, buf + sizeof buf, v)
                       : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits);
    out.append(buf, r.ptr);
}

void append_int(std::string& out, long v) {
    char buf[24];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void CsvRow::separate() {
    if (!first_) out_ += ',';
    first_ = false;
}

CsvRow& CsvRow::text(std::string_view s) {
    separate();
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
        out_ += s;
        return *this;
    }
    out_ += '"';
    for (char c : s) {
        if (c == '"') out_ += '"';
        out_ += c;
    }
    out_ += '"';
    return *this;
}

CsvRow& CsvRow::integer(long v) {
    separate();
    append_int(out_, v);
    return *this;
}

CsvRow& CsvRow::real(double v, int digits) {
    separate();
    append_real(out_, v, digits);
    return *this;
}

void CsvRow::end() {
    out_ += "\r\n";
    first_ = true;
}

void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_[depth_]) out_ += ',';
    first_[depth_] = false;
}

JsonWriter& JsonWriter::begin_object() {
    before_value();
    out_ += '{';
    first_[++depth_] = true;
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    out_ += '}';
    --depth_;
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    before_value();
    out_ += '[';
    first_[++depth_] = true;
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    out_ += ']';
    --depth_;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    text(name);
    out_ += ':';
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::text(std::string_view s) {
    before_value();
    out_ += '"';
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (u < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += kHex[u >> 4];
            out_ += kHex[u & 0xf];
        } else {
            out_ += c;
        }
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::integer(long v) {
    before_value();
    append_int(out_, v);
    return *this;
}

JsonWriter& JsonWriter::real(double v, int digits) {
    before_value();
    append_real(out_, v, digits);
    return *this;
}

}  // namespace cli
