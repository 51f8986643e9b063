// What a rewrite keeps of the file it replaces: the permission bits, the owner and group where the
// process may set them (and no one let in where it may not), its access list and extended
// attributes (and no one let in where they cannot be kept), and a symbolic link under the name,
// whose file is the one replaced. Every case runs with unnamed and with named temporaries.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/testing/extended_attributes.h"
#include "platform/testing/replacement_temporaries.h"
#include "platform/win32.h"
#include "tests/platform/replacement_test_root.h"
#include "tests/support/access_lists.h"
#include "tests/support/ordinary_user.h"

namespace {

namespace fs = std::filesystem;

// Ids no account of the test machine has, for files "owned by someone else".
constexpr uid_t kOtherUser = 4343;
constexpr gid_t kOtherGroup = 4242;
using test_support::kNobody;

struct stat StatusOf(const std::string& host)
{
    struct stat info {};
    EXPECT_EQ(::lstat(host.c_str(), &info), 0) << host;
    return info;
}

class ReplacementKeeps : public ReplacementTestRoot {
protected:
    bool Replace(const std::string& relative, const std::string& content,
                 platform::SymbolicLinks links = platform::SymbolicLinks::FollowToTheFile)
    {
        std::wstring device = L"\\" + std::wstring(relative.begin(), relative.end());
        std::replace(device.begin(), device.end(), L'/', L'\\');
        return platform::ReplaceFileContents(device.c_str(), content.data(), content.size(), links);
    }

    // The replace made by an ordinary user (nobody, in no other group), in a process of its own;
    // true when it succeeded.
    bool ReplaceAsNobody(const std::string& relative, const std::string& content)
    {
        return test_support::AsOrdinaryUser([&] { return Replace(relative, content) ? 0 : 1; }) == 0;
    }

    std::vector<std::string> Names(const std::string& relativeFolder) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Host(relativeFolder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_P(ReplacementKeeps, ThePermissionBitsTheUserSet)
{
    const mode_t modes[] = {
        0600, // private
        0640, // readable by the group
        0664, // shared with the group
        0604, // others may read what the group may not
        0755, // a script the user runs
    };
    for (mode_t mode : modes) {
        SCOPED_TRACE(mode);
        WriteHostFile("kept.txt", "old");
        ASSERT_EQ(::chmod(Host("kept.txt").c_str(), mode), 0);
        ASSERT_TRUE(Replace("kept.txt", "new"));
        EXPECT_EQ(ReadHostFile("kept.txt"), "new");
        EXPECT_EQ(StatusOf(Host("kept.txt")).st_mode & 07777, mode);
        EXPECT_EQ(Names(""), std::vector<std::string>{"kept.txt"});
    }
}

TEST_P(ReplacementKeeps, ANewFileTheUsualModeUnderTheUmask)
{
    for (mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        SCOPED_TRACE(mask);
        fs::remove(Host("fresh.txt"));
        const mode_t previous = ::umask(mask);
        const bool written = Replace("fresh.txt", "first");
        ::umask(previous);
        ASSERT_TRUE(written);
        EXPECT_EQ(StatusOf(Host("fresh.txt")).st_mode & 07777, 0666 & ~mask);
    }
}

// A file of another user and group in a folder this user may write, as on a shared folder.
TEST_P(ReplacementKeeps, TheOwnerAndGroupWhereTheProcessMaySetThem)
{
    if (::geteuid() != 0) {
        // An ordinary user keeps a group it is a member of; owners it cannot give away.
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(
            static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
        auto other = std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
        if (other == groups.end())
            GTEST_SKIP() << "needs root, or a second group of this user";
        WriteHostFile("shared.txt", "old");
        ASSERT_EQ(::chown(Host("shared.txt").c_str(), static_cast<uid_t>(-1), *other), 0);
        ASSERT_EQ(::chmod(Host("shared.txt").c_str(), 0660), 0);
        ASSERT_TRUE(Replace("shared.txt", "new"));
        EXPECT_EQ(StatusOf(Host("shared.txt")).st_gid, *other);
        EXPECT_EQ(StatusOf(Host("shared.txt")).st_mode & 07777, 0660u);
        return;
    }
    WriteHostFile("shared.txt", "old");
    ASSERT_EQ(::chown(Host("shared.txt").c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_EQ(::chmod(Host("shared.txt").c_str(), 0640), 0);
    ASSERT_TRUE(Replace("shared.txt", "new"));
    const struct stat after = StatusOf(Host("shared.txt"));
    EXPECT_EQ(after.st_uid, kOtherUser);
    EXPECT_EQ(after.st_gid, kOtherGroup);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadHostFile("shared.txt"), "new");
}

// Where the owner and group cannot be kept (an ordinary user replacing a file of another user and
// a group it is not in), the mode stays and the group's bits go: the user's own group never
// gains what only the old group had.
TEST_P(ReplacementKeeps, NoOneGainsARightWhereTheOwnerCannotBeKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's file and to become an ordinary user";
    ASSERT_EQ(::chmod(m_root.c_str(), 0777), 0);
    struct Case {
        mode_t mode;
        mode_t expected;
    } cases[] = {
        {0664, 0604},  // the group could write it
        {0646, 0606},  // others could write it, the group only read it
        {02666, 0606}, // its set-group-id bit belonged to the old group
        {04646, 0606}, // its set-user-id bit to the old owner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        WriteHostFile("theirs.txt", "old");
        ASSERT_EQ(::chown(Host("theirs.txt").c_str(), kOtherUser, kOtherGroup), 0);
        ASSERT_EQ(::chmod(Host("theirs.txt").c_str(), c.mode), 0);
        ASSERT_TRUE(ReplaceAsNobody("theirs.txt", "new"));
        const struct stat after = StatusOf(Host("theirs.txt"));
        EXPECT_EQ(ReadHostFile("theirs.txt"), "new");
        EXPECT_EQ(after.st_uid, kNobody);
        EXPECT_EQ(after.st_gid, kNobody);
        EXPECT_EQ(after.st_mode & 07777, c.expected);
    }
}

// A settings file kept in a dotfiles folder, reached through a chain of links, some relative.
TEST_P(ReplacementKeeps, ALinkAndTheFileItLeadsToGetsTheNewContent)
{
    fs::create_directories(Host("Dotfiles/scrivelark"));
    fs::create_directories(Host("Program Files"));
    WriteHostFile("Dotfiles/scrivelark/settings.xml", "old settings");
    ASSERT_EQ(::chmod(Host("Dotfiles/scrivelark/settings.xml").c_str(), 0600), 0);
    WriteHostFile("Dotfiles/scrivelark/other.txt", "the user's");
    fs::create_symlink("scrivelark/settings.xml", Host("Dotfiles/current"));
    fs::create_symlink("../Dotfiles/current", Host("Program Files/Scrivelark.xml"));

    ASSERT_TRUE(Replace("Program Files/Scrivelark.xml", "new settings"));
    ASSERT_TRUE(Replace("Program Files/Scrivelark.xml", "newer settings"));

    EXPECT_EQ(fs::read_symlink(Host("Program Files/Scrivelark.xml")), "../Dotfiles/current");
    EXPECT_EQ(fs::read_symlink(Host("Dotfiles/current")), "scrivelark/settings.xml");
    EXPECT_EQ(ReadHostFile("Dotfiles/scrivelark/settings.xml"), "newer settings");
    EXPECT_EQ(StatusOf(Host("Dotfiles/scrivelark/settings.xml")).st_mode & 07777, 0600u);
    EXPECT_EQ(ReadHostFile("Dotfiles/scrivelark/other.txt"), "the user's");
    EXPECT_EQ(Names("Dotfiles/scrivelark"), (std::vector<std::string>{"other.txt", "settings.xml"}));
    EXPECT_EQ(Names("Dotfiles"), (std::vector<std::string>{"current", "scrivelark"}));
    EXPECT_EQ(Names("Program Files"), std::vector<std::string>{"Scrivelark.xml"});

    // A file the program empties without reading takes the link's place instead, and what the
    // link led to is never written.
    ASSERT_TRUE(Replace("Program Files/Scrivelark.xml", "a log", platform::SymbolicLinks::ReplaceTheLink));
    EXPECT_FALSE(fs::is_symlink(Host("Program Files/Scrivelark.xml")));
    EXPECT_EQ(ReadHostFile("Program Files/Scrivelark.xml"), "a log");
    EXPECT_EQ(ReadHostFile("Dotfiles/scrivelark/settings.xml"), "newer settings");
}

// A link that leads to no regular file is refused as a file that cannot be replaced, and neither
// it nor what it leads to changes.
TEST_P(ReplacementKeeps, ALinkToNoRegularFileIsNotWrittenThrough)
{
    fs::create_directories(Host("Folder"));
    ASSERT_EQ(::mkfifo(Host("a pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* leadsTo;
    } cases[] = {
        {"dangling", "missing.txt"},         // would make a file where the user has none
        {"into a missing folder", "Gone/x"}, // the same a folder further on
        {"folder", "Folder"},
        {"pipe", "a pipe"}, // its reader would be cut off
        {"device", "/dev/null"},
        {"loop", "loop"}, // leads to itself
    };
    for (const Case& c : cases)
        fs::create_symlink(c.leadsTo, Host(c.name));
    const std::vector<std::string> before = Names("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(Replace(c.name, "new"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(fs::read_symlink(Host(c.name)), c.leadsTo);
    }
    EXPECT_EQ(Names(""), before);
    EXPECT_TRUE(Names("Folder").empty());
    EXPECT_TRUE(fs::is_fifo(Host("a pipe")));
}

// A list that lets another group in where the owning group has no access, and one that shuts a
// person out of a file everyone else may read: the group bits of both are the list's mask, so the
// bits alone would let the owning group in and the person in.
struct ListCase {
    const char* what;
    mode_t mode;
    const char* list;
    mode_t withoutTheList; // the bits where the list cannot be kept
};

const ListCase kListCases[] = {
    {"another group may write", 0600, "u::rw-,g::---,g:2000:rw-,m::rw-,o::---", 0600},
    {"a person shut out", 0664, "u::rw-,u:1000:---,g::rw-,m::rw-,o::r--", 0600},
    // The others may keep what every named group may do.
    {"another group may write, others read", 0664, "u::rw-,g::r--,g:2000:rw-,m::rw-,o::r--", 0644},
    // The mask holds the owning group to less than its entry.
    {"the mask narrows the group", 0640, "u::rw-,g::rw-,g:2000:r--,m::r--,o::---", 0640},
};

class ReplacementKeepsTheList : public ReplacementKeeps {
protected:
    void SetUp() override
    {
        ReplacementKeeps::SetUp();
        if (!test_support::KeepsAccessLists(m_root))
            GTEST_SKIP() << "the file system of " << m_root << " keeps no access lists";
    }
    void TearDown() override
    {
        platform::testing::RefuseExtendedAttributes(false);
        ReplacementKeeps::TearDown();
    }

    // A file as the case plants it, with an attribute of the user's beside the list.
    void Plant(const std::string& name, const ListCase& c)
    {
        WriteHostFile(name, "old");
        ASSERT_EQ(::chmod(Host(name).c_str(), c.mode), 0);
        ASSERT_TRUE(test_support::SetAccessList(Host(name), c.list));
        ASSERT_TRUE(test_support::SetAttribute(Host(name), "user.origin", "my camera"));
    }
};

TEST_P(ReplacementKeepsTheList, TheAccessListAndAttributesTheUserSet)
{
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.what);
        Plant("listed.txt", c);
        const std::string before = test_support::AttributesOf(Host("listed.txt"));
        const mode_t mode = StatusOf(Host("listed.txt")).st_mode & 07777; // its group bits are the mask
        ASSERT_TRUE(Replace("listed.txt", "new"));
        EXPECT_EQ(ReadHostFile("listed.txt"), "new");
        EXPECT_EQ(test_support::AttributesOf(Host("listed.txt")), before);
        EXPECT_EQ(StatusOf(Host("listed.txt")).st_mode & 07777, mode);
    }
}

// A file system that takes no attributes on the new file: the replace goes through, the list and
// the attribute are lost, and the bits let no one in whom the list kept out.
TEST_P(ReplacementKeepsTheList, WhereTheListCannotBeKeptNoOneGainsARight)
{
    platform::testing::RefuseExtendedAttributes(true);
    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.what);
        Plant("listed.txt", c);
        ASSERT_TRUE(Replace("listed.txt", "new"));
        EXPECT_EQ(ReadHostFile("listed.txt"), "new");
        EXPECT_EQ(test_support::AttributesOf(Host("listed.txt")), "");
        EXPECT_EQ(StatusOf(Host("listed.txt")).st_mode & 07777, c.withoutTheList);
    }
}

// A folder whose default list lets a person write every file made in it: a file there that has no
// list of its own (made before the folder had one) does not come back with the folder's.
TEST_P(ReplacementKeepsTheList, TheFileTakesNoListFromItsFolder)
{
    fs::create_directories(Host("Shared"));
    WriteHostFile("Shared/mine.txt", "old");
    ASSERT_EQ(::chmod(Host("Shared/mine.txt").c_str(), 0644), 0);
    ASSERT_TRUE(test_support::SetDefaultAccessList(Host("Shared"), "u::rwx,u:1000:rwx,g::r-x,m::rwx,o::r-x"));
    ASSERT_TRUE(Replace("Shared/mine.txt", "new"));
    EXPECT_EQ(ReadHostFile("Shared/mine.txt"), "new");
    EXPECT_EQ(test_support::AttributesOf(Host("Shared/mine.txt")), "");
    EXPECT_EQ(StatusOf(Host("Shared/mine.txt")).st_mode & 07777, 0644u);
}

// An ordinary user replacing a file of another user and group: the owning group's entry was meant
// for the old group and grants the user's own group nothing; the named group keeps its entry.
TEST_P(ReplacementKeepsTheList, TheOwningGroupsEntryStaysWithTheGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's file and to become an ordinary user";
    ASSERT_EQ(::chmod(m_root.c_str(), 0777), 0);
    WriteHostFile("theirs.txt", "old");
    ASSERT_EQ(::chown(Host("theirs.txt").c_str(), kOtherUser, kOtherGroup), 0);
    ASSERT_TRUE(test_support::SetAccessList(Host("theirs.txt"), "u::rw-,g::rw-,g:2000:rw-,m::rw-,o::r--"));
    ASSERT_TRUE(ReplaceAsNobody("theirs.txt", "new"));
    EXPECT_EQ(ReadHostFile("theirs.txt"), "new");
    EXPECT_EQ(StatusOf(Host("theirs.txt")).st_gid, kNobody);
    EXPECT_EQ(test_support::AttributesOf(Host("theirs.txt")),
              "system.posix_acl_access=u::rw-,g::---,g:2000:rw-,m::rw-,o::r--\n");
}

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacementKeepsTheList, ::testing::Values(true, false), TemporaryKindName);

INSTANTIATE_TEST_SUITE_P(Temporaries, ReplacementKeeps, ::testing::Values(true, false), TemporaryKindName);

} // namespace
