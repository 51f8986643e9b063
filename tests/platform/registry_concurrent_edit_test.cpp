// The user edits the registry file whenever they like, also while the program writes a change of
// its own (the radio switched for a send): neither the user's edit nor the program's change is lost.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "platform/testing/replacement_temporaries.h"
#include "platform/win32.h"
#include "tests/platform/registry_file_fixture.h"

namespace {

const char kStart[] = "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\r\n"
                      "\"RadioMode\"=dword:00000001\r\n";

std::string PeerKey(int number) { return "Comm\\Bluetooth\\Neighbourhood\\Peer" + std::to_string(number); }

std::string PeerLines(int number)
{
    return "\r\n[HKEY_LOCAL_MACHINE\\" + PeerKey(number) + "]\r\n\"Name\"=sz:\"Peer " + std::to_string(number) +
        "\"\r\n";
}

bool HasPeer(int number)
{
    std::string key = PeerKey(number);
    return RegistryFile::HasKey(HKEY_LOCAL_MACHINE, std::wstring(key.begin(), key.end()).c_str());
}

bool WriteAll(int fd, const std::string& bytes) { return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()); }

// An editor that had the file open when the program replaced it writes into the file that is no
// longer the registry; what it wrote is carried into the new one, with the program's change kept.
TEST_F(RegistryFile, AnEditWrittenIntoTheFileTheProgramJustReplacedIsCarriedIn)
{
    struct Row {
        const char* what;
        std::function<int()> before;            // opens what the user writes through
        std::function<void(int fd)> afterwards; // writes the user's edit
        bool carried;
        int changes = 1; // the program's changes between the two
    } rows[] = {
        {"appended through a handle opened before the change",
         [&] { return ::open(Host("Windows/Registry.txt").c_str(), O_WRONLY | O_APPEND); },
         [](int fd) { EXPECT_TRUE(WriteAll(fd, PeerLines(1))); }, true},
        {"appended through a handle opened three changes before",
         [&] { return ::open(Host("Windows/Registry.txt").c_str(), O_WRONLY | O_APPEND); },
         [](int fd) { EXPECT_TRUE(WriteAll(fd, PeerLines(1))); }, true, 3},
        {"saved whole in place through a handle opened before the change",
         [&] { return ::open(Host("Windows/Registry.txt").c_str(), O_WRONLY); },
         [](int fd) {
             EXPECT_EQ(::ftruncate(fd, 0), 0);
             EXPECT_TRUE(WriteAll(fd, kStart + PeerLines(1)));
         },
         true},
        // The file the program replaced still has a name of the user's: what goes there stays there.
        {"appended to a second name of the file",
         [&] {
             EXPECT_EQ(::link(Host("Windows/Registry.txt").c_str(), Host("Windows/Kept.txt").c_str()), 0);
             return ::open(Host("Windows/Kept.txt").c_str(), O_WRONLY | O_APPEND);
         },
         [](int fd) { EXPECT_TRUE(WriteAll(fd, PeerLines(1))); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove_all(Host("Windows"));
        Plant(kStart);
        StartAfresh();
        int fd = row.before();
        ASSERT_GE(fd, 0);
        for (int left = row.changes; left-- > 0;)
            EXPECT_EQ(BthSetMode(left % 2 ? BTH_CONNECTABLE : BTH_POWER_OFF), ERROR_SUCCESS);
        row.afterwards(fd);
        ::close(fd);
        EXPECT_EQ(HasPeer(1), row.carried);
        DWORD mode = 99;
        BthGetMode(&mode);
        EXPECT_EQ(mode, 0u) << "the program's change is kept";
        const std::string file = File();
        EXPECT_NE(file.find("\"RadioMode\"=dword:00000000"), std::string::npos) << file;
        EXPECT_EQ(file.find("Peer1]") != std::string::npos, row.carried) << file;
    }
}

// What became of the peers a user added while the program switched the radio.
struct PeersAdded {
    int added = 0;
    int lostInRegistry = 0;
    int lostInFile = 0;
    DWORD mode = 99; // as the registry gives it at the end
    std::string file;
};

// The program switches the radio off and on 300 times while a user adds a peer at a random moment
// of each switch, with `addPeer(number)` (true when it was added), so that over the run the
// additions land in every step of the program's writes. Then the registry is read once more (the
// call that carries in what went into the last file replaced) and the peers lost are counted, in
// the registry and in the file at `path`.
void AddPeersWhileTheRadioIsSwitched(const std::string& path, const char* how, unsigned seed,
                                     const std::function<bool(int number)>& addPeer, PeersAdded& outcome)
{
    constexpr int kSwitches = 300;
    std::atomic<int> switched{0};
    std::atomic<int> added{0};
    std::thread user([&] {
        std::mt19937 random(seed);
        for (int seen = 0; seen < kSwitches;) {
            if (switched.load() == seen) {
                std::this_thread::yield();
                continue;
            }
            seen = switched.load();
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
            if (addPeer(added.load()))
                added.fetch_add(1);
        }
    });
    // A switch that fails ends the run; the user is let go first.
    DWORD set = ERROR_SUCCESS;
    for (int i = 0; i < kSwitches && set == ERROR_SUCCESS; ++i) {
        set = BthSetMode(i % 2 ? BTH_CONNECTABLE : BTH_POWER_OFF);
        switched.store(set == ERROR_SUCCESS ? i + 1 : kSwitches);
    }
    user.join();
    ASSERT_EQ(set, ERROR_SUCCESS);

    outcome.added = added.load();
    BthGetMode(&outcome.mode);
    std::ifstream in(path, std::ios::binary);
    outcome.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int number = 0; number < outcome.added; ++number) {
        outcome.lostInRegistry += HasPeer(number) ? 0 : 1;
        outcome.lostInFile += outcome.file.find(PeerKey(number) + "]") == std::string::npos ? 1 : 0;
    }
    std::printf("%d peers %s during %d switches of the radio: %d lost in the registry, %d in the file\n", outcome.added,
                how, kSwitches, outcome.lostInRegistry, outcome.lostInFile);
}

// A user adding peers, each as lines appended to the file as an editor or a shell does, while the
// program switches the radio: every peer is in the file and the registry, and the radio is as last
// set.
TEST_F(RegistryFile, NoPeerAddedWhileTheRadioIsSwitchedIsLost)
{
    Plant(kStart);
    StartAfresh();
    const std::string path = Host("Windows/Registry.txt");
    PeersAdded peers;
    AddPeersWhileTheRadioIsSwitched(
        path, "added", 27,
        [&](int number) {
            int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
            if (fd < 0)
                return false; // not expected: a replace never leaves the name without a file
            bool written = WriteAll(fd, PeerLines(number));
            ::close(fd);
            return written;
        },
        peers);
    EXPECT_GT(peers.added, 0);
    EXPECT_EQ(peers.lostInRegistry, 0);
    EXPECT_EQ(peers.lostInFile, 0);
    EXPECT_EQ(peers.mode, static_cast<DWORD>(BTH_CONNECTABLE));
    EXPECT_NE(peers.file.find("\"RadioMode\"=dword:00000001"), std::string::npos);
}

// A save by rename once the program's new file is complete and on the card, just before it would
// take the name: the program starts again from the saved file, and both the peer and the switch
// are kept.
std::string g_savedOverPath;
std::atomic<bool> g_saveOnce{false};
void SaveByRenameOnce()
{
    if (!g_saveOnce.exchange(false))
        return;
    const std::string saved = g_savedOverPath + ".saved";
    std::ofstream(saved, std::ios::binary) << kStart << PeerLines(1);
    ::rename(saved.c_str(), g_savedOverPath.c_str());
}

TEST_F(RegistryFile, ASaveByRenameWhileTheProgramWritesIsKeptWithTheProgramsChange)
{
    Plant(kStart);
    StartAfresh();
    g_savedOverPath = Host("Windows/Registry.txt");
    g_saveOnce = true;
    platform::testing::SetTemporaryNamedHook(SaveByRenameOnce);
    const DWORD set = BthSetMode(BTH_POWER_OFF);
    platform::testing::SetTemporaryNamedHook(nullptr);
    EXPECT_EQ(set, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_FALSE(g_saveOnce.load()) << "the save happened";
    EXPECT_TRUE(HasPeer(1));
    DWORD mode = 99;
    BthGetMode(&mode);
    EXPECT_EQ(mode, static_cast<DWORD>(BTH_POWER_OFF));
    const std::string file = File();
    EXPECT_NE(file.find("\"RadioMode\"=dword:00000000"), std::string::npos) << file;
    EXPECT_NE(file.find(PeerKey(1) + "]"), std::string::npos) << file;
}

// The same user with an editor that saves by writing the whole file anew beside it and renaming it
// over the registry file. Such a save between the program's read and its replace must make the
// program start again from the saved file rather than put its own over it. A save in the moment
// between the program's last look and its rename cannot be seen, so only the count is shown; what
// holds whatever the timing is checked.
TEST_F(RegistryFile, PeersSavedByRenameWhileTheRadioIsSwitchedAreKept)
{
    Plant(kStart);
    StartAfresh();
    const std::string path = Host("Windows/Registry.txt");
    const std::string saved = Host("Windows/Registry.saved");
    PeersAdded peers;
    AddPeersWhileTheRadioIsSwitched(
        path, "saved by rename", 31,
        [&](int number) {
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            int fd = ::open(saved.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0)
                return false;
            bool written = WriteAll(fd, text + PeerLines(number));
            ::close(fd);
            return written && ::rename(saved.c_str(), path.c_str()) == 0;
        },
        peers);
    EXPECT_GT(peers.added, 0);
    EXPECT_EQ(peers.lostInRegistry, peers.lostInFile) << "the registry is the file";
    // Nothing of the program's came after the last save.
    EXPECT_NE(peers.file.find(PeerKey(peers.added - 1) + "]"), std::string::npos) << "the last save is kept";
}

} // namespace
