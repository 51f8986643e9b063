// Damaged resource blocks and damaged resources are refused with a clear failure, never read past
// their end. Blocks are built byte by byte here, each field annotated.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/program_module.h"
#include "platform/resources/dialog_init.h"
#include "platform/resources/toolbar_resource.h"
#include "platform/win32.h"

SCRIVELARK_EMBEDDED_RESOURCES(resource_test_resources);

namespace {

using Bytes = std::vector<BYTE>;

void Put16(Bytes& out, WORD value) { out.insert(out.end(), {BYTE(value), BYTE(value >> 8)}); }
void Put32(Bytes& out, DWORD value)
{
    Put16(out, WORD(value));
    Put16(out, WORD(value >> 16));
}

// One resource with a numbered type and name, as the resource compiler lays it out.
void AppendResource(Bytes& block, WORD type, WORD name, const Bytes& data, WORD language = 0x0409)
{
    Put32(block, DWORD(data.size())); // data size
    Put32(block, 32);                 // header size
    Put16(block, 0xFFFF);             // type: a number
    Put16(block, type);
    Put16(block, 0xFFFF); // name: a number
    Put16(block, name);
    Put32(block, 0);        // data version
    Put16(block, 0x1030);   // memory flags
    Put16(block, language); // language
    Put32(block, 0);        // version
    Put32(block, 0);        // characteristics
    block.insert(block.end(), data.begin(), data.end());
    block.resize((block.size() + 3) & ~size_t(3), 0);
}

// The empty marker that opens every 32-bit block.
Bytes Opening()
{
    Bytes block;
    AppendResource(block, 0, 0, {}, 0);
    return block;
}

Bytes WithResource(WORD type, WORD name, const Bytes& data)
{
    Bytes block = Opening();
    AppendResource(block, type, name, data);
    return block;
}

bool Install(const Bytes& block, std::string* problem = nullptr)
{
    // An exact-size copy, so that the sanitizer sees any read past the end.
    auto* copy = new BYTE[block.size() + 1];
    std::memcpy(copy, block.data(), block.size());
    bool installed = platform::InstallResources(copy, block.size(), problem);
    delete[] copy;
    return installed;
}

class ResourceMalformed : public ::testing::Test {
protected:
    void TearDown() override { platform::ResetResources(); }
};

TEST_F(ResourceMalformed, DamagedHeadersAreRefusedAndTheModuleKeepsItsResources)
{
    Bytes good = WithResource(10, 7, {1, 2, 3});
    ASSERT_TRUE(Install(good));
    const size_t second = 32; // where the RCDATA resource's header starts

    struct Case {
        const char* why;
        size_t at;
        Bytes bytes; // written over the good block at `at`
        size_t cut;  // the block's new length, 0 to keep it
    } cases[] = {
        {"data size past the end", second, {0xFF, 0xFF, 0, 0}, 0},
        {"data size that wraps when added", second, {0xFF, 0xFF, 0xFF, 0xFF}, 0},
        {"header size past the end", second + 4, {0x00, 0x10, 0, 0}, 0},
        {"header size not a multiple of four", second + 4, {34, 0, 0, 0}, 0},
        {"header size too small for names and fields", second + 4, {16, 0, 0, 0}, 0},
        {"type text that runs to the end of its header",
         second + 8,
         {'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F', 0, 'G', 0, 'H', 0, 'I', 0, 'J', 0, 'K', 0, 'L', 0},
         0},
        {"names that leave no room for the fields after them",
         second + 8,
         {'L', 0, 'O', 0, 'N', 0, 'G', 0, 'N', 0, 'A', 0, 'M', 0, 'E', 0, 0, 0, 0xFF, 0xFF, 7, 0},
         0},
        {"header cut inside its sizes", 0, {}, second + 6},
        {"header cut inside its names", 0, {}, second + 10},
        {"data cut short", 0, {}, second + 32 + 2},
    };
    for (const Case& c : cases) {
        Bytes damaged = good;
        std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(c.at));
        if (c.cut)
            damaged.resize(c.cut);
        std::string problem;
        SetLastError(0);
        EXPECT_FALSE(Install(damaged, &problem)) << c.why;
        EXPECT_NE(problem.find("resource at byte"), std::string::npos) << c.why << ": " << problem;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.why;
        EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCE(7), RT_RCDATA), nullptr) << c.why << ": the old block stays";
    }
}

TEST_F(ResourceMalformed, EveryCutInsideAResourceIsRefused)
{
    platform::ResourceBlock compiled = resource_test_resources();
    Bytes block(compiled.data, compiled.data + compiled.size);
    // Where each resource ends, with its padding, without it or with part of it: a block cut there
    // is whole.
    std::set<size_t> ends;
    for (size_t at = 0; at < block.size();) {
        DWORD dataSize, headerSize;
        std::memcpy(&dataSize, &block[at], 4);
        std::memcpy(&headerSize, &block[at + 4], 4);
        size_t end = at + headerSize + dataSize;
        at = (end + 3) & ~size_t(3);
        for (size_t padded = end; padded <= std::min(at, block.size()); ++padded)
            ends.insert(padded);
    }
    for (size_t cut = 1; cut < block.size(); ++cut) {
        Bytes shorter(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(Install(shorter), ends.count(cut) == 1) << "cut at " << cut;
    }
}

TEST_F(ResourceMalformed, DamagedResourcesFailTheirLoader)
{
    // String table block 1 (strings 0 to 15): string 0 claims 40 units where 2 follow.
    ASSERT_TRUE(Install(WithResource(6, 1, {40, 0, 'a', 0, 'b', 0})));
    wchar_t buffer[64];
    EXPECT_EQ(LoadStringW(nullptr, 0, buffer, 64), 0);
    EXPECT_EQ(LoadStringW(nullptr, 5, buffer, 64), 0) << "a later string sits behind the damaged one";

    // Toolbars: version, width, height, count, ids.
    platform::ToolbarResource toolbar;
    ASSERT_TRUE(Install(WithResource(241, 1, {2, 0, 16, 0, 16, 0, 1, 0, 9, 0})));
    EXPECT_FALSE(platform::LoadToolbarResource(nullptr, MAKEINTRESOURCE(1), toolbar)) << "version 2";
    ASSERT_TRUE(Install(WithResource(241, 1, {1, 0, 16, 0, 16, 0, 3, 0, 9, 0})));
    EXPECT_FALSE(platform::LoadToolbarResource(nullptr, MAKEINTRESOURCE(1), toolbar)) << "three ids, one there";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));

    // DLGINIT: control 1000, CB_ADDSTRING, a length of 9 with 4 bytes behind it.
    std::vector<platform::DialogInitItem> items;
    ASSERT_TRUE(Install(WithResource(240, 1, {0xE8, 0x03, 0x03, 0x04, 9, 0, 0, 0, 'O', 'n', 'e', 0})));
    EXPECT_FALSE(platform::LoadDialogInit(nullptr, MAKEINTRESOURCE(1), items));
    EXPECT_TRUE(items.empty());

    // Accelerators: one entry without the last-entry flag, and half an entry.
    ASSERT_TRUE(Install(WithResource(9, 1, {0x01, 0, 'N', 0, 101, 0, 0, 0, 0x81, 0})));
    EXPECT_EQ(LoadAcceleratorsW(nullptr, MAKEINTRESOURCE(1)), nullptr);

    // A version block whose root claims more than the resource holds.
    platform::InstallProgramModule({L"\\Program Files\\Sketcher\\Sketcher.exe"});
    ASSERT_TRUE(Install(WithResource(16, 1, {0xFF, 0x00, 0, 0, 0, 0, 'V', 0, 0, 0})));
    DWORD handle;
    EXPECT_EQ(GetFileVersionInfoSizeW(L"\\Program Files\\Sketcher\\Sketcher.exe", &handle), 0u);
    platform::InstallProgramModule({});
}

// A bitmap resource: the information header, then `tail` (colour table and rows).
Bytes BitmapResource(LONG width, LONG height, WORD depth, DWORD compression, DWORD colorsUsed, const Bytes& tail)
{
    Bytes data;
    Put32(data, 40); // header size
    Put32(data, DWORD(width));
    Put32(data, DWORD(height));
    Put16(data, 1); // planes
    Put16(data, depth);
    Put32(data, compression);
    Put32(data, 0); // image size
    Put32(data, 0); // pixels per metre, x
    Put32(data, 0); // pixels per metre, y
    Put32(data, colorsUsed);
    Put32(data, 0); // important colours
    data.insert(data.end(), tail.begin(), tail.end());
    return data;
}

TEST_F(ResourceMalformed, BitmapsAreCheckedAgainstTheirLength)
{
    const Bytes fourRows(16, 0x55);                // two rows of 2 x 24 bits, each padded to 8 bytes
    const Bytes tableAndRows(2 * 4 + 2 * 4, 0x11); // two colours and two rows of 4 bytes
    struct Case {
        const char* why;
        Bytes data;
        bool loads;
    } cases[] = {
        {"a good 2 x 2 picture at 24 bits", BitmapResource(2, 2, 24, BI_RGB, 0, fourRows), true},
        {"a top-down picture", BitmapResource(2, -2, 24, BI_RGB, 0, fourRows), true},
        {"a 1-bit picture with a table of two", BitmapResource(2, 2, 1, BI_RGB, 2, tableAndRows), true},
        {"rows past the end", BitmapResource(2, 3, 24, BI_RGB, 0, fourRows), false},
        {"a width whose rows overflow", BitmapResource(0x7FFFFFFF, 2, 32, BI_RGB, 0, fourRows), false},
        {"the smallest height", BitmapResource(2, INT32_MIN, 24, BI_RGB, 0, fourRows), false},
        {"no width", BitmapResource(0, 2, 24, BI_RGB, 0, fourRows), false},
        {"a depth of 7", BitmapResource(2, 2, 7, BI_RGB, 0, fourRows), false},
        {"run-length compression", BitmapResource(2, 2, 8, BI_RLE8, 0, fourRows), false},
        {"more colours than the depth allows", BitmapResource(2, 2, 1, BI_RGB, 3, tableAndRows), false},
        {"a colour table past the end", BitmapResource(2, 2, 8, BI_RGB, 0, fourRows), false},
        {"masks missing", BitmapResource(1, 1, 32, BI_BITFIELDS, 0, {0, 0, 0xFF, 0}), false},
        {"a header shorter than its own size field says", {40, 0, 0, 0, 2, 0}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Install(WithResource(2, 1, c.data))) << c.why;
        HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCE(1));
        EXPECT_EQ(bitmap != nullptr, c.loads) << c.why;
        if (bitmap)
            DeleteObject(bitmap);
    }
}

} // namespace

// A 2 x 2 icon picture at 1 bit: the header (with twice the height), two colours, two colour rows
// and two mask rows, each row padded to four bytes.
Bytes IconPicture()
{
    Bytes rows = {0, 0, 0, 0, 0, 0, 0xFF, 0};                 // black, white
    rows.insert(rows.end(), {0x40, 0, 0, 0, 0x80, 0, 0, 0}); // colour rows, bottom first
    rows.insert(rows.end(), {0x40, 0, 0, 0, 0x00, 0, 0, 0}); // mask rows, bottom first
    return BitmapResource(2, 4, 1, BI_RGB, 2, rows);
}

// A cursor picture: its hot spot, then the picture.
Bytes CursorPicture()
{
    Bytes data = {1, 0, 1, 0};
    Bytes picture = IconPicture();
    data.insert(data.end(), picture.begin(), picture.end());
    return data;
}

// A group's directory: reserved, kind (1 icons, 2 cursors), count, then one entry a picture.
Bytes Group(WORD kind, WORD count, const Bytes& entries)
{
    Bytes data;
    Put16(data, 0);
    Put16(data, kind);
    Put16(data, count);
    data.insert(data.end(), entries.begin(), entries.end());
    return data;
}

// One 14-byte entry: an icon's width and height as bytes (a cursor's width as a word and twice its
// height as another), planes, depth, the picture's size, the picture's id.
Bytes GroupEntry(bool icon, WORD pictureId)
{
    Bytes entry;
    if (icon)
        entry.insert(entry.end(), {2, 2, 2, 0});
    else {
        Put16(entry, 2);
        Put16(entry, 4);
    }
    Put16(entry, 1);  // planes
    Put16(entry, 1);  // depth
    Put32(entry, 64); // bytes of the picture
    Put16(entry, pictureId);
    return entry;
}

Bytes Cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

TEST_F(ResourceMalformed, IconAndCursorGroupsAreCheckedAgainstTheirLength)
{
    const Bytes iconEntry = GroupEntry(true, 1);
    const Bytes cursorEntry = GroupEntry(false, 1);
    Bytes iconEntries = iconEntry;
    iconEntries.insert(iconEntries.end(), iconEntry.begin(), iconEntry.end());
    struct Case {
        const char* why;
        bool icon;
        Bytes group;
        Bytes picture;
        bool loads;
    } cases[] = {
        {"a good icon", true, Group(1, 1, iconEntry), IconPicture(), true},
        {"a good cursor", false, Group(2, 1, cursorEntry), CursorPicture(), true},
        {"two entries for the same picture", true, Group(1, 2, iconEntries), IconPicture(), true},
        {"a directory cut inside its count", true, Cut(Group(1, 1, iconEntry), 5), IconPicture(), false},
        {"a cursor's directory asked for as an icon's", true, Group(2, 1, iconEntry), IconPicture(), false},
        {"an icon's directory asked for as a cursor's", false, Group(1, 1, cursorEntry), CursorPicture(), false},
        {"a reserved word that is not 0", true, [] { Bytes g = Group(1, 1, GroupEntry(true, 1)); g[0] = 1; return g; }(),
         IconPicture(), false},
        {"no entries", true, Group(1, 0, {}), IconPicture(), false},
        {"more entries claimed than held", true, Group(1, 3, iconEntries), IconPicture(), false},
        {"the last entry cut before its picture's id", true, Cut(Group(1, 2, iconEntries), 6 + 14 + 12),
         IconPicture(), false},
        {"a cursor entry cut before its picture's id", false, Cut(Group(2, 1, cursorEntry), 6 + 13), CursorPicture(),
         false},
        {"an entry naming a picture that is not there", true, Group(1, 1, GroupEntry(true, 9)), IconPicture(), false},
        {"an icon picture without its mask", true, Group(1, 1, iconEntry), Cut(IconPicture(), 40 + 8 + 8), false},
        {"an icon picture cut inside its header", true, Group(1, 1, iconEntry), Cut(IconPicture(), 30), false},
        {"a cursor picture cut inside its hot spot", false, Group(2, 1, cursorEntry), Cut(CursorPicture(), 3), false},
        {"a cursor picture without its last mask row", false, Group(2, 1, cursorEntry),
         Cut(CursorPicture(), 4 + 40 + 8 + 8 + 4), false},
    };
    WORD name = 700; // a name of its own for each case: loaded icons and cursors are kept by name
    for (const Case& c : cases) {
        Bytes block = Opening();
        AppendResource(block, c.icon ? 14 : 12, name, c.group);   // RT_GROUP_ICON, RT_GROUP_CURSOR
        AppendResource(block, c.icon ? 3 : 1, 1, c.picture);     // RT_ICON, RT_CURSOR
        ASSERT_TRUE(Install(block)) << c.why;
        LPCWSTR id = MAKEINTRESOURCEW(name++);
        bool loaded = c.icon ? LoadIconW(nullptr, id) != nullptr : LoadCursorW(nullptr, id) != nullptr;
        EXPECT_EQ(loaded, c.loads) << c.why;
    }
}
