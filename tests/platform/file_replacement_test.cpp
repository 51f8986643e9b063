// Rewriting a file whole: the old file stays as it was whenever the new one cannot be put in its
// place, nothing is left beside it, paths up to the length limit work, and no other file of the
// folder is ever removed or changed. Every case runs with the file system's unnamed temporaries and
// with the named ones of a file system that has none.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/testing/replacement_temporaries.h"
#include "platform/testing/write_budget.h"
#include "platform/win32.h"
#include "tests/platform/replacement_test_root.h"
#include "tests/support/gone_process.h"

namespace {

class FileReplacementTest : public ReplacementTestRoot {
protected:
    std::vector<std::string> Names(const std::string& relativeFolder = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Host(relativeFolder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    bool Replace(const wchar_t* path, const std::string& content)
    {
        return platform::ReplaceFileContents(path, content.data(), content.size());
    }
};

TEST_P(FileReplacementTest, NewContentTakesTheNameAndNothingIsLeftBeside)
{
    WriteHostFile("notes.txt", "old");
    ASSERT_TRUE(Replace(L"\\notes.txt", "new content"));
    EXPECT_EQ(ReadHostFile("notes.txt"), "new content");
    ASSERT_TRUE(Replace(L"\\fresh.txt", "first"));
    EXPECT_EQ(ReadHostFile("fresh.txt"), "first");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.txt", "notes.txt"}));

    // A stream writer (as the codecs use) that never commits leaves the old file.
    {
        platform::FileReplacement replacement(L"\\notes.txt");
        ASSERT_NE(replacement.Stream(), nullptr);
        std::fputs("half a picture", replacement.Stream());
    }
    EXPECT_EQ(ReadHostFile("notes.txt"), "new content");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.txt", "notes.txt"}));
}

TEST_P(FileReplacementTest, AFullCardKeepsTheOldFileAndSaysTheCardIsFull)
{
    const std::string previous = "the previous version";
    const std::string next(5000, 'n');
    WriteHostFile("record.bin", previous);
    // Full before the first byte, part way, and one byte short.
    for (long long budget : {0LL, 1LL, 2500LL, 4999LL}) {
        platform::testing::SetWriteBudget(budget);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(Replace(L"\\record.bin", next)) << budget;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL)) << budget;
        platform::testing::SetWriteBudget(-1);
        EXPECT_EQ(ReadHostFile("record.bin"), previous) << budget;
        EXPECT_EQ(Names(), std::vector<std::string>{"record.bin"}) << budget;
    }
    // A writer that gives up after the card filled tells the same when it abandons the write.
    platform::testing::SetWriteBudget(10);
    {
        platform::FileReplacement replacement(L"\\record.bin");
        std::fwrite(next.data(), 1, next.size(), replacement.Stream());
        SetLastError(ERROR_SUCCESS);
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    platform::testing::SetWriteBudget(5000);
    EXPECT_TRUE(Replace(L"\\record.bin", next));
    EXPECT_EQ(ReadHostFile("record.bin"), next);
}

TEST_P(FileReplacementTest, TargetsThatCannotBeReplacedAreRefusedBeforeAnythingIsWritten)
{
    WriteHostFile("locked.txt", "locked");
    ASSERT_TRUE(SetFileAttributesW(L"\\locked.txt", FILE_ATTRIBUTE_READONLY));
    WriteHostFile("busy.txt", "busy");
    HANDLE busy = CreateFileW(L"\\busy.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    ASSERT_EQ(::mkdir(Host("Folder").c_str(), 0777), 0);
    // What is no regular file is never replaced: whoever reads the pipe or listens on the socket
    // would be cut off, and a file would stand where the user made something else.
    ASSERT_EQ(::mkfifo(Host("pipe").c_str(), 0666), 0);
    int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(Host("socket").size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, Host("socket").c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        const wchar_t* path;
        DWORD error;
    } cases[] = {
        {L"\\locked.txt", ERROR_ACCESS_DENIED},
        {L"\\busy.txt", ERROR_SHARING_VIOLATION}, // open without delete sharing
        {L"\\Folder", ERROR_ACCESS_DENIED},
        {L"\\pipe", ERROR_ACCESS_DENIED},
        {L"\\socket", ERROR_ACCESS_DENIED},
        {L"\\No Folder\\x.txt", ERROR_PATH_NOT_FOUND},
        {L"\\bad|name.txt", ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        platform::FileReplacement replacement(c.path);
        EXPECT_EQ(replacement.Stream(), nullptr) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
        EXPECT_FALSE(replacement.Commit()) << c.path;
    }
    CloseHandle(busy);
    ::close(listener);
    EXPECT_EQ(ReadHostFile("locked.txt"), "locked");
    EXPECT_EQ(ReadHostFile("busy.txt"), "busy");
    EXPECT_TRUE(std::filesystem::is_fifo(Host("pipe")));
    EXPECT_TRUE(std::filesystem::is_socket(Host("socket")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Folder", "busy.txt", "locked.txt", "pipe", "socket"}));
}

// The file layer's own writers refuse a named pipe at once rather than wait for a reader, whether
// or not one is there, and never write into it.
TEST_P(FileReplacementTest, WritersOfTheFileLayerRefuseANamedPipe)
{
    ASSERT_EQ(::mkfifo(Host("pipe").c_str(), 0666), 0);
    WriteHostFile("source.txt", "source");
    for (bool readerWaits : {false, true}) {
        SCOPED_TRACE(readerWaits);
        int reader = readerWaits ? ::open(Host("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        HANDLE file = CreateFileW(L"\\pipe", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        FILE* stream = _wfopen(L"\\pipe", L"wb");
        EXPECT_EQ(stream, nullptr);
        if (stream)
            std::fclose(stream);
        EXPECT_FALSE(CopyFileW(L"\\source.txt", L"\\pipe", FALSE));
        if (reader >= 0) {
            char byte;
            EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the pipe";
            ::close(reader);
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(Host("pipe")));
}

// The device path of a file `length` characters long whose name is `nameLength` characters, with
// its folders (at most 200 characters a name) made below the host folder `hostRoot`.
std::wstring PathOfLength(std::string host, size_t length, size_t nameLength)
{
    std::wstring path;
    size_t folderChars = length - nameLength - 1; // each folder is a backslash and its name
    while (folderChars > 0) {
        size_t part = std::min<size_t>(folderChars, 201);
        if (folderChars - part == 1)
            --part; // leave the last folder a character of its own
        std::string name(part - 1, 'd');
        path += L"\\" + std::wstring(name.begin(), name.end());
        host += "/" + name;
        std::filesystem::create_directory(host);
        folderChars -= part;
    }
    return path + L"\\" + std::wstring(nameLength, L'f');
}

TEST_P(FileReplacementTest, PathsUpToTheLengthLimitAreReplaced)
{
    struct Case {
        size_t length;
        size_t nameLength;
    } cases[] = {
        {259, 1},  // the longest path the layer takes, its folder leaving room for one character
        {259, 3},  // room for "~" and two digits
        {259, 11}, // room for the usual temporary name exactly
        {250, 5},  // "a.jpg" in a deep folder: too long for a ".new" beside it
        {30, 8},
    };
    for (const Case& c : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(Host("")))
            std::filesystem::remove_all(entry.path());
        std::wstring path = PathOfLength(m_root, c.length, c.nameLength);
        ASSERT_EQ(path.size(), c.length);
        EXPECT_TRUE(Replace(path.c_str(), "first")) << c.length << " " << c.nameLength;
        EXPECT_TRUE(Replace(path.c_str(), "second")) << c.length << " " << c.nameLength;
        FILE* file = _wfopen(path.c_str(), L"rb");
        ASSERT_NE(file, nullptr);
        char text[16] = {};
        std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        EXPECT_STREQ(text, "second");
        size_t slash = path.rfind(L'\\');
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((path.substr(0, slash + 1) + L"*").c_str(), &found);
        ASSERT_NE(search, INVALID_HANDLE_VALUE);
        int files = 0;
        do
            ++files;
        while (FindNextFileW(search, &found));
        FindClose(search);
        EXPECT_EQ(files, 1) << "only the file itself in its folder";
    }
}

std::string TemporaryOf(pid_t writer, const char* serial = "0123456789ab")
{
    return ".~skt" + std::to_string(writer) + "-" + serial + ".tmp";
}

TEST_P(FileReplacementTest, TheUsersFilesAreNeverTouchedWhateverTheirNames)
{
    const pid_t gone = test_support::GoneProcessId();
    const std::string names[] = {
        // What earlier versions took for their own temporaries and removed.
        "~",
        "~1",
        "~cafe",
        "~BEEF",
        "~3F",
        "skt1.tmp",
        "SKT2024.TMP",
        "skt1A2B.tmp",
        "skt77.tmp.new",
        "stroke.jpg.new",
        "Scrivelark.xml.new",
        // Near the helper's own form, but not it.
        ".~skt",
        TemporaryOf(gone) + ".new",
        ".~skt0" + std::to_string(gone) + "-0123456789ab.tmp",
        TemporaryOf(gone, "0123456789AB"),
        TemporaryOf(gone, "0123456789abc"),
        TemporaryOf(gone, "0123456789a"),
        ".~skt-" + std::to_string(gone) + "-0123456789ab.tmp",
        ".~SKT" + std::to_string(gone) + "-0123456789ab.tmp",
    };
    for (const std::string& name : names)
        WriteHostFile(name, "the user's " + name);
    WriteHostFile("stroke.jpg", "old picture");
    struct stat before {};
    ASSERT_EQ(::stat(Host("~").c_str(), &before), 0);

    ASSERT_TRUE(Replace(L"\\stroke.jpg", "new picture"));
    ASSERT_TRUE(Replace(L"\\Scrivelark.xml", "settings"));
    ASSERT_TRUE(Replace(L"\\stroke.jpg", "newer picture"));

    for (const std::string& name : names)
        EXPECT_EQ(ReadHostFile(name), "the user's " + name) << name;
    struct stat after {};
    ASSERT_EQ(::stat(Host("~").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file itself stays, not a copy";
    std::vector<std::string> expected(std::begin(names), std::end(names));
    expected.push_back("stroke.jpg");
    expected.push_back("Scrivelark.xml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(ReadHostFile("stroke.jpg"), "newer picture");
}

// The hook of a writer that dies with its temporary named, before the rename.
void DieNamed() { ::_exit(0); }

TEST_P(FileReplacementTest, ATemporaryGoesOnlyOnceItsWriterIsProvablyGone)
{
    WriteHostFile("sketch.bmp", "old");
    ::mkdir(Host("Other").c_str(), 0777);
    // A writer that died between naming its temporary and the rename.
    pid_t writer = ::fork();
    if (writer == 0) {
        platform::testing::SetTemporaryNamedHook(DieNamed);
        Replace(L"\\sketch.bmp", "never in place");
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer reached its named temporary";
    std::vector<std::string> left = Names();
    ASSERT_EQ(left.size(), 3u);
    const std::string leftover = left[0];
    ASSERT_EQ(leftover.rfind(".~skt" + std::to_string(writer) + "-", 0), 0u) << leftover;
    EXPECT_EQ(ReadHostFile(leftover), "never in place");
    EXPECT_EQ(ReadHostFile("sketch.bmp"), "old");

    // Names of the helper's form that must stay for now.
    const std::string running = TemporaryOf(::getppid());                                  // its writer may still run
    const std::string locked = TemporaryOf(test_support::GoneProcessId(), "00000000000a"); // its writer's lock is held
    WriteHostFile(running, "running");
    WriteHostFile(locked, "locked");
    int lockHolder = ::open(Host(locked).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(lockHolder, LOCK_SH), 0);
    // Not files at all.
    const std::string folder = TemporaryOf(test_support::GoneProcessId(), "00000000000b");
    const std::string link = TemporaryOf(test_support::GoneProcessId(), "00000000000c");
    ::mkdir(Host(folder).c_str(), 0777);
    ASSERT_EQ(::symlink("sketch.bmp", Host(link).c_str()), 0);
    // A second name of a user's file that happens to have the form, its writer gone and no lock
    // held: removing the name would still change the user's file.
    const std::string hardLink = TemporaryOf(test_support::GoneProcessId(), "00000000000e");
    WriteHostFile("diary.txt", "the user's diary");
    ASSERT_EQ(::link(Host("diary.txt").c_str(), Host(hardLink).c_str()), 0);
    // One this process's id names but none of its writers owns: left by an earlier process that
    // had the same id.
    const std::string earlier = TemporaryOf(::getpid(), "00000000000d");
    WriteHostFile(earlier, "earlier");

    // A write elsewhere leaves this folder alone.
    ASSERT_TRUE(Replace(L"\\Other\\x.txt", "x"));
    EXPECT_EQ(ReadHostFile(leftover), "never in place");

    // A replacement of this process still being written in the folder is not a leftover.
    platform::FileReplacement writing(L"\\other.xml");
    ASSERT_NE(writing.Stream(), nullptr);
    std::fputs("other", writing.Stream());

    ASSERT_TRUE(Replace(L"\\sketch.bmp", "new"));
    ASSERT_TRUE(writing.Commit());
    EXPECT_EQ(ReadHostFile("other.xml"), "other");
    EXPECT_EQ(ReadHostFile("sketch.bmp"), "new");
    std::vector<std::string> expected = {"Other", "other.xml", "sketch.bmp", running,    locked,
                                         folder,  link,        hardLink,     "diary.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);

    // Once the lock is let go, the writer is gone too.
    ::close(lockHolder);
    ASSERT_TRUE(Replace(L"\\sketch.bmp", "newer"));
    EXPECT_FALSE(std::filesystem::exists(Host(locked)));
    EXPECT_EQ(ReadHostFile(running), "running");
    EXPECT_EQ(ReadHostFile(hardLink), "the user's diary");
    struct stat diary {};
    ASSERT_EQ(::stat(Host("diary.txt").c_str(), &diary), 0);
    EXPECT_EQ(diary.st_nlink, 2u);
}

// A caller asked, once the new content is complete, whether the target is still the file it read:
// a no leaves the target (here saved over by the user meanwhile) and nothing beside it, and is told
// apart from a failure.
TEST_P(FileReplacementTest, ACommitThatFindsTheTargetChangedLeavesItAlone)
{
    struct Case {
        const char* what;
        bool current;
        platform::FileReplacement::Outcome outcome;
        const char* kept;
    } cases[] = {
        {"still current", true, platform::FileReplacement::Outcome::Replaced, "program's"},
        {"saved over meanwhile", false, platform::FileReplacement::Outcome::Stale, "user's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHostFile("notes.txt", "old");
        platform::FileReplacement replacement(L"\\notes.txt");
        ASSERT_NE(replacement.Stream(), nullptr);
        std::fputs("program's", replacement.Stream());
        const auto outcome = replacement.CommitIfCurrent([&] {
            if (!c.current) {
                WriteHostFile("saved.tmp", "user's");
                EXPECT_EQ(::rename(Host("saved.tmp").c_str(), Host("notes.txt").c_str()), 0);
            }
            return c.current;
        });
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(ReadHostFile("notes.txt"), c.kept);
        EXPECT_EQ(Names(), (std::vector<std::string>{"notes.txt"}));
    }

    // A replacement that failed before the check never asks it.
    platform::FileReplacement gone(L"\\notes.txt");
    ASSERT_NE(gone.Stream(), nullptr);
    gone.Abandon();
    bool asked = false;
    EXPECT_EQ(gone.CommitIfCurrent([&] { return asked = true; }), platform::FileReplacement::Outcome::Failed);
    EXPECT_FALSE(asked);
    EXPECT_EQ(ReadHostFile("notes.txt"), "user's");
}

INSTANTIATE_TEST_SUITE_P(Temporaries, FileReplacementTest, ::testing::Values(true, false), TemporaryKindName);

} // namespace
