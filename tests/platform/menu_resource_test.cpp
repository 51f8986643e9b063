// Menus, icons and cursors loaded from the module's compiled resources.
#include <gtest/gtest.h>

#include "platform/handles/handle_table.h"
#include "platform/mfc.h"

// Installs the embedded resource block before each test and resets it afterwards, so that menus,
// icons and cursors load by number or name through the Win32 and MFC calls. The menu test compares
// each level as a flat list of ids. The icon test draws into a memory bitmap and reads pixels
// back, and both it and the cursor test load twice to compare handles.
SCRIVELARK_EMBEDDED_RESOURCES(menu_test_resources);

namespace {

class MenuResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ResourceBlock block = menu_test_resources();
        ASSERT_TRUE(platform::InstallResources(block.data, block.size));
    }
    void TearDown() override { platform::ResetResources(); }
};

std::vector<UINT> Ids(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        ids.push_back(GetMenuItemID(menu, i));
    return ids;
}

TEST_F(MenuResources, TheFrameMenuLoadsWithTheCommandsTheCommandBarCarries)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(128));
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    // GetMenuItemID gives -1 for an item that opens a popup, so this marks index 4, the position
    // GetSubMenu descends into below; a separator shows as 0.
    const UINT none = static_cast<UINT>(-1);
    EXPECT_EQ(Ids(file->m_hMenu), (std::vector<UINT>{32806, 4001, 4002, 32772, none, 0, 4003, 4004, 4005}));
    EXPECT_EQ(Ids(GetSubMenu(file->m_hMenu, 4)), (std::vector<UINT>{911, 912, 913, 914}));

    HMENU pen = LoadMenuW(nullptr, L"penmenu"); // names are found without regard to case
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(Ids(GetSubMenu(pen, 0)), (std::vector<UINT>{800, 0, 803}));
    // CheckMenuItem returns the state before the call, so this shows that the resource itself had
    // 800 checked.
    EXPECT_EQ(CheckMenuItem(pen, 800, MF_BYCOMMAND), static_cast<DWORD>(MF_CHECKED));
    DestroyMenu(pen);
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(129)), nullptr);
}

TEST_F(MenuResources, AnIconLoadsAtTheSizeNearestTheSystemsAndIsShared)
{
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(300));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(300)), icon);
    EXPECT_TRUE(DestroyIcon(icon)) << "destroying a shared icon is allowed and keeps it";
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(300)), icon);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(301)), nullptr);

    HDC screenDc = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screenDc);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, 40, 40);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Zero width and height without DI_DEFAULTSIZE mean the picture's own size, which is why pixel
    // 33 stays white.
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 16, 16), RGB(0, 0, 255)) << "the 32-pixel picture, nearer the system's size";
    EXPECT_EQ(GetPixel(dc, 31, 20), RGB(255, 255, 255)) << "its border lets the background show";
    EXPECT_EQ(GetPixel(dc, 33, 20), RGB(255, 255, 255)) << "nothing beyond 32 pixels";
    // The bitmap has to leave the DC before it is deleted, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screenDc);
}

TEST_F(MenuResources, ACursorResourceLoadsAndCanBeMadeCurrent)
{
    HCURSOR cursor = LoadCursorW(nullptr, L"POINTER");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, L"Pointer"), cursor);
    HCURSOR previous = SetCursor(cursor);
    EXPECT_EQ(GetCursor(), cursor);
    // Puts back what SetCursor displaced, so the current cursor doesn't carry over into later
    // tests.
    SetCursor(previous);
    EXPECT_EQ(LoadCursorW(nullptr, L"NOSUCH"), nullptr);
}

} // namespace
