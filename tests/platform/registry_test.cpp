/*
 * Exercises the registry calls against a test device root that starts with no registry file, and
 * compares what the calls return with the text in Windows/Registry.txt. Values travel from a call
 * into the tree in memory, from there into the file, and back through a fresh read or an edit made
 * by hand. One case leaves the device out and takes a text through the parser and the formatter
 * alone. The last limits what can be written, to show that memory and file may differ after a
 * failed write.
 */
#include <cstring>
#include <string>

#include "platform/registry/registry_store.h"
#include "platform/testing/write_budget.h"
#include "platform/win32.h"
#include "tests/platform/file_test_root.h"

namespace {

using Registry = FileTestRoot;

// A value that is missing, or longer than the buffer, comes back as the text <missing>, so a
// failed read shows up in a comparison instead of passing for an empty string.
std::wstring ReadString(HKEY key, const wchar_t* name)
{
    wchar_t buffer[512] = {};
    // In bytes, not characters, as the registry call counts it.
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
        return L"<missing>";
    return buffer;
}

// Only opening and enumerating happen before the file is read, so the default keys have to reach
// it without any change by the program.
TEST_F(Registry, NewDeviceGetsTheKeysTheProgramReadsAndKeepsThemInAFile)
{
    HKEY svc = nullptr;
    // The backslashes at both ends of the path must not keep the key from being found.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\Microsoft\\Inbox\\Svc\\", 0, KEY_ALL_ACCESS, &svc),
              ERROR_SUCCESS);
    wchar_t name[256];
    DWORD length = 256;
    ASSERT_EQ(RegEnumKeyExW(svc, 1, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, L"MMS");
    EXPECT_EQ(length, 3u);
    // The call before left 3 here, the length without the terminator; on the way in it is the room
    // in the buffer, terminator included.
    length = 256;
    // Indexes start at 0, so exactly three keys lie below this one.
    EXPECT_EQ(RegEnumKeyExW(svc, 3, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    length = 3; // "SMS" and its terminator need 4
    EXPECT_EQ(RegEnumKeyExW(svc, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(RegCloseKey(svc), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(svc), ERROR_INVALID_HANDLE);

    std::string file = ReadHostFile("Windows/Registry.txt");
    // In the file the line reads @=sz:"\"xdg-email.exe\" %1": the @ stands for the key's unnamed
    // value, and quotes inside the text carry a backslash.
    EXPECT_NE(file.find("[HKEY_CLASSES_ROOT\\mailto\\Shell\\Open\\Command]\n@=sz:\"\\\"xdg-email.exe\\\" %1\""),
              std::string::npos)
        << file;
}

TEST_F(Registry, ValuesSurviveARestartOfTheDevice)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Scrivelark\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // A line end, a quote and a backslash would each break a quoted one-line value if written as
    // they are, and the last letter is outside ASCII.
    std::wstring text = L"line one\nquote \" backslash \\ caf\u00E9";
    // The size covers the terminator: 33 characters are stored as 34 units.
    RegSetValueExW(key, L"Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    DWORD number = 0xDEADBEEF;
    RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
    const BYTE blob[] = {0, 1, 0xFF};
    RegSetValueExW(key, L"Blob", 0, REG_BINARY, blob, 3);
    RegCloseKey(key);

    // Another device root and back: the registry is read again from the file.
    std::string saved = platform::DeviceRoot();
    platform::SetDeviceRoot(saved + "/elsewhere");
    platform::SetDeviceRoot(saved);

    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\SCRIVELARK\\TEST", 0, nullptr, 0, 0, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY)); // names match without regard to case
    EXPECT_EQ(ReadString(key, L"text"), text);
    DWORD type = 0, size = 4, read = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"Number", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(read, number);
    BYTE back[8];
    // Goes in as the room in the buffer, 8, and comes out as the bytes stored, 3.
    size = sizeof back;
    ASSERT_EQ(RegQueryValueExW(key, L"Blob", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(std::memcmp(back, blob, 3), 0);
    // Asking for the size alone.
    size = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"Text", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, (text.size() + 1) * sizeof(wchar_t));
    EXPECT_EQ(RegQueryValueExW(key, L"Nothing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, DeletedKeysAndAFileWrittenByHand)
{
    // The key has others below it, and they go with it: the open of the deepest one fails next.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, L"\\mailto"), ERROR_SUCCESS);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"\\mailto\\Shell\\Open\\Command", 0, 0, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, L"\\mailto"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadHostFile("Windows/Registry.txt").find("mailto"), std::string::npos);

    // Replaces the whole file while the device runs; the next open has to see it without a change
    // of device root.
    WriteHostFile("Windows/Registry.txt", "[HKEY_LOCAL_MACHINE\\Peers\\Phone]\n\"Address\"=sz:\"00:11\"\n");
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Peers\\Phone", 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(ReadString(key, L"Address"), L"00:11");
    RegCloseKey(key);
}

TEST(RegistryText, UnreadableLinesAreSkippedAndCounted)
{
    const char* text = "; comment\n"
                       "[HKEY_LOCAL_MACHINE\\A\\B]\r\n"
                       "\"good\"=sz:\"yes\"\n"
                       "\"bad escape\"=sz:\"\\q\"\n"
                       "\"unterminated\"=sz:\"open\n"
                       "\"n\"=dword:123456789\n"
                       "\"h\"=hex(3):0g\n"
                       "\"h2\"=hex(3):01,\n"
                       "[HKEY_NOWHERE\\X]\n"
                       "\"orphan\"=sz:\"lost\"\n"
                       "[HKEY_LOCAL_MACHINE\\A\n"
                       "@=dword:0000002a\n"
                       "garbage\n";
    platform::RegistryTree tree;
    // The ten are the five bad values under the good one, the unknown root and the value below it,
    // the key line without its bracket and the value below that, and the last line. A value after
    // a refused key line counts as unreadable and does not fall to the key before it, which is why
    // B ends up with one value.
    EXPECT_EQ(platform::ParseRegistryText(text, tree), 10);
    const platform::RegistryKey& b = tree.localMachine.subKeys[L"A"].subKeys[L"B"];
    ASSERT_EQ(b.values.size(), 1u);
    EXPECT_EQ(b.values.begin()->first, L"good");

    // What is written reads back the same.
    std::string formatted = platform::FormatRegistryText(tree);
    platform::RegistryTree again;
    EXPECT_EQ(platform::ParseRegistryText(formatted, again), 0);
    // Comparing the two texts stands in for comparing the trees.
    EXPECT_EQ(platform::FormatRegistryText(again), formatted);
}

} // namespace

namespace {

// A change the file cannot take keeps the registry file as it was and leaves nothing beside it,
// while the value itself is still set in memory.
TEST_F(Registry, AFileThatCannotBeWrittenKeepsTheOldRegistryFile)
{
    struct Row {
        const char* what;
        long long budget; // bytes the card still takes; -1 for no limit
        bool folderInTheWay;
    } rows[] = {
        {"card full from the start", 0, false},
        {"card full part way", 100, false},
        // A folder put where the file was, while the program runs: it is never replaced.
        {"folder where the file goes", -1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Scrivelark", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        std::filesystem::path file = Host("Windows/Registry.txt");
        if (row.folderInTheWay) {
            std::filesystem::remove(file);
            // The folder inside keeps this one from being empty.
            std::filesystem::create_directories(file / "inside");
        }
        // A folder has no text to read, so for that row the count of entries below is the check
        // that tells.
        auto contents = [&] { return row.folderInTheWay ? std::string() : ReadHostFile("Windows/Registry.txt"); };
        const std::string before = contents();
        // The limit covers just the one call. The check in between is an EXPECT because a failed
        // ASSERT would leave the test before the limit is lifted.
        platform::testing::SetWriteBudget(row.budget);
        DWORD number = 42;
        EXPECT_EQ(RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
                  ERROR_SUCCESS);
        platform::testing::SetWriteBudget(-1);
        EXPECT_EQ(contents(), before);
        // The registry file, or the folder in its place, is the one entry; a half-written file
        // left next to it would make two.
        auto entries = std::filesystem::directory_iterator(Host("Windows"));
        EXPECT_EQ(std::distance(entries, std::filesystem::directory_iterator()), 1) << "nothing left beside it";
        DWORD read = 0;
        DWORD size = sizeof read;
        EXPECT_EQ(RegQueryValueExW(key, L"Number", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(read, 42u);
        // Lets the next row set a value that is not there yet.
        RegDeleteValueW(key, L"Number");
        RegCloseKey(key);
        if (row.folderInTheWay)
            std::filesystem::remove_all(file);
    }
}

} // namespace
