// Finding resources in the module's compiled block, and refusing blocks that do not read whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/handles/handle_table.h"
#include "platform/win32.h"

// Looks resources up by type, name and language in the compiled test block, then follows the
// handles through loading, locking and sizing to compare the actual bytes. The fixture installs
// the block directly, without a program module, so a reset leaves no resources at all. The last
// test depends on that when it checks that old handles stop working.
SCRIVELARK_EMBEDDED_RESOURCES(resource_test_resources);

namespace {

class ResourceReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ResourceBlock block = resource_test_resources();
        ASSERT_TRUE(platform::InstallResources(block.data, block.size));
    }
    void TearDown() override { platform::ResetResources(); }

    // Goes from a found resource to its bytes. The string is built with the resource's size, so
    // zero bytes inside or at the end are kept and compared; a resource that cannot be locked
    // gives an empty string.
    static std::string Data(HRSRC resource)
    {
        HGLOBAL loaded = LoadResource(nullptr, resource);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        return bytes ? std::string(bytes, SizeofResource(nullptr, resource)) : std::string();
    }
};

TEST_F(ResourceReader, FindsByNumberNameAndNumberText)
{
    // Expected data is given with explicit lengths, since a plain literal would stop at its first
    // zero byte: "hi" with its terminator is 3 bytes.
    struct Case {
        const char* why;
        LPCWSTR name;
        LPCWSTR type;
        std::string data; // empty: not found
    } cases[] = {
        {"a number", MAKEINTRESOURCE(7), RT_RCDATA, std::string("\x01\x00\x02\x00\x03\x00", 6)},
        {"a name", L"HELLO", RT_RCDATA, std::string("hi\0", 3)},
        {"names are compared without regard to case", L"hello", RT_RCDATA, std::string("hi\0", 3)},
        {"\"#7\" names the number 7", L"#7", RT_RCDATA, std::string("\x01\x00\x02\x00\x03\x00", 6)},
        {"a named type", MAKEINTRESOURCE(9), L"shape", std::string("round\0", 6)},
        {"the right name in the wrong type", L"HELLO", RT_BITMAP, ""},
        {"a number that is not there", MAKEINTRESOURCE(8), RT_RCDATA, ""},
        {"\"#\" alone is no number", L"#", RT_RCDATA, ""},
    };
    for (const Case& c : cases) {
        HRSRC found = FindResourceW(nullptr, c.name, c.type);
        if (c.data.empty()) {
            EXPECT_EQ(found, nullptr) << c.why;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.why;
        EXPECT_EQ(Data(found), c.data) << c.why;
    }
}

TEST_F(ResourceReader, MissingPartsAreToldApart)
{
    // The search narrows from type to name to language, and the error tells which step failed.
    // Here the type itself is absent.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCE(1), MAKEINTRESOURCE(99)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
    EXPECT_EQ(FindResourceW(nullptr, L"NOTHING", RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    // FindResourceExW takes the type before the name, the reverse of FindResourceW. HELLO exists,
    // but not in German, and a language asked for explicitly is not replaced by another.
    EXPECT_EQ(FindResourceExW(nullptr, RT_RCDATA, L"HELLO", MAKELANGID(0x07, 0x01)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
}

TEST_F(ResourceReader, LanguagesPreferNeutralThenUsEnglish)
{
    // WITHLANG is held in US English, German and neutral; HELLO in US English only.
    EXPECT_EQ(Data(FindResourceW(nullptr, L"WITHLANG", RT_RCDATA)), std::string("neutral\0", 8));
    // An exact language wins over the neutral entry that the plain search picks.
    EXPECT_EQ(Data(FindResourceExW(nullptr, RT_RCDATA, L"WITHLANG", MAKELANGID(0x07, 0x01))), std::string("de\0", 3));
    EXPECT_EQ(Data(FindResourceExW(nullptr, RT_RCDATA, L"WITHLANG", MAKELANGID(0x09, 0x01))), std::string("us\0", 3));
    EXPECT_EQ(Data(FindResourceExW(nullptr, RT_RCDATA, L"WITHLANG", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL))),
              std::string("neutral\0", 8));
}

TEST_F(ResourceReader, HandlesAreMadeOnceAndWithdrawnWithTheirBlock)
{
    HRSRC first = FindResourceW(nullptr, L"HELLO", RT_RCDATA);
    // The other spelling reaches the same resource, so it must give the same handle and not a
    // second one.
    EXPECT_EQ(FindResourceW(nullptr, L"hello", RT_RCDATA), first);
    HGLOBAL loaded = LoadResource(nullptr, first);
    EXPECT_EQ(LoadResource(nullptr, first), loaded);
    ASSERT_NE(LockResource(loaded), nullptr);
    // Counted after the repeated find and load. The two handles in use, one from finding and one
    // from loading, are the 2 that must vanish with the block.
    int live = platform::CountHandles(platform::HandleKind::Resource);

    platform::ResetResources();
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::Resource), live - 2);
    // Handles kept past the reset fail quietly, with null or a size of 0, instead of reaching the
    // withdrawn data.
    EXPECT_EQ(LockResource(loaded), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, first), 0u);
    EXPECT_EQ(LoadResource(nullptr, first), nullptr);
    // The program's own resources are back: this program installed none.
    EXPECT_EQ(FindResourceW(nullptr, L"HELLO", RT_RCDATA), nullptr);
}

} // namespace
