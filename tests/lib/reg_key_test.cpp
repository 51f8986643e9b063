/*
 * Checks the registry wrapper on opening, creating, enumerating and reading string values. A
 * RegKey is built from a root and a path, and needs Open or Create before it can deliver anything.
 * Where the wrapper has no way to write a value, the tests store it through the raw registry
 * functions and read it back through the wrapper.
 */
#include <string>

#include "lib/reg_key.h"
#include "tests/platform/file_test_root.h"

namespace {

using RegKeyTest = FileTestRoot;

TEST_F(RegKeyTest, MissingKeyDoesNotOpen)
{
    RegKey key(HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\Nowhere");
    EXPECT_FALSE(key.Open());
    // The two calls fail differently: EnumSubKey empties its output, while QueryString leaves it
    // as it was.
    std::wstring name = L"x", text = L"kept";
    EXPECT_FALSE(key.EnumSubKey(0, name));
    EXPECT_EQ(name, L"");
    EXPECT_FALSE(key.QueryString(nullptr, text));
    EXPECT_EQ(text, L"kept");
}

TEST_F(RegKeyTest, EnumeratesTheDeviceTransports)
{
    // The wrapper accepts a path with a backslash at either end; a later test opens one with none.
    RegKey key(HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\Microsoft\\Inbox\\Svc\\");
    ASSERT_TRUE(key.Open());
    std::wstring names;
    std::wstring name;
    int index = 0;
    // Indexes run from 0 without gaps, so the first false marks the end and leaves the index equal
    // to the number of subkeys.
    while (key.EnumSubKey(index, name)) {
        names += name + L";";
        ++index;
    }
    EXPECT_EQ(index, 3);
    EXPECT_EQ(name, L""); // the failing call leaves the name empty
    EXPECT_EQ(names, L"ActiveSync;MMS;SMS;");
    EXPECT_TRUE(key.Open()); // opening twice closes the first handle
}

TEST_F(RegKeyTest, ReadsTheMailtoCommand)
{
    RegKey key(HKEY_CLASSES_ROOT, L"\\mailto\\Shell\\Open\\Command");
    ASSERT_TRUE(key.Open());
    std::wstring command;
    ASSERT_TRUE(key.QueryString(nullptr, command));
    EXPECT_EQ(command, L"\"xdg-email.exe\" %1");
    std::wstring same;
    // A null name and an empty name both mean the key's default value.
    ASSERT_TRUE(key.QueryString(L"", same));
    EXPECT_EQ(same, command);
    std::wstring kept = L"kept";
    EXPECT_FALSE(key.QueryString(L"NoSuchValue", kept));
    EXPECT_EQ(kept, L"kept");
}

// A long default value needs a second try with the size the registry reports.
TEST_F(RegKeyTest, LongValueIsReadOnTheSecondTry)
{
    RegKey writer(HKEY_CURRENT_USER, L"\\Software\\Scrivelark\\Long");
    ASSERT_TRUE(writer.Create());
    std::wstring value(300, L'v');
    HKEY raw = nullptr;
    // The raw call takes the path without the leading backslash and must reach the same key that
    // the wrapper created.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Scrivelark\\Long", 0, KEY_ALL_ACCESS, &raw), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(raw, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);

    // What the wrapper meets: a first try of 128 characters answered with the bytes needed.
    BYTE small[128 * sizeof(wchar_t)];
    // The size goes in as the buffer's capacity in bytes and comes back as the bytes needed: 300
    // characters and the terminator make 301.
    DWORD size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(raw, nullptr, nullptr, nullptr, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 301 * sizeof(wchar_t));
    RegCloseKey(raw);

    RegKey reader(HKEY_CURRENT_USER, L"\\Software\\Scrivelark\\Long");
    ASSERT_TRUE(reader.Open());
    std::wstring text;
    ASSERT_TRUE(reader.QueryString(nullptr, text));
    EXPECT_EQ(text, value);
}

TEST_F(RegKeyTest, ValueWithoutTerminatorEndsAtItsData)
{
    RegKey key(HKEY_CURRENT_USER, L"Software\\Raw");
    ASSERT_TRUE(key.Create());
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Raw", 0, 0, &raw), ERROR_SUCCESS);
    std::wstring value(200, L'w'); // no terminator stored, longer than the first try
    // The byte count leaves out the terminator, so a reader must end the text by the reported size
    // and not by looking for a NUL.
    ASSERT_EQ(RegSetValueExW(raw, L"Data", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.data()),
                             static_cast<DWORD>(value.size() * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(raw);
    std::wstring text;
    // Create alone leaves the key ready for reading, as no Open comes before this call.
    ASSERT_TRUE(key.QueryString(L"Data", text));
    EXPECT_EQ(text, value);
}

} // namespace
