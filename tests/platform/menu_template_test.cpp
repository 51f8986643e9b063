// Menu templates from memory: the compiler's MENU and MENUEX layouts, and templates that are cut
// short or run past their block, which must be refused without reading beyond them.
#include <gtest/gtest.h>

#include "platform/handles/handle_table.h"
#include "platform/win32.h"
#include "tests/platform/menu_test_support.h"

namespace {

using menu_test::MenuExHeader;
using menu_test::MenuHeader;
using menu_test::TemplateBytes;

// The frame's hidden menu: a File popup with New, Open, Camera, Save, a Send popup, Settings,
// About and Exit.
TemplateBytes FrameMenu()
{
    TemplateBytes t = MenuHeader();
    t.Popup(MF_END, L"File");
    t.Item(0, 32806, L"New").Item(0, 4001, L"Open").Item(0, 4002, L"Camera").Item(0, 32772, L"Save");
    t.Popup(0, L"Send");
    t.Item(0, 911, L"FaceBook").Item(0, 912, L"Email").Item(0, 913, L"MMS").Item(MF_END, 914, L"Bluetooth");
    t.Item(0, 0, L""); // the compiler's separator
    t.Item(0, 4003, L"Settings").Item(0, 4004, L"About").Item(MF_END, 4005, L"Exit");
    return t;
}

std::vector<UINT> Ids(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

HMENU Load(const TemplateBytes& t) { return LoadMenuIndirectBytes(t.bytes.data(), t.bytes.size()); }

TEST(MenuTemplate, TheFrameMenuReadsWithItsPopupsCommandsAndSeparator)
{
    TemplateBytes t = FrameMenu();
    HMENU menu = Load(t);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_NE(file, nullptr);
    const UINT none = static_cast<UINT>(-1);
    EXPECT_EQ(Ids(file), (std::vector<UINT>{32806, 4001, 4002, 32772, none, 0, 4003, 4004, 4005}));
    EXPECT_EQ(Ids(GetSubMenu(file, 4)), (std::vector<UINT>{911, 912, 913, 914}));
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(file, 5, TRUE, &info));
    EXPECT_EQ(info.fType & MFT_SEPARATOR, static_cast<UINT>(MFT_SEPARATOR));
    wchar_t text[32];
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 32;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 914, FALSE, &info));
    EXPECT_STREQ(text, L"Bluetooth");
    // The unbounded form reads the same template.
    HMENU again = LoadMenuIndirectW(t.bytes.data());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Ids(GetSubMenu(again, 0)), Ids(file));
    DestroyMenu(again);
    DestroyMenu(menu);
}

TEST(MenuTemplate, AnExtendedTemplateKeepsTypesStatesAndPopupIds)
{
    // Annotated bytes of a small MENUEX: a popup "Pen" (id 50, last at the top level) holding
    // "Fine" 800 (checked), a separator and "Eraser" 803 (grayed, last).
    TemplateBytes t = MenuExHeader();
    t.ItemEx(MFT_STRING, 0, 50, 0x80 | 0x01, L"Pen");
    t.ItemEx(MFT_STRING, MFS_CHECKED, 800, 0, L"Fine");
    t.ItemEx(MFT_SEPARATOR, 0, 0, 0, L"");
    t.ItemEx(MFT_STRING, MFS_GRAYED, 803, 0x80, L"Eraser");
    HMENU menu = Load(t);
    ASSERT_NE(menu, nullptr);
    HMENU pen = GetSubMenu(menu, 0);
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(Ids(pen), (std::vector<UINT>{800, 0, 803}));
    EXPECT_EQ(CheckMenuItem(menu, 800, MF_BYCOMMAND), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(menu, 803, MF_BYCOMMAND), static_cast<DWORD>(MF_GRAYED | MF_DISABLED));
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &info));
    EXPECT_EQ(info.wID, 50u);
    EXPECT_EQ(info.hSubMenu, pen);
    DestroyMenu(menu);
}

TEST(MenuTemplate, AHeaderWithoutItemsIsAnEmptyMenu)
{
    HMENU menu = Load(MenuHeader());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    DestroyMenu(menu);
}

TEST(MenuTemplate, EveryCutOfAGoodTemplateIsRefusedAndLeavesNoMenuBehind)
{
    int before = platform::CountHandles(platform::HandleKind::Menu);
    for (const TemplateBytes& whole : {FrameMenu(), [] {
                                           TemplateBytes t = MenuExHeader();
                                           t.ItemEx(MFT_STRING, 0, 50, 0x81, L"Pen");
                                           t.ItemEx(MFT_STRING, 0, 800, 0x80, L"Fine");
                                           return t;
                                       }()}) {
        // Each cut is copied into a block of its own size, so a read past it shows under the
        // address sanitizer. A cut right after the header would be an empty menu.
        std::size_t header = whole.bytes[0] == 1 ? 8 : 4;
        for (std::size_t size = 1; size < whole.bytes.size(); ++size) {
            if (size == header)
                continue;
            std::vector<std::uint8_t> cut(whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_EQ(LoadMenuIndirectBytes(cut.data(), cut.size()), nullptr) << "cut at " << size;
        }
    }
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::Menu), before);
}

TEST(MenuTemplate, MalformedTemplatesAreRefused)
{
    auto deep = [](int levels) {
        TemplateBytes t = MenuHeader();
        for (int i = 0; i < levels; ++i)
            t.Popup(MF_END, L"P");
        t.Item(MF_END, 1, L"leaf");
        return t;
    };
    struct Case {
        const char* why;
        TemplateBytes bytes;
    } cases[] = {
        {"an unknown version", TemplateBytes().Word(2).Word(0).Item(MF_END, 1, L"x")},
        {"a header longer than the block", TemplateBytes().Word(0).Word(40).Item(MF_END, 1, L"x")},
        {"a level without its last item", MenuHeader().Item(0, 1, L"a").Item(0, 2, L"b")},
        {"a text without its terminator", MenuHeader().Word(MF_END).Word(1).Word('a').Word('b')},
        {"a popup with nothing under it", MenuHeader().Popup(MF_END, L"Empty")},
        {"popups nested deeper than any menu needs", deep(40)},
        {"an extended bitmap item", MenuExHeader().ItemEx(MFT_BITMAP, 0, 1, 0x80, L"")},
        {"a header only half there", TemplateBytes().Word(0)},
    };
    int before = platform::CountHandles(platform::HandleKind::Menu);
    for (const Case& c : cases)
        EXPECT_EQ(LoadMenuIndirectBytes(c.bytes.bytes.data(), c.bytes.bytes.size()), nullptr) << c.why;
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::Menu), before);
    EXPECT_EQ(LoadMenuIndirectBytes(nullptr, 10), nullptr);
    // Nesting as deep as real menus go still reads.
    HMENU fine = Load(deep(6));
    EXPECT_NE(fine, nullptr);
    DestroyMenu(fine);
}

} // namespace
