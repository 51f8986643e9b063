// The registry file belongs to the user as much as to the program: what the program does not
// understand in it survives every change the program makes, an edit on disk is seen while the
// program runs, and a file that cannot be read or is refused is never overwritten.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/registry/registry_store.h"
#include "platform/win32.h"
#include "tests/platform/registry_file_fixture.h"

namespace {

// A file as a user keeps it: a comment, a blank line, CR LF line ends, a value type the reader
// does not know, an escape it refuses, and no line end after the last line.
const char kHandEdited[] = "; my phones\r\n"
                           "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\r\n"
                           "\"RadioMode\"=dword:00000001\r\n"
                           "\"Colour\"=qword:00000000000000ff\r\n"
                           "\r\n"
                           "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth\\Neighbourhood\\Phone]\r\n"
                           "\"Name\"=sz:\"Phone \\q\"\r\n"
                           "\"Address\"=sz:\"127.0.0.1:650\"";

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

TEST_F(RegistryFile, AChangeRewritesItsOwnLinesAndKeepsEverythingElse)
{
    struct Row {
        const char* what;
        std::function<void()> change;
        std::string expected;
    } rows[] = {
        // The file's spelling of the name stays.
        {"a value set again, in its own line",
         [] { EXPECT_EQ(SetNumber(L"Comm\\Bluetooth", L"radiomode", 2), ERROR_SUCCESS); },
         Replaced(kHandEdited, "dword:00000001", "dword:00000002")},
        {"a new value, after its key's last line",
         [] { EXPECT_EQ(SetNumber(L"Comm\\Bluetooth\\Neighbourhood\\Phone", L"Port", 7), ERROR_SUCCESS); },
         std::string(kHandEdited) + "\r\n\"Port\"=dword:00000007\r\n"},
        {"a value of a new key, under a key line of its own at the end",
         [] { EXPECT_EQ(SetNumber(L"Comm\\Other", L"N", 1), ERROR_SUCCESS); },
         std::string(kHandEdited) + "\r\n\r\n[HKEY_LOCAL_MACHINE\\Comm\\Other]\r\n\"N\"=dword:00000001\r\n"},
        {"a deleted value",
         [] {
             HKEY key = nullptr;
             RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Comm\\Bluetooth\\Neighbourhood\\Phone", 0, 0, &key);
             EXPECT_EQ(RegDeleteValueW(key, L"ADDRESS"), ERROR_SUCCESS);
             RegCloseKey(key);
         },
         Replaced(kHandEdited, "\"Address\"=sz:\"127.0.0.1:650\"", "")},
        // The line the reader refused stays: it is the user's.
        {"a deleted key with the keys below it",
         [] { EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Comm\\Bluetooth\\Neighbourhood"), ERROR_SUCCESS); },
         Replaced(Replaced(kHandEdited, "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth\\Neighbourhood\\Phone]\r\n", ""),
                  "\"Address\"=sz:\"127.0.0.1:650\"", "")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Plant(kHandEdited);
        row.change();
        EXPECT_EQ(File(), row.expected);
    }
}

TEST_F(RegistryFile, AnEditOnDiskIsSeenAtTheNextCallAndKeptByTheNextChange)
{
    Plant(kHandEdited);
    EXPECT_FALSE(HasKey(HKEY_LOCAL_MACHINE, L"Comm\\Bluetooth\\Neighbourhood\\Tablet"));
    // The user adds a peer while the program runs.
    const std::string added = std::string(kHandEdited) + "\r\n[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth\\Neighbourhood\\Tablet]\r\n";
    WriteHostFile("Windows/Registry.txt", added);
    EXPECT_TRUE(HasKey(HKEY_LOCAL_MACHINE, L"Comm\\Bluetooth\\Neighbourhood\\Tablet"));
    EXPECT_EQ(SetNumber(L"Comm\\Bluetooth", L"RadioMode", 0), ERROR_SUCCESS);
    EXPECT_EQ(File(), Replaced(added, "dword:00000001", "dword:00000000"));
}

// An existing file that the program cannot use is left exactly as it is; the registry runs on its
// defaults in memory, and the program says so once.
TEST_F(RegistryFile, AFileThatCannotBeUsedIsLeftAloneAndSaidOnce)
{
    auto deepKey = [](int levels) {
        std::string line = "[HKEY_USERS";
        for (int i = 0; i < levels; ++i)
            line += "\\k";
        return line + "]\n\"Deepest\"=dword:00000001\n";
    };
    struct Row {
        const char* what;
        std::function<void()> plant;
        const char* said;
        bool rootReadsIt = false; // the superuser reads the file all the same: the row does not apply
    } rows[] = {
        {"a file without read permission",
         [&] {
             Plant("; mine\n");
             std::filesystem::permissions(Host("Windows/Registry.txt"), std::filesystem::perms::none);
         },
         "cannot be read", true},
        {"a folder", [&] { std::filesystem::create_directories(Host("Windows/Registry.txt/inside")); },
         "cannot be read"},
        {"a named pipe",
         [&] {
             std::filesystem::create_directories(Host("Windows"));
             ASSERT_EQ(::mkfifo(Host("Windows/Registry.txt").c_str(), 0600), 0);
         },
         "cannot be read"},
        {"a link that leads back to itself",
         [&] {
             std::filesystem::create_directories(Host("Windows"));
             std::filesystem::create_symlink("Registry.txt", Host("Windows/Registry.txt"));
         },
         "cannot be read (Too many levels of symbolic links)"},
        {"a link to a file that does not exist",
         [&] {
             std::filesystem::create_directories(Host("Windows"));
             std::filesystem::create_symlink("gone/Registry.txt", Host("Windows/Registry.txt"));
         },
         "it is a link to a file that does not exist"},
        {"UTF-16 with an odd number of bytes",
         [&] { Plant(std::string("\xFF\xFE;\0 \0m\0i\0n\0e\0\n", 15)); },
         "is UTF-16 with an odd number of bytes"},
        // A lone surrogate would not come back as it was.
        {"UTF-16 with half a surrogate pair",
         [&] { Plant(std::string("\xFE\xFF\0;\xD8\x3D\0\n", 8)); }, "holds UTF-16 units that are no text"},
        {"a key one level deeper than the device allows", [&] { Plant("; kept\n" + deepKey(513)); },
         "nests keys deeper than 512 levels"},
        // Deep enough to have crashed a recursive writer or destructor.
        {"a key 200,000 levels deep", [&] { Plant(deepKey(200000)); }, "nests keys deeper than 512 levels"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.rootReadsIt && ::geteuid() == 0)
            continue;
        std::filesystem::remove_all(Host("Windows"));
        row.plant();
        const std::string before = Entry();
        StartAfresh();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(HasKey(HKEY_CLASSES_ROOT, L"mailto\\Shell\\Open\\Command")) << "the defaults are in memory";
        EXPECT_EQ(SetNumber(L"Software\\Scrivelark", L"N", 5), ERROR_SUCCESS);
        EXPECT_TRUE(HasKey(HKEY_LOCAL_MACHINE, L"Software\\Scrivelark"));
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
        EXPECT_EQ(said.find(row.said), said.rfind(row.said)) << "said more than once: " << said;
        EXPECT_EQ(Entry(), before);
        auto entries = std::filesystem::directory_iterator(Host("Windows"));
        EXPECT_EQ(std::distance(entries, std::filesystem::directory_iterator()), 1) << "nothing left beside it";
    }
}

// A key the file could not hold is not made, so that the next start does not refuse the file.
TEST_F(RegistryFile, AKeyDeeperThanTheFileMayHoldIsRefused)
{
    std::wstring path = L"Deep";
    for (size_t i = 1; i < platform::kDeepestRegistryKey; ++i)
        path += L"\\k";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    HKEY deeper = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, L"one\\more", 0, nullptr, 0, 0, nullptr, &deeper, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
    StartAfresh();
    EXPECT_TRUE(HasKey(HKEY_CURRENT_USER, path.c_str())) << "the file with the deepest key is read back";
}

} // namespace

namespace {

// A text in the file's forms: as UTF-8 bytes, and as the UTF-16 units of the same characters.
struct Text {
    std::string utf8;
    std::u16string utf16;
};

std::string Utf16Of(const std::u16string& text, bool little)
{
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t unit : text) {
        char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        out += little ? low : high;
        out += little ? high : low;
    }
    return out;
}

DWORD ReadRadioMode()
{
    HKEY key = nullptr;
    DWORD mode = 99, size = sizeof mode;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Comm\\Bluetooth", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryValueExW(key, L"RadioMode", nullptr, nullptr, reinterpret_cast<BYTE*>(&mode), &size);
        RegCloseKey(key);
    }
    return mode;
}

TEST_F(RegistryFile, AFileInEveryFormAnEditorSavesIsReadAndWrittenBackInItsForm)
{
    // The first line is a key: a byte-order mark read as part of it loses the key. The comment
    // holds a letter of two UTF-8 bytes and one outside the 16-bit range, whose pair of units must
    // come back as a pair.
    const Text text{"[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\r\n"
                    "\"RadioMode\"=dword:00000001\r\n"
                    "; Caf\xC3\xA9 \xF0\x9F\x98\x80\r\n",
                    u"[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\r\n"
                    u"\"RadioMode\"=dword:00000001\r\n"
                    u"; Caf\u00e9 \U0001F600\r\n"};
    const std::string added = "\r\n[HKEY_LOCAL_MACHINE\\Comm\\Other]\r\n\"N\"=dword:00000001\r\n";
    const Text changed{Replaced(text.utf8, "dword:00000001", "dword:00000000") + added,
                       u"[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\r\n"
                       u"\"RadioMode\"=dword:00000000\r\n"
                       u"; Caf\u00e9 \U0001F600\r\n"
                       u"\r\n"
                       u"[HKEY_LOCAL_MACHINE\\Comm\\Other]\r\n"
                       u"\"N\"=dword:00000001\r\n"};
    struct Row {
        const char* what;
        std::string (*form)(const Text&);
    } rows[] = {
        {"UTF-8", [](const Text& t) { return t.utf8; }},
        {"UTF-8 with a byte-order mark", [](const Text& t) { return "\xEF\xBB\xBF" + t.utf8; }},
        {"UTF-16, little-endian", [](const Text& t) { return Utf16Of(t.utf16, true); }},
        {"UTF-16, big-endian", [](const Text& t) { return Utf16Of(t.utf16, false); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Plant(row.form(text));
        StartAfresh();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadRadioMode(), 1u);
        EXPECT_EQ(BthSetMode(0), ERROR_SUCCESS);
        EXPECT_EQ(SetNumber(L"Comm\\Other", L"N", 1), ERROR_SUCCESS);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "every line is read";
        EXPECT_EQ(File(), row.form(changed));
        StartAfresh();
        EXPECT_EQ(ReadRadioMode(), 0u) << "the file written back reads again";
    }
}

TEST_F(RegistryFile, LinesThatCannotBeReadAreSaidOnceWithTheFirstOfThem)
{
    Plant("[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\n"
          "\"RadioMode\"=dword:00000001\n"
          "RadioMode=0\n"
          "\"Name\"=sz:\"\\q\"\n");
    testing::internal::CaptureStderr();
    StartAfresh();
    EXPECT_EQ(ReadRadioMode(), 1u);
    EXPECT_EQ(BthSetMode(0), ERROR_SUCCESS);
    EXPECT_EQ(ReadRadioMode(), 0u);
    std::string said = testing::internal::GetCapturedStderr();
    const std::string expected = "has 2 lines that cannot be read, the first at line 3";
    EXPECT_NE(said.find(expected), std::string::npos) << said;
    EXPECT_EQ(said.find(expected), said.rfind(expected)) << "said more than once: " << said;

    // The user's next edit with a line the reader cannot take is said again.
    testing::internal::CaptureStderr();
    WriteHostFile("Windows/Registry.txt", "oops\n" + File());
    EXPECT_EQ(ReadRadioMode(), 0u);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("has 3 lines that cannot be read, the first at line 1"), std::string::npos) << said;
}

} // namespace
