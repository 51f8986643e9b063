/*
 * Checks the Win32-style search and attribute calls against real host folders, and the conversion
 * between file times and calendar times. The search tests create entries by host name through the
 * fixture, then look them up by device paths that start with a backslash, so both views of one
 * folder are compared. A search runs in a fixed order: the first call fills the record and gives a
 * handle, next calls refill the same record until one fails, and the handle is then closed.
 * Storage cards follow the same pattern with their own first and next calls. The time conversions
 * need no files.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/platform/file_test_root.h"

namespace {

using FileSearch = FileTestRoot;

// Runs a whole search and returns the names in the order they were found, so callers check order
// as well as content. A search that cannot start gives an empty list, whatever the reason; tests
// that care about the reason call FindFirstFileW themselves.
std::vector<std::wstring> Names(const wchar_t* pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(pattern, &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileW(search, &data));
    // The loop must end because the entries ran out, not because of another failure. The error is
    // read before FindClose, which could replace it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(search));
    return names;
}

TEST_F(FileSearch, WildcardsMatchWithoutRegardToCase)
{
    WriteHostFile("Sketch.JPG", "12345");
    WriteHostFile("photo.jpeg", "1");
    WriteHostFile("notes", "1");
    WriteHostFile("a.b.png", "1");
    ::mkdir(Host("Skins").c_str(), 0777);
    using List = std::vector<std::wstring>;
    struct Case {
        const wchar_t* pattern;
        List names;
    } cases[] = {
        // Entries come in the order of their names' characters, capitals before small letters.
        {L"\\*", {L"Sketch.JPG", L"Skins", L"a.b.png", L"notes", L"photo.jpeg"}},
        {L"\\*.*", {L"Sketch.JPG", L"Skins", L"a.b.png", L"notes", L"photo.jpeg"}}, // names without a dot too
        {L"\\*.jpg", {L"Sketch.JPG"}},
        {L"\\*.JP*", {L"Sketch.JPG", L"photo.jpeg"}},
        {L"\\?otes", {L"notes"}},
        {L"\\sketch.jpg", {L"Sketch.JPG"}},
        {L"\\*.b.*", {L"a.b.png"}},
        {L"\\*.gif", {}},
    };
    // The lists are compared in order: "Sketch.JPG" precedes "Skins" because 'e' sorts before 'i'
    // after the shared "Sk". The "*.gif" case expects the empty list that Names returns when
    // nothing matches.
    for (const Case& c : cases)
        EXPECT_EQ(Names(c.pattern), c.names) << c.pattern;
}

TEST_F(FileSearch, RecordsCarryAttributesSizesAndTimes)
{
    WriteHostFile("five.bin", "12345");
    WriteHostFile("locked.txt", "x");
    ::chmod(Host("locked.txt").c_str(), 0444);
    ::mkdir(Host("Folder").c_str(), 0777);
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(L"\\five.bin", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    // The first call has already filled the record, so the handle can go before the fields are
    // checked.
    FindClose(search);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY), 0u);
    SYSTEMTIME written{};
    ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &written));
    SYSTEMTIME now{};
    GetSystemTime(&now);
    // Comparing the year catches a wrong epoch or unit: a time left at zero would read as 1601.
    EXPECT_EQ(written.wYear, now.wYear);

    search = FindFirstFileW(L"\\locked.txt", &data);
    FindClose(search);
    // Mode 0444 has no write bit for anyone, which the record shows as read-only.
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

    // A folder is exactly FILE_ATTRIBUTE_DIRECTORY, which the skin list relies on.
    search = FindFirstFileW(L"\\folder", &data);
    FindClose(search);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // The search asked for "folder", but the record gives the name as it is spelled on the host.
    EXPECT_STREQ(data.cFileName, L"Folder");
}

TEST_F(FileSearch, FailuresSayWhatIsMissing)
{
    WIN32_FIND_DATAW data{};
    EXPECT_EQ(FindFirstFileW(L"\\*.none", &data), INVALID_HANDLE_VALUE);
    // The two errors tell an existing folder without a match from a folder that is not there.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW(L"\\No Folder\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(FindNextFileW(INVALID_HANDLE_VALUE, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
    // A file path with a final backslash is no folder.
    WriteHostFile("plain.txt", "x");
    EXPECT_EQ(FindFirstFileW(L"\\plain.txt\\", &data), INVALID_HANDLE_VALUE);
}

TEST_F(FileSearch, StorageCardsAreMarkedFoldersOfTheRoot)
{
    WIN32_FIND_DATAW data{};
    // No folder has been marked yet, so there is no card to find.
    EXPECT_EQ(FindFirstFlashCard(&data), INVALID_HANDLE_VALUE);
    // A write-protected card that is already there: marking it writes nothing into it.
    ::mkdir(Host("SD Card").c_str(), 0777);
    WriteHostFile("SD Card/old.jpg", "x");
    ::chmod(Host("SD Card").c_str(), 0555);
    ASSERT_TRUE(platform::MarkStorageCard(L"Storage Card"));
    // This folder has mode 0555 here, so for an ordinary user a marker file created inside it
    // would fail. Write permission is restored afterwards.
    ASSERT_TRUE(platform::MarkStorageCard(L"SD Card"));
    ::chmod(Host("SD Card").c_str(), 0777);
    std::vector<std::string> onCard;
    for (const auto& entry : std::filesystem::directory_iterator(Host("SD Card")))
        onCard.push_back(entry.path().filename().string());
    EXPECT_EQ(onCard, (std::vector<std::string>{"old.jpg"})) << "the card holds nothing of the layer's";
    ::mkdir(Host("My Documents").c_str(), 0777);

    std::vector<std::wstring> cards;
    HANDLE search = FindFirstFlashCard(&data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        cards.push_back(data.cFileName);
        EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY));
    } while (FindNextFlashCard(search, &data));
    FindClose(search);
    // "My Documents" is an ordinary folder of the root and must not appear. The cards come by
    // name, not in the order they were marked: "Storage Card" was marked first, but 'D' sorts
    // before 't'.
    EXPECT_EQ(cards, (std::vector<std::wstring>{L"SD Card", L"Storage Card"}));

    // The root lists cards with their attributes; a card lists its files.
    EXPECT_EQ(GetFileAttributesW(L"\\Storage Card"),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY));
    EXPECT_EQ(GetFileAttributesW(L"\\My Documents"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    WriteHostFile("Storage Card/pic.jpg", "x");
    EXPECT_EQ(Names(L"\\Storage Card\\*"), (std::vector<std::wstring>{L"pic.jpg"}));
    // A card is a folder directly below the root, so a name with a backslash in it is refused.
    EXPECT_FALSE(platform::MarkStorageCard(L"a\\b"));
}

// Dot-names are hidden on the host, and the device's attribute words say so, in searches and in
// GetFileAttributesW alike.
TEST_F(FileSearch, DotNamesAreHidden)
{
    ::mkdir(Host(".git").c_str(), 0777);
    ::mkdir(Host("Skins").c_str(), 0777);
    WriteHostFile(".profile", "x");
    // Name and attributes are kept as pairs, so a hidden bit on the wrong entry fails the
    // comparison.
    std::vector<std::pair<std::wstring, DWORD>> records;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(L"\\*", &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do
        records.emplace_back(data.cFileName, data.dwFileAttributes);
    while (FindNextFileW(search, &data));
    FindClose(search);
    const DWORD hiddenFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN;
    const DWORD hiddenFile = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN;
    EXPECT_EQ(records, (std::vector<std::pair<std::wstring, DWORD>>{
                           {L".git", hiddenFolder}, {L".profile", hiddenFile}, {L"Skins", FILE_ATTRIBUTE_DIRECTORY}}));
    EXPECT_EQ(GetFileAttributesW(L"\\.git"), hiddenFolder);
    // A final backslash is accepted after a folder and must not lose the hidden bit.
    EXPECT_EQ(GetFileAttributesW(L"\\.git\\"), hiddenFolder);
    EXPECT_EQ(GetFileAttributesW(L"\\.profile"), hiddenFile);
    EXPECT_EQ(GetFileAttributesW(L"\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST(FileTime, ConversionsBothWays)
{
    struct Case {
        SYSTEMTIME time;
        // Counts of 100 nanoseconds since the start of 1601. In the 2000 case the 250 milliseconds
        // are the final 2500000 of the number.
        unsigned long long ticks;
    } cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0ULL},
        {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ULL},
        {{2000, 2, 2, 29, 12, 30, 15, 250}, 125963010152500000ULL},
        {{2026, 12, 4, 31, 23, 59, 59, 999}, 134432351999990000ULL},
    };
    for (const Case& c : cases) {
        FILETIME file{};
        ASSERT_TRUE(SystemTimeToFileTime(&c.time, &file));
        // The high half is widened before the shift, since shifting a 32-bit value by 32 is
        // undefined.
        unsigned long long ticks = (static_cast<unsigned long long>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
        EXPECT_EQ(ticks, c.ticks) << c.time.wYear;
        SYSTEMTIME back{};
        ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
        EXPECT_EQ(back.wYear, c.time.wYear);
        EXPECT_EQ(back.wMonth, c.time.wMonth);
        EXPECT_EQ(back.wDay, c.time.wDay);
        // A file time holds no weekday, so this one is worked out from the date on the way back.
        EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek);
        EXPECT_EQ(back.wHour, c.time.wHour);
        EXPECT_EQ(back.wMinute, c.time.wMinute);
        EXPECT_EQ(back.wSecond, c.time.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
    }
    // The weekday comes before the day in this structure: 0 is the weekday and 29 the day. The
    // date must be refused, not carried over to 1 March.
    SYSTEMTIME invalid{2023, 2, 0, 29, 0, 0, 0, 0}; // not a leap year
    FILETIME file;
    EXPECT_FALSE(SystemTimeToFileTime(&invalid, &file));
}

} // namespace
