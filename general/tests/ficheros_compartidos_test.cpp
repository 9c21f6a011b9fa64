// Unique and temporary files in a folder that others share: names planted
// as links, a holder in another process, a name deleted and made again
// behind the holder's back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "clsFicheroTemporal.h"
#include "clsFicheroUnico.h"
#include "general_test_util.h"
#include "rt/error.h"
#include "rt/faults.h"
#include "rt/file.h"
#include "rt/path.h"
#include "rt/text.h"

namespace fs = std::filesystem;
using gentest::ScratchDir;
using Str = std::u16string;

namespace {

// Another process that reserves a name in the folder and holds it until
// told to let go (then its object's release deletes it).
class OtherHolder {
public:
    explicit OtherHolder(const Str& folder) {
        if (::pipe(toParent_) != 0 || ::pipe(toChild_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            int status = 1;
            {
                clsFicheroUnico u;
                const std::string line = rt::toUtf8(u.strCrear(folder, u"LOG", int16_t(8), u"txt")) + "\n";
                if (::write(toParent_[1], line.data(), line.size()) == ssize_t(line.size())) {
                    char go;
                    if (::read(toChild_[0], &go, 1) == 1) status = 0;
                }
            }
            ::_exit(status);
        }
        ::close(toParent_[1]);
        ::close(toChild_[0]);
        char ch;
        while (::read(toParent_[0], &ch, 1) == 1 && ch != '\n') name_.push_back(ch);
    }
    ~OtherHolder() { release(); }

    Str name() const { return rt::fromUtf8(name_); }
    // Lets go; true when the process ended well.
    bool release() {
        if (pid_ <= 0) return false;
        const bool sent = ::write(toChild_[1], "x", 1) == 1;
        int status = -1;
        const bool waited = ::waitpid(pid_, &status, 0) == pid_;
        ::close(toParent_[0]);
        ::close(toChild_[1]);
        pid_ = 0;
        return sent && waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    int toParent_[2] = {-1, -1};
    int toChild_[2] = {-1, -1};
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace

TEST(SharedFolder, ALinkPlantedAtAUniqueNameIsANameInUse) {
    ScratchDir dir, elsewhere;
    const Str folder = dir.system();
    const Str upper = rt::UCase(folder) + u"\\";
    const fs::path victim = elsewhere.path() / "victim";
    const fs::path kept = elsewhere.path() / "kept";
    gentest::writeFile(kept, "");
    fs::create_symlink(victim, dir.path() / "LOG00000.txt");  // points at nothing yet
    fs::create_symlink(kept, dir.path() / "LOG00001.txt");    // an empty file elsewhere

    clsFicheroUnico u;
    EXPECT_EQ(u.strCrear(folder, u"LOG", int16_t(8), u"txt"), upper + u"LOG00002.txt");
    EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "LOG00000.txt"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "LOG00001.txt"));
    EXPECT_TRUE(u.booBorrar());
    EXPECT_TRUE(fs::is_symlink(dir.path() / "LOG00001.txt"));
    EXPECT_TRUE(fs::exists(kept));
}

TEST(SharedFolder, AnEmptyFilePlantedAtAUniqueNameIsANameInUse) {
    // Another name of a file elsewhere, and (when the test may give files
    // away) a file of another user: what the holder wrote would land in them.
    ScratchDir dir, elsewhere;
    const Str upper = rt::UCase(dir.system()) + u"\\";
    const fs::path kept = elsewhere.path() / "kept";
    gentest::writeFile(kept, "");
    fs::create_hard_link(kept, dir.path() / "LOG00000.txt");
    Str libre = upper + u"LOG00001.txt";
    if (::geteuid() == 0) {
        gentest::writeFile(dir.path() / "LOG00001.txt", "");
        ASSERT_EQ(::chown((dir.path() / "LOG00001.txt").c_str(), 65534, 65534), 0);
        libre = upper + u"LOG00002.txt";
    }

    clsFicheroUnico u;
    EXPECT_EQ(u.strCrear(dir.system(), u"LOG", int16_t(8), u"txt"), libre);
    EXPECT_TRUE(u.booBorrar());
    EXPECT_TRUE(fs::exists(dir.path() / "LOG00000.txt"));
    EXPECT_EQ(fs::file_size(kept), 0u);
    if (::geteuid() == 0) {
        EXPECT_TRUE(fs::exists(dir.path() / "LOG00001.txt"));
    }
    // A file of this user's own left empty at the name is still taken.
    gentest::writeFile(dir.path() / "LOG00003.txt", "");
    clsFicheroUnico v;
    EXPECT_EQ(v.strCrear(dir.system(), u"LOG", int16_t(8), u"txt", int32_t(3)), upper + u"LOG00003.txt");
}

TEST(SharedFolder, ATemporaryFileReplacedByALinkIsNotEmptiedThroughIt) {
    ScratchDir dir, elsewhere;
    const fs::path victim = elsewhere.path() / "victim";
    gentest::writeFile(victim, "precious\r\n");
    clsFicheroTemporal t;
    t.strPath(dir.system());
    const Str made = t.strCrear();
    ASSERT_FALSE(made.empty());
    const fs::path host = rt::resolvePath(made);
    fs::remove(host);
    fs::create_symlink(victim, host);

    EXPECT_FALSE(t.booReCrear());
    EXPECT_EQ(gentest::readAll(victim), "precious\r\n");
    EXPECT_TRUE(fs::is_symlink(host));

    // Gone altogether, it is made again, as a file of its own.
    fs::remove(host);
    EXPECT_TRUE(t.booReCrear());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(host)));
    EXPECT_EQ(fs::file_size(host), 0u);
}

TEST(SharedFolder, AClosedNameTakenByAnotherProcessIsNotDeletedByItsFormerHolder) {
    ScratchDir dir;
    const Str folder = dir.system();
    const Str upper = rt::UCase(folder) + u"\\";
    clsFicheroUnico mine;
    ASSERT_EQ(mine.strCrear(folder, u"LOG", int16_t(8), u"txt"), upper + u"LOG00000.txt");
    ASSERT_TRUE(mine.booCerrar());  // the empty file stays, free for the taking

    OtherHolder other(folder);
    ASSERT_EQ(other.name(), upper + u"LOG00000.txt");
    EXPECT_FALSE(mine.booBorrar());
    EXPECT_TRUE(fs::exists(dir.path() / "LOG00000.txt"));

    // A third holder cannot get the name the other process holds.
    clsFicheroUnico third;
    EXPECT_EQ(third.strCrear(folder, u"LOG", int16_t(8), u"txt"), upper + u"LOG00001.txt");

    EXPECT_TRUE(other.release());
    EXPECT_FALSE(fs::exists(dir.path() / "LOG00000.txt"));
}

TEST(SharedFolder, AHolderDeletesOnlyTheFileItHolds) {
    ScratchDir dir;
    const Str folder = dir.system();
    clsFicheroUnico u;
    ASSERT_FALSE(u.strCrear(folder, u"LOG", int16_t(8), u"txt").empty());
    // Someone deletes the name and makes a file of their own under it.
    const fs::path held = dir.path() / "LOG00000.txt";
    fs::remove(held);
    gentest::writeFile(held, "theirs\r\n");

    EXPECT_FALSE(u.booBorrar());
    EXPECT_EQ(gentest::readAll(held), "theirs\r\n");
    EXPECT_FALSE(u.booAbierto());
}

TEST(SharedFolder, OnlyANameInUseSendsOnToTheNextCode) {
    ScratchDir dir;
    const Str folder = dir.system();
    const Str upper = rt::UCase(folder) + u"\\";
    const struct {
        const char* why;
        int32_t error;
        Str expected;
    } cases[] = {
        {"no rights in the folder", 70, u""},
        {"disk full", 61, u""},
        {"device error", 57, u""},
        {"path not found", 76, u""},
        {"name in use", 58, upper + u"LOG00001.txt"},
    };
    for (const auto& c : cases) {
        rt::faults::arm(rt::faults::Op::Open, c.error, 0, 1);
        clsFicheroUnico u;
        EXPECT_EQ(u.strCrear(folder, u"LOG", int16_t(8), u"txt"), c.expected) << c.why;
        rt::faults::disarm();
        EXPECT_EQ(u.booAbierto(), !c.expected.empty()) << c.why;
    }
}

TEST(SharedFolder, HoldersInManyProcessesAtOnceGetNamesOfTheirOwn) {
    ScratchDir dir;
    const Str folder = dir.system();
    constexpr int kProcesses = 6, kEach = 5;
    int results[2], go[2];
    ASSERT_EQ(::pipe(results), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(results[0]);
            ::close(go[1]);
            char start;
            // Everyone starts at once, when the pipe closes.
            if (::read(go[0], &start, 1) != 0) ::_exit(3);
            bool sent = false;
            {
                std::vector<std::unique_ptr<clsFicheroUnico>> held;
                std::string names;
                for (int i = 0; i < kEach; ++i) {
                    held.push_back(std::make_unique<clsFicheroUnico>());
                    names += rt::toUtf8(held.back()->strCrear(folder, u"LOG", int16_t(8), u"txt")) + "\n";
                }
                sent = ::write(results[1], names.data(), names.size()) == ssize_t(names.size());
                // Held a while, so that every process holds its names at once.
                ::usleep(300000);
            }
            ::_exit(sent ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(results[1]);
    ::close(go[0]);
    ::close(go[1]);
    std::string all;
    char buf[4096];
    for (ssize_t n; (n = ::read(results[0], buf, sizeof buf)) > 0;) all.append(buf, size_t(n));
    ::close(results[0]);
    for (pid_t c : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(c, &status, 0), c);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> distinct;
    size_t lines = 0;
    for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string name = all.substr(start, end - start);
        EXPECT_FALSE(name.empty());
        distinct.insert(name);
        ++lines;
    }
    EXPECT_EQ(lines, size_t(kProcesses * kEach));
    EXPECT_EQ(distinct.size(), lines) << all;
    // Every holder's release deleted its own file.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}
