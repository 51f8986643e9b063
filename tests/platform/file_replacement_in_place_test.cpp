// A file the user may write, in a folder the user may not (a managed dotfiles folder the program's
// name links into): no temporary can be made beside it, so the file is written in place. It then
// holds exactly the new content, cut to its length; the link, the file and what the user set on it
// stay; nothing is left in the folder; and a full card, or a file the user may not write either,
// still fails with the old file whole. Root writes into any folder, so the writes are made as an
// ordinary user.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/win32.h"
#include "tests/platform/replacement_test_root.h"
#include "tests/support/ordinary_user.h"

namespace {

namespace fs = std::filesystem;

const char kName[] = "Program Files/Scrivelark.xml";
const char kFile[] = "Managed/Scrivelark.xml";
const std::string kOld = "<Settings><Drawing Thin=\"2\" Medium=\"4\" Thick=\"8\"/></Settings>\n";

class ReplacementInPlace : public ReplacementTestRoot {
protected:
    void SetUp() override
    {
        ReplacementTestRoot::SetUp();
        ASSERT_EQ(::chmod(m_root.c_str(), 0755), 0);
        fs::create_directories(Host("Managed"));
        fs::create_directories(Host("Program Files"));
        WriteHostFile(kFile, kOld);
        ASSERT_EQ(::chmod(Host(kFile).c_str(), 0640), 0);
        test_support::GiveToOrdinaryUser(Host(kFile));
        fs::create_symlink("../" + std::string(kFile), Host(kName));
        ASSERT_EQ(::chmod(Host("Managed").c_str(), 0555), 0);
        ASSERT_EQ(::stat(Host(kFile).c_str(), &m_before), 0);
    }

    // The replacement of the link's file made as the ordinary user, with `budget` bytes left on
    // the card (negative: no limit). ERROR_SUCCESS when it was written, else the last error; when
    // `abandon`, the content is written to the stream but never committed.
    DWORD ReplaceAsUser(const std::string& content, long long budget = -1, bool abandon = false)
    {
        const int status = test_support::AsOrdinaryUser([&] {
            platform::testing::SetWriteBudget(budget);
            bool written = false;
            {
                platform::FileReplacement replacement(L"\\Program Files\\Scrivelark.xml");
                if (replacement.Stream()) {
                    std::fwrite(content.data(), 1, content.size(), replacement.Stream());
                    written = !abandon && replacement.Commit();
                }
            }
            const DWORD error = GetLastError();
            platform::testing::SetWriteBudget(-1);
            if (written || abandon)
                return 0;
            return error == ERROR_SUCCESS || error > 250 ? 250 : static_cast<int>(error);
        });
        return status < 0 ? ERROR_GEN_FAILURE : static_cast<DWORD>(status);
    }

    // The link, the file it leads to and what the user set on it are as they were, and the
    // folder holds nothing else.
    void ExpectTheUsersFileKept()
    {
        EXPECT_EQ(fs::read_symlink(Host(kName)), "../" + std::string(kFile));
        struct stat after {};
        ASSERT_EQ(::stat(Host(kFile).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, m_before.st_ino) << "the same file, written in place";
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(after.st_uid, m_before.st_uid);
        EXPECT_EQ(after.st_gid, m_before.st_gid);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Host("Managed")))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"Scrivelark.xml"});
    }

    struct stat m_before {};
};

TEST_P(ReplacementInPlace, AFolderThatTakesNoNewFileHasItsFileWrittenInPlace)
{
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        // The old file's tail must not stay behind the new content.
        {"shorter", "<Settings/>\n"},
        {"longer", kOld + std::string(70000, 'x') + "\n"},
        {"empty", ""},
        // Back to a longer file after a shorter one: the length follows the content each time.
        {"as long as the first", kOld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ReplaceAsUser(c.content), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(ReadHostFile(kFile), c.content);
        ExpectTheUsersFileKept();
    }
}

// Writing in place is for a folder's refusal only: whatever else stops the write leaves the old
// file whole, and so does a writer that never commits.
TEST_P(ReplacementInPlace, AFullCardOrAFileTheUserMayNotWriteLeavesTheOldFileWhole)
{
    const std::string longer = kOld + kOld;
    EXPECT_EQ(ReplaceAsUser(longer, 0), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(ReplaceAsUser(longer, 10), static_cast<DWORD>(ERROR_DISK_FULL)) << "room for part of it";
    EXPECT_EQ(ReplaceAsUser(longer, -1, true), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(ReadHostFile(kFile), kOld);
    ExpectTheUsersFileKept();

    // Another user's file that this one may only read; as that other user, a read-only one.
    const bool asNobody = test_support::RunsAsNobody();
    if (asNobody) {
        ASSERT_EQ(::chown(Host(kFile).c_str(), 0, 0), 0);
    }
    ASSERT_EQ(::chmod(Host(kFile).c_str(), asNobody ? 0644 : 0440), 0);
    EXPECT_EQ(ReplaceAsUser("<Settings/>\n"), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadHostFile(kFile), kOld);
}

// Where the folder takes a new file, the file is replaced whole as everywhere else: a writer
// killed in the middle then leaves the old or the new file, never a mix.
TEST_P(ReplacementInPlace, AFolderTheUserMayWriteStillHasItsFileReplaced)
{
    ASSERT_EQ(::chmod(Host("Managed").c_str(), 0755), 0);
    test_support::GiveToOrdinaryUser(Host("Managed"));
    ASSERT_EQ(ReplaceAsUser("<Settings/>\n"), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(ReadHostFile(kFile), "<Settings/>\n");
    struct stat after {};
    ASSERT_EQ(::stat(Host(kFile).c_str(), &after), 0);
    EXPECT_NE(after.st_ino, m_before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacementInPlace, ::testing::Values(true, false), TemporaryKindName);

} // namespace
