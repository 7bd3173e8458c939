// The output file writer against each kind of thing a name can stand for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "pc/outfile.h"

namespace {

namespace fs = std::filesystem;

// Checks pc::write_output_file by the message it returns, empty on success, and by what is on disk
// afterwards. The fixture gives each test an empty folder, in which the test prepares a target,
// writes to it and compares bytes, mode, inode or the folder's listing. Cases that change state of
// the whole process, such as standard output, mounts or the file size limit, run through in_child
// and report by exit code or signal.
const std::vector<uint8_t> kBytes = {0x89, 'P', 'N', 'G', 0, 1, 2, 3, 0xff};

// Reads to end of file, so on a FIFO it returns only once the writer has closed. A file that
// cannot be opened gives an empty string.
std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// Built from a range, not a C string, so the zero at index 4 does not cut the nine bytes short.
const std::string kText(kBytes.begin(), kBytes.end());

// lstat does not follow a symbolic link: callers that want the target's status pass the canonical
// path. On failure the test is marked failed and a zeroed struct is returned.
struct stat status_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

mode_t current_umask() {
    // The mask can only be read by setting it, so a temporary value goes in and the old one is put
    // back at once.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Runs body in a child process and returns its wait status.
int in_child(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and stream buffers copied from the parent. A failed EXPECT
    // here would stay in the child, so bodies answer with return codes.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

class OutputFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("skyvane-outfile-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(OutputFile, EachKindOfTarget) {
    // Giving a file to another owner takes root; without it that case checks only the bytes and
    // the mode.
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        std::function<fs::path()> make;  // the name to write to, after making what it names
        std::function<void(const fs::path&)> check;
    };
    const Case cases[] = {
        {"a new file", [&] { return dir_ / "new.png"; },
         [&](const fs::path& p) {
             EXPECT_EQ(contents(p), kText);
             // With a umask of 022 this expects 0644.
             EXPECT_EQ(status_of(p).st_mode & 07777, 0666 & ~current_umask());
         }},
        {"a regular file, replaced whole with its mode",
         [&] {
             // The temporary stream closes at the end of the statement, so the text is on disk
             // before the write. It is longer than nine bytes, so an old tail would show.
             std::ofstream(dir_ / "old.png") << "an older and longer picture";
             ::chmod((dir_ / "old.png").c_str(), 0640);
             return dir_ / "old.png";
         },
         [&](const fs::path& p) {
             EXPECT_EQ(contents(p), kText);
             EXPECT_EQ(status_of(p).st_mode & 07777, 0640u);
         }},
        {"a private file of another owner",
         [&] {
             std::ofstream(dir_ / "theirs.png") << "private";
             ::chmod((dir_ / "theirs.png").c_str(), 0600);
             if (root) {
                 EXPECT_EQ(::chown((dir_ / "theirs.png").c_str(), 65534, 65534), 0);
             }
             return dir_ / "theirs.png";
         },
         [&](const fs::path& p) {
             EXPECT_EQ(contents(p), kText);
             const struct stat st = status_of(p);
             EXPECT_EQ(st.st_mode & 07777, 0600u);
             if (root) {
                 EXPECT_EQ(st.st_uid, 65534u);
                 EXPECT_EQ(st.st_gid, 65534u);
             }
         }},
        {"a symbolic link, to a file in another folder",
         [&] {
             fs::create_directories(dir_ / "elsewhere");
             std::ofstream(dir_ / "elsewhere" / "target.png") << "old";
             // A relative link target is resolved from the link's own folder, not from the working
             // directory.
             fs::create_symlink("elsewhere/target.png", dir_ / "link.png");
             return dir_ / "link.png";
         },
         [&](const fs::path& p) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(contents(dir_ / "elsewhere" / "target.png"), kText);
             // The loop's own count looks only at dir_, so a temporary file left beside the link's
             // target has to be caught here.
             EXPECT_EQ(names_in(dir_ / "elsewhere"), std::set<std::string>{"target.png"});
         }},
        {"a symbolic link to nothing yet",
         [&] {
             fs::create_symlink("made.png", dir_ / "dangling.png");
             return dir_ / "dangling.png";
         },
         [&](const fs::path& p) {
             EXPECT_TRUE(fs::is_symlink(p));
             EXPECT_EQ(contents(dir_ / "made.png"), kText);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = c.make();
        const std::set<std::string> before = names_in(dir_);
        // exists follows links, so a dangling link gives 0 here, as a new file does, and the inode
        // comparison is skipped.
        const ino_t old_inode = fs::exists(p) ? status_of(fs::canonical(p)).st_ino : 0;
        EXPECT_EQ(pc::write_output_file(p.string(), kBytes), "");
        c.check(p);
        // Replaced, not written over: a reader of the old file keeps the old picture.
        if (old_inode) {
            EXPECT_NE(status_of(fs::canonical(p)).st_ino, old_inode);
        }
        std::set<std::string> after = names_in(dir_);
        // Both the resolved and the given name are taken out, since a dangling link adds a second,
        // legitimate name, made.png. For the new file the listing goes from empty to one name and
        // back to 0.
        after.erase(fs::path(fs::canonical(p)).filename().string());
        after.erase(p.filename().string());
        EXPECT_LE(after.size(), before.size()) << "a file was left behind";
    }
}

TEST_F(OutputFile, AFifoIsWrittenThrough) {
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    // Opening a FIFO blocks until the other end is opened too, so the reader needs its own thread.
    // The string it fills is looked at only after the join.
    std::thread reader([&] { got = contents(fifo); });
    EXPECT_EQ(pc::write_output_file(fifo.string(), kBytes), "");
    reader.join();
    EXPECT_EQ(got, kText);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(names_in(dir_), std::set<std::string>{"pipe"});
}

TEST_F(OutputFile, TheProgramsOwnDescriptorsAreWrittenAsTheyAre) {
    // Standard output sent to a file in append mode: the picture follows what is there.
    const fs::path out = dir_ / "out.png";
    std::ofstream(out) << "head:";
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(name);
        const int status = in_child([&] {
            const int fd = ::open(out.c_str(), O_WRONLY | O_APPEND);
            // Descriptor 1 is redirected in the child only, so the test program keeps its own
            // output.
            if (fd < 0 || ::dup2(fd, 1) < 0) return 3;
            return pc::write_output_file(name, kBytes).empty() ? 0 : 1;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Three appends of nine bytes after the five of the heading make 32 bytes.
    EXPECT_EQ(contents(out), "head:" + kText + kText + kText);

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Nine bytes fit in the pipe's buffer, so the write finishes although nothing is reading yet.
    EXPECT_EQ(pc::write_output_file("/dev/fd/" + std::to_string(ends[1]), kBytes), "");
    ::close(ends[1]);
    std::string got(64, '\0');
    got.resize(std::size_t(::read(ends[0], got.data(), got.size())));
    ::close(ends[0]);
    EXPECT_EQ(got, kText);
    EXPECT_NE(pc::write_output_file("/dev/fd/987", kBytes), "");  // not open
}

TEST_F(OutputFile, ACharacterDeviceStaysADevice) {
    // Devices are made on a file system of a private mount namespace, as the shared temporary
    // folder may refuse them; where the namespace cannot be had the case cannot be made.
    const fs::path devices = dir_ / "dev";
    fs::create_directories(devices);
    const int status = in_child([&] {
        if (::unshare(CLONE_NEWNS) != 0) return 77;
        // Without making the mounts private, the tmpfs could spread back to the parent's
        // namespace. As it is, it goes away with the child.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
        if (::mount("tmpfs", devices.c_str(), "tmpfs", 0, "mode=0755") != 0) return 77;
        if (::mknod((devices / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) return 77;
        if (::mknod((devices / "full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0) return 77;
        if (!pc::write_output_file((devices / "null").string(), kBytes).empty()) return 1;
        // A device that refuses the bytes shows they went to it.
        if (pc::write_output_file((devices / "full").string(), kBytes) != std::strerror(ENOSPC))
            return 2;
        struct stat st {};
        if (::lstat((devices / "null").c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return 3;
        if (::lstat((devices / "full").c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return 4;
        if (names_in(devices) != std::set<std::string>{"full", "null"}) return 5;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
    // Codes 1 to 5 tell which check in the child failed.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(OutputFile, FailuresLeaveNothing) {
    fs::create_directories(dir_ / "a-folder");
    for (const fs::path& bad : {dir_ / "missing" / "x.png", dir_ / "a-folder"}) {
        SCOPED_TRACE(bad);
        const std::string why = pc::write_output_file(bad.string(), kBytes);
        EXPECT_NE(why, "");
        // The message has to stay on one line.
        EXPECT_EQ(why.find('\n'), std::string::npos);
    }
    EXPECT_EQ(names_in(dir_), std::set<std::string>{"a-folder"});
    EXPECT_TRUE(fs::is_empty(dir_ / "a-folder"));
}

TEST_F(OutputFile, ASignalDuringTheWriteRemovesTheTemporaryFile) {
    // The file size limit stops the write with a signal from the kernel half way through.
    const fs::path p = dir_ / "wheel.png";
    std::ofstream(p) << "the old picture";
    const int status = in_child([&] {
        // The limit binds only the child. The 1048576 bytes written below go far past 4096.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        pc::write_output_file(p.string(), std::vector<uint8_t>(1 << 20, 7));
        return 0;
    });
    // A normal exit, with 0 or 3, means that no signal ended the write, and stops the test here.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(names_in(dir_), std::set<std::string>{"wheel.png"});
    EXPECT_EQ(contents(p), "the old picture");
}

}  // namespace
