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
#include "tests/platform/file_test_root.h"

namespace {

class RegistryFile : public FileTestRoot {
protected:
    void Plant(const std::string& text)
    {
        std::filesystem::create_directories(Host("Windows"));
        WriteHostFile("Windows/Registry.txt", text);
    }
    std::string File() { return ReadHostFile("Windows/Registry.txt"); }
    // The registry as the device reads it when it starts: the layer reads a device root's registry
    // afresh after another device root was in use.
    void StartAfresh()
    {
        platform::SetDeviceRoot(Host("another-device"));
        HasKey(HKEY_CLASSES_ROOT, L"mailto");
        platform::SetDeviceRoot(m_root);
    }

    static LONG SetNumber(const wchar_t* keyPath, const wchar_t* name, DWORD number)
    {
        HKEY key = nullptr;
        LONG result =
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (result != ERROR_SUCCESS)
            return result;
        result = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
        RegCloseKey(key);
        return result;
    }
    static bool HasKey(HKEY root, const wchar_t* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
};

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
        std::filesystem::file_time_type before = std::filesystem::last_write_time(Host("Windows/Registry.txt"));
        std::string content =
            std::filesystem::is_regular_file(Host("Windows/Registry.txt")) ? File() : std::string();
        StartAfresh();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(HasKey(HKEY_CLASSES_ROOT, L"mailto\\Shell\\Open\\Command")) << "the defaults are in memory";
        EXPECT_EQ(SetNumber(L"Software\\Scrivelark", L"N", 5), ERROR_SUCCESS);
        EXPECT_TRUE(HasKey(HKEY_LOCAL_MACHINE, L"Software\\Scrivelark"));
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
        EXPECT_EQ(said.find(row.said), said.rfind(row.said)) << "said more than once: " << said;
        EXPECT_EQ(std::filesystem::last_write_time(Host("Windows/Registry.txt")), before);
        if (!content.empty()) {
            EXPECT_EQ(File(), content);
        }
        EXPECT_FALSE(std::filesystem::exists(Host("Windows/Registry.txt.new")));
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
