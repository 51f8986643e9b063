// The registry file as Send > Bluetooth switches the radio in it: what the user set on the file
// stays (its mode, its group, its access list and attributes, a link to a file kept elsewhere), what is no file is left alone, an
// edit written late into the file the program replaced reaches the file before the program ends,
// and another program's lock on the folder holds the window only a moment.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/VellumoraIds.h"
#include "platform/testing/write_budget.h"
#include "sending/ObexSender.h"
#include "tests/support/access_lists.h"
#include "tests/support/foreign_lock.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/program_steps.h"

namespace {

using ui_test::MainFrame;
using ui_test::ProgramRun;

const std::string kRadioOff = "; my devices\n"
                              "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\n"
                              "\"RadioMode\"=dword:00000000\n";
const std::string kPeer = "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth\\Neighbourhood\\Phone]\n"
                          "\"Name\"=sz:\"Phone\"\n";

std::string RadioOn(std::string text) { return text.replace(text.find("dword:00000000"), 14, "dword:00000002"); }

DWORD RadioMode()
{
    DWORD mode = 99;
    BthGetMode(&mode);
    return mode;
}

std::string RegistryPath(ProgramRun& program) { return program.HostPath("\\Windows\\Registry.txt"); }

// Send > Bluetooth with the picker cancelled, which switches the radio on while the picker is open
// and off again after it: `beforeSend` runs first, `whilePicking` with the picker open, and
// `afterwards` once the command is over, right before the program is closed.
void SendAndCancel(ProgramRun& program, const std::function<void()>& beforeSend,
                   const std::function<void()>& whilePicking, const std::function<void()>& afterwards)
{
    program.Screen()
        .Script()
        .Call([&] {
            beforeSend();
            MainFrame()->PostMessage(WM_COMMAND, kCmdSendBluetooth, 0);
        })
        .AdvanceClock(ObexSender::kPickerPeriod) // the radio is switched on
        .Call([&] {
            HWND picker = FindWindowW(WC_DIALOG, nullptr);
            EXPECT_NE(picker, nullptr);
            whilePicking();
            PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
        })
        .Call([&] {
            afterwards();
            ui_test::PostExit();
        });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
}

// What the user set on the file at `path`, and the text it leads to.
std::string Described(const std::string& path)
{
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0)
        return "nothing";
    std::string described;
    if (S_ISLNK(link.st_mode))
        described = "a link to " + std::filesystem::read_symlink(path).string() + " ";
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return described + "mode " + std::to_string(file.st_mode);
    char mode[64];
    std::snprintf(mode, sizeof mode, "mode %04o, owner %u:%u: ", file.st_mode & 07777, file.st_uid, file.st_gid);
    return described + mode + test_support::AttributesOf(path) + ui_test::ReadBytes(path);
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Gives the file to another user and group where the process may (the superuser), else to another
// group of the user's where there is one.
void GiveAway(const std::string& path)
{
    if (::geteuid() == 0) {
        EXPECT_EQ(::chown(path.c_str(), 1, 1), 0);
        return;
    }
    gid_t groups[64];
    int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i) {
        if (groups[i] != ::getegid()) {
            EXPECT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), groups[i]), 0);
            return;
        }
    }
}

TEST(SendBluetoothRegistryFile, TheRadioSwitchKeepsWhatTheUserSetOnTheFile)
{
    struct Row {
        const char* what;
        // Plants the text as the user keeps it; gives the file that holds the text.
        std::function<std::string(const std::string& registry)> plant;
    } rows[] = {
        {"a private file",
         [](const std::string& registry) {
             ui_test::WriteBytes(registry, kRadioOff);
             ::chmod(registry.c_str(), 0600);
             return registry;
         }},
        {"a file the user's group may read",
         [](const std::string& registry) {
             ui_test::WriteBytes(registry, kRadioOff);
             ::chmod(registry.c_str(), 0640);
             return registry;
         }},
        // A shared folder the user may write.
        {"a file of someone else's that the user may write",
         [](const std::string& registry) {
             ui_test::WriteBytes(registry, kRadioOff);
             ::chmod(registry.c_str(), 0664);
             GiveAway(registry);
             return registry;
         }},
        // Another group may write it through its access list, where the owning group may not.
        {"a file with an access list and an attribute of the user's",
         [](const std::string& registry) {
             ui_test::WriteBytes(registry, kRadioOff);
             ::chmod(registry.c_str(), 0600);
             // On a file system without lists the row is a private file again.
             if (test_support::KeepsAccessLists(std::filesystem::path(registry).parent_path())) {
                 EXPECT_TRUE(test_support::SetAccessList(registry, "u::rw-,g::---,g:2000:rw-,m::rw-,o::---"));
                 EXPECT_TRUE(test_support::SetAttribute(registry, "user.comment", "my phone"));
             }
             return registry;
         }},
        // How people keep their settings in a folder of their own.
        {"a link to a file kept elsewhere",
         [](const std::string& registry) {
             const std::string kept = std::filesystem::path(registry).parent_path().parent_path() / "dotfiles";
             std::filesystem::create_directories(kept);
             ui_test::WriteBytes(kept + "/registry.txt", kRadioOff);
             std::filesystem::create_symlink(kept + "/registry.txt", registry);
             return kept + "/registry.txt";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProgramRun program;
        ui_test::PlantSettings(program);
        const std::string registry = RegistryPath(program);
        std::filesystem::create_directories(std::filesystem::path(registry).parent_path());
        const std::string text = row.plant(registry);
        const std::string before = Described(registry);
        const std::string folder = std::filesystem::path(text).parent_path();
        std::vector<std::string> entries;
        std::string whilePicking;
        SendAndCancel(
            program, [&] { entries = Entries(folder); }, [&] { whilePicking = Described(registry); }, [] {});
        EXPECT_EQ(whilePicking, RadioOn(before)) << "the radio's line changed, and nothing else";
        EXPECT_EQ(Described(registry), before);
        EXPECT_EQ(Entries(folder), entries) << "nothing left beside the file";
    }
}

// A named pipe put in the file's place while the program runs is neither read, nor written, nor
// replaced: the radio is switched in memory.
TEST(SendBluetoothRegistryFile, ANamedPipeInTheFilesPlaceIsLeftAlone)
{
    ProgramRun program;
    ui_test::PlantSettings(program);
    const std::string registry = RegistryPath(program);
    std::filesystem::create_directories(std::filesystem::path(registry).parent_path());
    ui_test::WriteBytes(registry, kRadioOff);
    const std::string folder = std::filesystem::path(registry).parent_path();
    std::vector<std::string> entries;
    DWORD modeWhilePicking = 99;
    testing::internal::CaptureStderr();
    SendAndCancel(
        program,
        [&] {
            EXPECT_EQ(RadioMode(), 0u);
            std::filesystem::remove(registry);
            EXPECT_EQ(::mkfifo(registry.c_str(), 0600), 0);
            entries = Entries(folder);
        },
        [&] { modeWhilePicking = RadioMode(); }, [] {});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(modeWhilePicking, 2u);
    EXPECT_NE(said.find("the registry is kept in memory and the file is left as it is"), std::string::npos) << said;
    struct stat info {};
    EXPECT_TRUE(::lstat(registry.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
    EXPECT_EQ(Entries(folder), entries) << "nothing left beside it";
}

// The user's editor opened the file while the picker was open; the program replaced it when the
// picker closed, and the editor then adds a peer through the handle it holds. The program is
// closed before any other registry call: the peer still reaches the file.
TEST(SendBluetoothRegistryFile, AnEditWrittenLateIntoTheReplacedFileReachesTheFileAtTheClose)
{
    ProgramRun program;
    ui_test::PlantSettings(program);
    const std::string registry = RegistryPath(program);
    std::filesystem::create_directories(std::filesystem::path(registry).parent_path());
    ui_test::WriteBytes(registry, kRadioOff);
    int editor = -1;
    SendAndCancel(
        program, [] {}, [&] { editor = ::open(registry.c_str(), O_WRONLY | O_APPEND); },
        [&] {
            EXPECT_EQ(::write(editor, kPeer.data(), kPeer.size()), static_cast<ssize_t>(kPeer.size()));
            ::close(editor);
        });
    EXPECT_EQ(ui_test::ReadBytes(registry), kRadioOff + kPeer);
}

// Another program keeps the folder locked (`flock -x Windows sleep 25`) while the user sends: the
// window goes on after a moment, the radio is switched in memory and the user told, and the change
// reaches the file once the lock has gone, with what the other program wrote meanwhile.
TEST(SendBluetoothRegistryFile, AnotherProgramsLockOnTheFolderHoldsTheWindowOnlyAMoment)
{
    ProgramRun program;
    ui_test::PlantSettings(program);
    const std::string registry = RegistryPath(program);
    std::filesystem::create_directories(std::filesystem::path(registry).parent_path());
    ui_test::WriteBytes(registry, kRadioOff);
    std::unique_ptr<test_support::ForeignLock> lock;
    DWORD modeWhilePicking = 99;
    std::string fileWhilePicking;
    testing::internal::CaptureStderr();
    SendAndCancel(
        program,
        [&] {
            lock = std::make_unique<test_support::ForeignLock>(std::filesystem::path(registry).parent_path());
            EXPECT_TRUE(lock->Taken());
        },
        [&] {
            modeWhilePicking = RadioMode();
            fileWhilePicking = ui_test::ReadBytes(registry);
            ui_test::WriteBytes(registry, kRadioOff + kPeer);
            lock->Release();
        },
        [] {});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(lock->WaitedTooLong()) << "the window waited for the lock to go";
    EXPECT_EQ(modeWhilePicking, 2u);
    EXPECT_EQ(fileWhilePicking, kRadioOff);
    EXPECT_NE(said.find("is locked by another program; the change is kept in memory"), std::string::npos) << said;
    EXPECT_EQ(ui_test::ReadBytes(registry), kRadioOff + kPeer) << "the radio is off again, and the peer kept";
}

// The card fills up while the picker is open: switching the radio off again cannot reach the file,
// neither then nor at the close, and standard error says so both times, with the reason.
TEST(SendBluetoothRegistryFile, AChangeTheFileCannotTakeIsSaidAtTheClose)
{
    ProgramRun program;
    ui_test::PlantSettings(program);
    const std::string registry = RegistryPath(program);
    std::filesystem::create_directories(std::filesystem::path(registry).parent_path());
    ui_test::WriteBytes(registry, kRadioOff);
    testing::internal::CaptureStderr();
    SendAndCancel(
        program, [] {}, [] { platform::testing::SetWriteBudget(0); }, [] {});
    const std::string said = testing::internal::GetCapturedStderr();
    platform::testing::SetWriteBudget(-1);
    const std::string told = "scrivelark: the registry file " + registry + " cannot be written (the storage is full); ";
    EXPECT_NE(said.find(told + "the change is kept in memory and written at the next change or at the close"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(told + "the program ends without its last change in the file"), std::string::npos) << said;
    EXPECT_EQ(ui_test::ReadBytes(registry), RadioOn(kRadioOff)) << "the file as the last write that fitted left it";
}

} // namespace
