// The settings file written whole at a close keeps what the user set on it: its mode, its owner
// and group, its access list and attributes, and a link under its name into a dotfiles folder,
// whose file gets the settings, also where that folder takes no new file. A named pipe in its place
// stays a pipe, and the program closes as after any write that fails; a file that cannot be written
// is said on standard error.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/WndDrawPad.h"
#include "platform/testing/extended_attributes.h"
#include "tests/support/access_lists.h"
#include "tests/support/ordinary_user.h"
#include "tests/ui/program_steps.h"

namespace {

namespace fs = std::filesystem;
using namespace ui_test;

// A close that must write the settings: the pen stored differs from the one chosen.
void ChangeThePenAndClose(platform::HeadlessScript& script)
{
    Stroke(script, CPoint(100, 200), CPoint(150, 250))
        .Call([] {
            View()->GetCanvas()->SelectPenStyle(WndDrawPad::Thick);
            PostExit();
        })
        .Answer(IDNO); // the sketch is not saved
}

struct KeptCase {
    const char* name;
    mode_t mode;
    bool othersFile; // owned by another user and group, as in a shared folder
};

void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class SettingsWrittenAtAClose : public ::testing::TestWithParam<KeptCase> {};

TEST_P(SettingsWrittenAtAClose, KeepTheModeAndOwnerTheUserSet)
{
    const KeptCase& c = GetParam();
    if (c.othersFile && ::geteuid() != 0)
        GTEST_SKIP() << "needs root to give the file to another user";
    ProgramRun program;
    PlantSettings(program, {{"PenStyleIndex", "1"}});
    const std::string file = program.HostPath(kSettingsFile);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    if (c.othersFile) {
        ASSERT_EQ(::chown(file.c_str(), 4343, 4242), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    platform::HeadlessScript script = program.Screen().Script();
    ChangeThePenAndClose(script);
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);

    EXPECT_EQ(SettingsOnDisk(program, "Session")["PenStyleIndex"], "2");
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    EXPECT_TRUE(S_ISREG(after.st_mode));
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

INSTANTIATE_TEST_SUITE_P(Program, SettingsWrittenAtAClose,
                         ::testing::Values(KeptCase{"Private", 0600, false}, KeptCase{"GroupReads", 0640, false},
                                           KeptCase{"GroupWrites", 0664, false},
                                           KeptCase{"OthersInASharedFolder", 0660, true}),
                         [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// A private settings file that another group may read and write through its access list, with an
// attribute of the user's: the close keeps both; where the new file takes no attributes, the close
// still writes the settings, and neither the owning group nor anyone else gains a right.
TEST(SettingsWrittenAtACloseWithAnAccessList, KeepTheListOrLetNoOneIn)
{
    const std::string list = "u::rw-,g::---,g:2000:rw-,m::rw-,o::---";
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "attributes refused" : "attributes kept");
        ProgramRun program;
        PlantSettings(program, {{"PenStyleIndex", "1"}});
        const std::string file = program.HostPath(kSettingsFile);
        if (!test_support::KeepsAccessLists(fs::path(file).parent_path()))
            GTEST_SKIP() << "the file system keeps no access lists";
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        ASSERT_TRUE(test_support::SetAccessList(file, list));
        ASSERT_TRUE(test_support::SetAttribute(file, "user.backup", "weekly"));
        platform::testing::RefuseExtendedAttributes(refused);

        platform::HeadlessScript script = program.Screen().Script();
        ChangeThePenAndClose(script);
        EXPECT_EQ(program.Run(), 0);
        platform::testing::RefuseExtendedAttributes(false);
        ExpectRanThrough(program);

        EXPECT_EQ(SettingsOnDisk(program, "Session")["PenStyleIndex"], "2");
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        if (refused) {
            EXPECT_EQ(test_support::AttributesOf(file), "");
            EXPECT_EQ(after.st_mode & 07777, 0600u);
        } else {
            EXPECT_EQ(test_support::AttributesOf(file), "system.posix_acl_access=" + list + "\nuser.backup=weekly\n");
            EXPECT_EQ(after.st_mode & 07777, 0660u); // the group bits are the list's mask
        }
    }
}

// Settings with the pen 1 kept in a dotfiles folder outside the device, the program's name a link
// to them; the folder goes with the object.
struct LinkedSettings {
    explicit LinkedSettings(ProgramRun& program)
    {
        std::string pattern = (fs::temp_directory_path() / "scrivelark-dotfiles-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        dotfiles = pattern;
        PlantSettings(program, {{"PenStyleIndex", "1"}});
        name = program.HostPath(kSettingsFile);
        kept = dotfiles + "/Scrivelark.xml";
        fs::rename(name, kept);
        fs::create_symlink(kept, name);
    }
    ~LinkedSettings()
    {
        ::chmod(dotfiles.c_str(), 0755);
        fs::remove_all(dotfiles);
    }
    std::vector<std::string> NamesInDotfiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dotfiles))
            names.push_back(entry.path().filename().string());
        return names;
    }
    std::string dotfiles, name, kept;
};

// Settings kept in a dotfiles folder outside the device, the program's name a link to them.
TEST(SettingsFileLinked, TheLinkStaysAndItsFileGetsTheSettings)
{
    ProgramRun program;
    const LinkedSettings linked(program);
    const std::string& name = linked.name;
    const std::string& kept = linked.kept;
    ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);

    platform::HeadlessScript script = program.Screen().Script();
    ChangeThePenAndClose(script);
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);

    EXPECT_TRUE(fs::is_symlink(name));
    EXPECT_EQ(fs::read_symlink(name), kept);
    EXPECT_EQ(SettingsInText(ReadBytes(kept), "Session")["PenStyleIndex"], "2");
    struct stat info {};
    ASSERT_EQ(::stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(linked.NamesInDotfiles(), std::vector<std::string>{"Scrivelark.xml"});
}

// What the program says on standard error while `work` runs (in the test's process or in a child
// it forks), and the status `work` returns.
std::string StandardErrorOf(const std::function<int()>& work, int& status)
{
    std::FILE* said = std::tmpfile();
    EXPECT_NE(said, nullptr);
    if (!said)
        return {};
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(said), STDERR_FILENO);
    status = work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    std::rewind(said);
    for (int c; (c = std::fgetc(said)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(said);
    return text;
}

// The settings kept in a folder the user may not write, a managed dotfiles folder, as a file the
// user may write: no new file can be made beside it, and the settings still reach it at a close.
// A file the user may only read keeps its old settings, and the close says why on standard error.
// Run as an ordinary user, as root writes into any folder.
TEST(SettingsFileLinked, IntoAFolderTheUserMayNotWrite)
{
    struct Case {
        const char* name;
        bool userMayWrite;
        const char* penOnDisk;
    } cases[] = {
        {"a file the user may write", true, "2"},
        {"a file the user may only read", false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun program;
        const LinkedSettings linked(program);
        const std::string& name = linked.name;
        const std::string& kept = linked.kept;
        test_support::GiveToOrdinaryUser(program.Root());
        if (c.userMayWrite)
            test_support::GiveToOrdinaryUser(kept);
        const bool asNobody = test_support::RunsAsNobody();
        ASSERT_EQ(::chmod(kept.c_str(), c.userMayWrite ? 0600 : asNobody ? 0644 : 0444), 0);
        ASSERT_EQ(::chmod(linked.dotfiles.c_str(), 0555), 0);
        struct stat before {};
        ASSERT_EQ(::stat(kept.c_str(), &before), 0);

        platform::HeadlessScript script = program.Screen().Script();
        ChangeThePenAndClose(script);
        int status = -1;
        const std::string said = StandardErrorOf(
            [&] {
                return test_support::AsOrdinaryUser([&] {
                    const int code = program.Run();
                    ExpectRanThrough(program);
                    return code == 0 && !::testing::Test::HasFailure() ? 0 : 1;
                });
            },
            status);
        EXPECT_EQ(status, 0) << said;

        EXPECT_EQ(fs::read_symlink(name), kept);
        EXPECT_EQ(SettingsInText(ReadBytes(kept), "Session")["PenStyleIndex"], c.penOnDisk);
        struct stat after {};
        ASSERT_EQ(::stat(kept.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(linked.NamesInDotfiles(), std::vector<std::string>{"Scrivelark.xml"});
        const std::string told = "Scrivelark: could not write the settings file " + name + ": access denied";
        const std::size_t at = said.find(told);
        EXPECT_EQ(at != std::string::npos, !c.userMayWrite) << said;
        EXPECT_EQ(at, said.rfind(told)) << "said at the close only: " << said;
    }
}

TEST(SettingsFilePipe, StaysAPipeAndTheProgramCloses)
{
    ProgramRun program;
    const std::string pipe = program.HostPath(kSettingsFile);
    fs::create_directories(fs::path(pipe).parent_path());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    platform::ClearRecordedMessageBoxes();

    platform::HeadlessScript script = program.Screen().Script();
    script.Answer(IDOK); // a file that cannot be read: the defaults are used
    ChangeThePenAndClose(script);
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);

    struct stat info {};
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    std::vector<std::wstring> boxes;
    for (const auto& box : platform::RecordedMessageBoxes())
        boxes.push_back(box.request.text);
    // The start says it uses the defaults; the close asks only about the sketch.
    EXPECT_EQ(boxes,
              (std::vector<std::wstring>{L"No Config file. Using Default", L"Do You want to save\nyour drawing"}));
}

} // namespace
