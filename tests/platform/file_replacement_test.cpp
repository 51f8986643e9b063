// Rewriting a file whole: the old file stays as it was whenever the new one cannot be put in its
// place, nothing is left beside it, and paths up to the length limit work.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/testing/write_budget.h"
#include "platform/win32.h"
#include "tests/platform/file_test_root.h"

namespace {

class FileReplacementTest : public FileTestRoot {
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

TEST_F(FileReplacementTest, NewContentTakesTheNameAndNothingIsLeftBeside)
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

TEST_F(FileReplacementTest, AFullCardKeepsTheOldFileAndSaysTheCardIsFull)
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

TEST_F(FileReplacementTest, TargetsThatCannotBeReplacedAreRefusedBeforeAnythingIsWritten)
{
    WriteHostFile("locked.txt", "locked");
    ASSERT_TRUE(SetFileAttributesW(L"\\locked.txt", FILE_ATTRIBUTE_READONLY));
    WriteHostFile("busy.txt", "busy");
    HANDLE busy = CreateFileW(L"\\busy.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    ASSERT_EQ(::mkdir(Host("Folder").c_str(), 0777), 0);
    struct Case {
        const wchar_t* path;
        DWORD error;
    } cases[] = {
        {L"\\locked.txt", ERROR_ACCESS_DENIED},
        {L"\\busy.txt", ERROR_SHARING_VIOLATION}, // open without delete sharing
        {L"\\Folder", ERROR_ACCESS_DENIED},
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
    EXPECT_EQ(ReadHostFile("locked.txt"), "locked");
    EXPECT_EQ(ReadHostFile("busy.txt"), "busy");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Folder", "busy.txt", "locked.txt"}));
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

TEST_F(FileReplacementTest, PathsUpToTheLengthLimitAreReplaced)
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

TEST_F(FileReplacementTest, LeftoversOfEarlierWritesGoAtTheNextReplacementInTheirFolder)
{
    const char* leftovers[] = {"skt1A2B.tmp", "SKT0f.TMP", "skt77.tmp.new", "~", "~3F", "~ABCD", "Scrivelark.xml.new"};
    // Names that only look alike are the user's and stay.
    const char* kept[] = {"sketch.tmp", "skt12345.tmp", "skt1.tmp.old", "~notes.txt", "~ABCDE", "notes.xml.new"};
    for (const char* name : leftovers)
        WriteHostFile(name, "left over");
    for (const char* name : kept)
        WriteHostFile(name, "the user's");
    WriteHostFile("Scrivelark.xml", "old settings");

    // A replacement still being written in the same folder is not a leftover.
    platform::FileReplacement writing(L"\\other.xml");
    ASSERT_NE(writing.Stream(), nullptr);
    std::fputs("other", writing.Stream());

    ASSERT_TRUE(Replace(L"\\Scrivelark.xml", "new settings"));
    ASSERT_TRUE(writing.Commit());
    EXPECT_EQ(ReadHostFile("other.xml"), "other");
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back("Scrivelark.xml");
    expected.push_back("other.xml");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
}

} // namespace
