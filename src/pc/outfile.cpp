#include "pc/outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace pc {

namespace {

// How many symbolic links a name may pass through, as the kernel allows.
constexpr int kMaxLinks = 40;

// The signals whose default ends the program; one of them during the write must not leave the
// temporary file behind.
constexpr std::array kEndingSignals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                       SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// The temporary file being written, for the signal handler (empty when there is none).
char g_temp[PATH_MAX + 32];
struct sigaction g_previous[NSIG];

extern "C" void remove_temp_then_resignal(int sig) {
    if (g_temp[0] != '\0') ::unlink(g_temp);
    g_temp[0] = '\0';
    // What the program had arranged for the signal happens once this handler returns.
    ::sigaction(sig, &g_previous[sig], nullptr);
    ::raise(sig);
}

sigset_t ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals) sigaddset(&set, sig);
    return set;
}

// A temporary file beside a target, removed again unless it was renamed into place, also when
// a signal ends the program while it exists.
class TempFile {
  public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // Creates a new file named after target with this mode (the umask applies); the errno
    // value on failure.
    int create(const std::string& target, mode_t mode) {
        const sigset_t set = ending_signals();
        sigset_t before;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = target + "." + random_suffix();
            if (name.size() >= sizeof g_temp) return ENAMETOOLONG;
            // Between creating the file and recording its name no signal may end the program.
            ::sigprocmask(SIG_BLOCK, &set, &before);
            fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            const int error = errno;
            if (fd_ >= 0) {
                std::memcpy(g_temp, name.c_str(), name.size() + 1);
                name_ = std::move(name);
                watch_signals();
            }
            ::sigprocmask(SIG_SETMASK, &before, nullptr);
            if (fd_ >= 0) return 0;
            if (error != EEXIST) return error;
        }
        return EEXIST;
    }

    int fd() const { return fd_; }

    // Closes the file and renames it to target; the errno value on failure.
    int commit(const std::string& target) {
        int error = ::fsync(fd_) != 0 && errno != EINVAL ? errno : 0;
        if (::close(fd_) != 0 && !error) error = errno;
        fd_ = -1;
        if (!error && std::rename(name_.c_str(), target.c_str()) != 0) error = errno;
        if (!error) name_.clear();
        return error;
    }

    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (name_.empty()) return;
        const sigset_t set = ending_signals();
        sigset_t before;
        ::sigprocmask(SIG_BLOCK, &set, &before);
        ::unlink(name_.c_str());
        g_temp[0] = '\0';
        restore_signals();
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
    }

  private:
    static std::string random_suffix() {
        static unsigned counter = 0;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        unsigned long v = static_cast<unsigned long>(now.tv_nsec) ^
                          (static_cast<unsigned long>(::getpid()) << 20) ^ (++counter * 7919ul);
        std::string s;
        for (int i = 0; i < 6; ++i, v /= 36) s += "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36];
        return s;
    }

    void watch_signals() {
        for (int sig : kEndingSignals) {
            ::sigaction(sig, nullptr, &g_previous[sig]);
            if (g_previous[sig].sa_handler == SIG_IGN) continue;
            struct sigaction act {};
            act.sa_handler = remove_temp_then_resignal;
            sigemptyset(&act.sa_mask);
            ::sigaction(sig, &act, nullptr);
            watching_ = true;
        }
    }

    void restore_signals() {
        if (!watching_) return;
        for (int sig : kEndingSignals)
            if (g_previous[sig].sa_handler != SIG_IGN) ::sigaction(sig, &g_previous[sig], nullptr);
        watching_ = false;
    }

    int fd_ = -1;
    std::string name_;
    bool watching_ = false;
};

int write_all(int fd, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= std::size_t(n);
    }
    return 0;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool all_digits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The descriptor a name such as /dev/stdout or /dev/fd/1 stands for: the program's own, which
// holds where its output was sent (a pipe, or a file and the place in it) better than anything
// opened again by name.
std::optional<int> own_descriptor(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || !all_digits(path.substr(slash + 1))) return std::nullopt;
    char real[PATH_MAX];
    if (!::realpath(folder_of(path).c_str(), real)) return std::nullopt;
    const std::string folder = real;
    const std::string mine = "/proc/" + std::to_string(::getpid());
    const bool own = folder == "/dev/fd" || folder == "/proc/self/fd" || folder == mine + "/fd" ||
                     (folder.rfind(mine + "/task/", 0) == 0 && folder.ends_with("/fd"));
    if (!own) return std::nullopt;
    const long n = std::strtol(path.c_str() + slash + 1, nullptr, 10);
    if (n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

std::string why(int error) {
    return std::strerror(error);
}

// A new file, or a regular file replaced keeping its mode and owner (old is its status).
std::string replace(const std::string& target, const struct stat* old,
                    std::span<const std::uint8_t> bytes) {
    TempFile temp;
    if (const int e = temp.create(target, old ? 0600 : 0666)) return why(e);
    if (old) {
        mode_t mode = old->st_mode & 07777;
        // Set-id bits belong with the owner they were given for.
        if (::fchown(temp.fd(), old->st_uid, old->st_gid) != 0) {
            mode &= ~mode_t(S_ISUID);
            if (::fchown(temp.fd(), uid_t(-1), old->st_gid) != 0) mode &= ~mode_t(S_ISGID);
        }
        if (::fchmod(temp.fd(), mode) != 0) return why(errno);
    }
    if (const int e = write_all(temp.fd(), bytes)) return why(e);
    if (const int e = temp.commit(target)) return why(e);
    return {};
}

std::string write_through(const std::string& target, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return why(errno);
    int error = write_all(fd, bytes);
    if (::close(fd) != 0 && !error) error = errno;
    return error ? why(error) : std::string();
}

}  // namespace

std::string write_output_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return why(ENOENT);
    std::string target = path;
    for (int links = 0;; ++links) {
        if (const std::optional<int> fd = own_descriptor(target)) {
            const int error = write_all(*fd, bytes);
            return error ? why(error) : std::string();
        }
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT) return replace(target, nullptr, bytes);
            return why(errno);
        }
        if (S_ISLNK(st.st_mode)) {
            if (links == kMaxLinks) return why(ELOOP);
            std::string to(std::size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
            const ssize_t n = ::readlink(target.c_str(), to.data(), to.size());
            if (n < 0) return why(errno);
            to.resize(std::size_t(n));
            target = to.starts_with('/') ? to : folder_of(target) + "/" + to;
            continue;
        }
        if (S_ISDIR(st.st_mode)) return why(EISDIR);
        if (S_ISREG(st.st_mode)) return replace(target, &st, bytes);
        return write_through(target, bytes);
    }
}

}  // namespace pc
