// A process killed outright while it saves over a file, at moments spread over the whole save:
// the file is the old one or the new one, whole, with the mode the user set and the link it is
// reached through; no other file of its folders changes, and what the killed save left beside it
// goes with the next save. Both with unnamed and with named temporaries.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/testing/replacement_temporaries.h"
#include "tests/platform/replacement_test_root.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 50;

struct KillCase {
    const char* name;
    const char* saved; // the name the save writes to, under the device root
    const char* file;  // the file that holds the content
    const char* link;  // what the saved name leads to when it is a link, or null
};

class KilledWhileSaving : public ReplacementTestRoot {
protected:
    // Every entry below the root with what identifies it: its inode and content for a file, where
    // it leads for a link. Temporaries of the killed writers are left out: the next save sweeps them.
    std::map<std::string, std::string> Tree(const std::string& skip) const
    {
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
            const std::string relative = fs::relative(entry.path(), m_root).string();
            if (relative == skip || entry.path().filename().string().rfind(".~skt", 0) == 0)
                continue;
            if (entry.is_symlink())
                tree[relative] = "-> " + fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file())
                tree[relative] = std::to_string(fs::hard_link_count(entry.path())) + " " + ReadHostFile(relative);
            else
                tree[relative] = "folder";
        }
        return tree;
    }

    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(m_root)) {
            if (entry.path().filename().string().rfind(".~skt", 0) == 0)
                found.push_back(entry.path().string());
        }
        return found;
    }
};

bool Save(const KillCase& c, const std::string& content)
{
    std::wstring device = L"\\" + std::wstring(c.saved, c.saved + std::strlen(c.saved));
    std::replace(device.begin(), device.end(), L'/', L'\\');
    return platform::ReplaceFileContents(device.c_str(), content.data(), content.size());
}

TEST_P(KilledWhileSaving, LeavesTheOldOrTheNewFileWholeWithItsModeAndLink)
{
    const KillCase cases[] = {
        {"private file", "My Documents/sketch.jpg", "My Documents/sketch.jpg", nullptr},
        {"through a link", "My Documents/linked.jpg", "Dotfiles/kept.jpg", "../Dotfiles/kept.jpg"},
    };
    fs::create_directories(Host("My Documents"));
    fs::create_directories(Host("Dotfiles"));
    // The user's files beside both targets, one of them a second name of another.
    WriteHostFile("My Documents/other.jpg", "the user's picture");
    WriteHostFile("Dotfiles/notes.txt", "the user's notes");
    fs::create_hard_link(Host("Dotfiles/notes.txt"), Host("My Documents/notes-link.txt"));

    // Two versions of different lengths, so that a mix or a cut of them is told from either.
    const std::string older(300000, 'o');
    const std::string newer(200000, 'n');
    std::mt19937 random(20261218);
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHostFile(c.file, older);
        ASSERT_EQ(::chmod(Host(c.file).c_str(), 0600), 0);
        if (c.link)
            fs::create_symlink(c.link, Host(c.saved));
        const std::map<std::string, std::string> others = Tree(c.file);

        // How long a save takes here, so that the kills spread over a few of them.
        const auto started = Clock::now();
        ASSERT_TRUE(Save(c, older));
        const auto oneSave = std::max<Clock::duration>(Clock::now() - started, std::chrono::microseconds(50));
        std::uniform_int_distribution<long long> moment(0, 3 * oneSave.count());

        int killedWhileNamed = 0;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(round);
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            pid_t writer = ::fork();
            if (writer == 0) {
                ::close(ready[0]);
                if (::write(ready[1], "r", 1) != 1)
                    ::_exit(1);
                for (int i = 0;; ++i)
                    Save(c, i % 2 ? older : newer);
            }
            ::close(ready[1]);
            char byte;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
            const auto at = Clock::now() + Clock::duration(moment(random));
            while (Clock::now() < at) {}
            ::kill(writer, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(writer, &status, 0), writer);

            const std::string held = ReadHostFile(c.file);
            EXPECT_TRUE(held == older || held == newer) << "a file of " << held.size() << " bytes";
            struct stat info {};
            ASSERT_EQ(::lstat(Host(c.file).c_str(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode));
            EXPECT_EQ(info.st_mode & 07777, 0600u);
            EXPECT_EQ(Tree(c.file), others);
            killedWhileNamed += Leftovers().empty() ? 0 : 1;
        }
        // The next save sweeps whatever the killed ones left.
        ASSERT_TRUE(Save(c, newer));
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
        EXPECT_EQ(ReadHostFile(c.file), newer);
        EXPECT_EQ(Tree(c.file), others);
        RecordProperty(std::string(c.link ? "linked" : "direct") + "KillsThatLeftATemporary", killedWhileNamed);
    }
}

INSTANTIATE_TEST_SUITE_P(Temporaries, KilledWhileSaving, ::testing::Values(true, false), TemporaryKindName);

} // namespace
