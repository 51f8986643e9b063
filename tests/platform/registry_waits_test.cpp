// What holds up a change of the registry file holds it up only for a moment: another program's
// lock on its folder, or no file handle left for a while. The change then waits in memory, and
// the file is used again once it can be.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/registry/registry_close.h"
#include "platform/testing/write_budget.h"
#include "platform/win32.h"
#include "tests/platform/registry_file_fixture.h"
#include "tests/support/foreign_lock.h"

namespace {

const char kStart[] = "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\n"
                      "\"RadioMode\"=dword:00000001\n";
const char kPeer[] = "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth\\Neighbourhood\\Phone]\n"
                     "\"Name\"=sz:\"Phone\"\n";

DWORD RadioMode()
{
    DWORD mode = 99;
    BthGetMode(&mode);
    return mode;
}

TEST_F(RegistryFile, AnotherProgramsLockOnTheFolderHoldsAChangeOnlyAMoment)
{
    Plant(kStart);
    StartAfresh();
    test_support::ForeignLock lock(Host("Windows"));
    ASSERT_TRUE(lock.Taken());
    testing::internal::CaptureStderr();
    EXPECT_EQ(BthSetMode(BTH_POWER_OFF), ERROR_SUCCESS);
    EXPECT_EQ(BthSetMode(BTH_POWER_OFF), ERROR_SUCCESS);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(lock.WaitedTooLong()) << "the change waited for the lock to go";
    const std::string told = "is locked by another program; the change is kept in memory and written at the "
                             "next change or at the close";
    EXPECT_NE(said.find(told), std::string::npos) << said;
    EXPECT_EQ(said.find(told), said.rfind(told)) << "said more than once: " << said;
    EXPECT_EQ(File(), kStart);
    EXPECT_EQ(RadioMode(), 0u);

    // The program holding the lock adds a peer meanwhile: it is read, and the change still waits.
    WriteHostFile("Windows/Registry.txt", std::string(kStart) + kPeer);
    EXPECT_TRUE(HasKey(HKEY_LOCAL_MACHINE, L"Comm\\Bluetooth\\Neighbourhood\\Phone"));
    EXPECT_EQ(RadioMode(), 0u) << "the change waiting is kept over the file read again";

    lock.Release();
    EXPECT_EQ(SetNumber(L"Comm\\Other", L"N", 1), ERROR_SUCCESS);
    EXPECT_EQ(File(),
              "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\n"
              "\"RadioMode\"=dword:00000000\n" +
                  std::string(kPeer) + "\n[HKEY_LOCAL_MACHINE\\Comm\\Other]\n\"N\"=dword:00000001\n");
}

// No file handle left to the process, for as long as the object lives: the soft limit is lowered
// to the lowest handle free.
class NoFileHandlesLeft {
public:
    NoFileHandlesLeft()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        const int lowestFree = ::open("/dev/null", O_RDONLY);
        ::close(lowestFree);
        rlimit lowered = m_saved;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        EXPECT_LT(::open("/dev/null", O_RDONLY), 0);
    }
    ~NoFileHandlesLeft() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};

// A failure that says nothing of the file (no file handle left for a moment) does not make it
// one the program leaves alone: it is tried again at the next call, and the changes made meanwhile
// reach it.
TEST_F(RegistryFile, AFileThatCannotBeReadForAMomentIsUsedAgainAfterwards)
{
    struct Row {
        const char* what;
        bool edited;                     // the user adds a peer to the file first
        std::function<void()> meanwhile; // the call made while no handle is left
        bool toldWhy;
    } rows[] = {
        {"the first look at the file", true,
         [&] {
             StartAfresh();
             EXPECT_TRUE(HasKey(HKEY_CLASSES_ROOT, L"mailto")) << "the defaults meanwhile";
         },
         true},
        {"the look after the user edited the file", true,
         [] { HasKey(HKEY_LOCAL_MACHINE, L"Comm\\Bluetooth\\Neighbourhood\\Phone"); }, true},
        // Already so before: the change waits for the next, as on a full card.
        {"a change", false, [] { EXPECT_EQ(BthSetMode(BTH_POWER_OFF), ERROR_SUCCESS); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(Host("Windows"));
        Plant(kStart);
        StartAfresh();
        EXPECT_EQ(RadioMode(), 1u);
        const std::string peer = row.edited ? kPeer : "";
        if (row.edited)
            WriteHostFile("Windows/Registry.txt", kStart + peer);
        testing::internal::CaptureStderr();
        {
            NoFileHandlesLeft exhausted;
            row.meanwhile();
        }
        EXPECT_EQ(BthSetMode(BTH_POWER_OFF), ERROR_SUCCESS);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("kept in memory and the file is left as it is"), std::string::npos) << said;
        EXPECT_EQ(said.find("cannot be read for now (Too many open files); it is read again at the next call") !=
                      std::string::npos,
                  row.toldWhy)
            << said;
        EXPECT_EQ(File(), "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\n\"RadioMode\"=dword:00000000\n" + peer);
        EXPECT_EQ(HasKey(HKEY_LOCAL_MACHINE, L"Comm\\Bluetooth\\Neighbourhood\\Phone"), row.edited);
        EXPECT_EQ(RadioMode(), 0u);
    }
}

// A change still waiting for the file when the program ends is tried once more at the close; when
// the file cannot take it then either, standard error says why, and the file stays as it was.
TEST_F(RegistryFile, AChangeTheFileCannotTakeAtTheCloseIsSaidWithTheReason)
{
    struct Row {
        const char* what;
        std::function<std::unique_ptr<NoFileHandlesLeft>()> hold; // holds the file up while alive
        const char* why;
    } rows[] = {
        {"a full card",
         [] {
             platform::testing::SetWriteBudget(0);
             return nullptr;
         },
         "the storage is full"},
        {"no file handle left", [] { return std::make_unique<NoFileHandlesLeft>(); }, "no file handle is left"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Plant(kStart);
        StartAfresh();
        testing::internal::CaptureStderr();
        {
            auto held = row.hold();
            EXPECT_EQ(BthSetMode(BTH_POWER_OFF), ERROR_SUCCESS);
            platform::WriteRegistryAtClose();
        }
        platform::testing::SetWriteBudget(-1);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string told = "the registry file " + Host("Windows/Registry.txt") + " cannot be written (" +
            row.why + "); the program ends without its last change in the file";
        EXPECT_NE(said.find(told), std::string::npos) << said;
        EXPECT_EQ(File(), kStart);
        platform::WriteRegistryAtClose();
        EXPECT_EQ(File(), "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\n\"RadioMode\"=dword:00000000\n")
            << "the change was kept for a later close";
    }
}

} // namespace
