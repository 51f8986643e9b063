// Menus as data: items found by position and by command, their states, submenus and handles.
#include <gtest/gtest.h>

#include "platform/handles/handle_table.h"
#include "platform/mfc.h"

namespace {

using platform::CountHandles;
using platform::HandleKind;

// File: New 10, Open 11, separator, Send > (Mail 20, Beam 21), Exit 12.
struct SampleMenu {
    // The submenu is built first because the Send item is appended with its handle. The items of
    // file then sit at positions 0 New, 1 Open, 2 separator, 3 Send and 4 Exit, and the tests
    // below rely on those numbers.
    SampleMenu()
    {
        send = CreatePopupMenu();
        AppendMenuW(send, MF_STRING, 20, L"Mail");
        AppendMenuW(send, MF_STRING | MF_GRAYED, 21, L"Beam");
        file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 10, L"New");
        AppendMenuW(file, MF_STRING, 11, L"Open");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(send), L"Send");
        AppendMenuW(file, MF_STRING, 12, L"Exit");
    }
    // Only file is destroyed here: while send hangs under it, it goes with its parent. A test that
    // takes send out must put it back or destroy it, or the handle stays behind.
    ~SampleMenu() { DestroyMenu(file); }
    HMENU file = nullptr;
    HMENU send = nullptr;
};

std::wstring ItemText(HMENU menu, UINT item, BOOL byPosition)
{
    wchar_t text[64] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    // The capacity is counted in characters, not bytes, and matches the array above.
    info.cch = 64;
    if (!GetMenuItemInfoW(menu, item, byPosition, &info))
        return L"<none>";
    return text;
}

TEST(MenuItems, PositionsCommandsAndSubmenusAreFoundAsThePlatformFindsThem)
{
    SampleMenu m;
    EXPECT_EQ(GetMenuItemCount(m.file), 5);
    EXPECT_EQ(GetMenuItemID(m.file, 0), 10u);
    EXPECT_EQ(GetMenuItemID(m.file, 2), 0u) << "a separator's id";
    EXPECT_EQ(GetMenuItemID(m.file, 3), static_cast<UINT>(-1)) << "a popup item has no command";
    // Position 5 is one past the end and answers the same -1 as the popup item, so the id alone
    // can't tell the two apart.
    EXPECT_EQ(GetMenuItemID(m.file, 5), static_cast<UINT>(-1));
    EXPECT_EQ(GetSubMenu(m.file, 3), m.send);
    EXPECT_EQ(GetSubMenu(m.file, 0), nullptr);
    // By command the search goes into the submenus.
    EXPECT_EQ(ItemText(m.file, 21, FALSE), L"Beam");
    EXPECT_EQ(ItemText(m.file, 4, TRUE), L"Exit");
    EXPECT_EQ(ItemText(m.file, 99, FALSE), L"<none>");
}

TEST(MenuItems, EnableAndCheckAnswerThePreviousStateOrMinusOne)
{
    SampleMenu m;
    struct Case {
        UINT item;
        UINT flags;
        DWORD enableAnswer; // what EnableMenuItem(..., flags | MF_GRAYED) answers
    } cases[] = {
        {10, MF_BYCOMMAND, MF_ENABLED},
        {21, MF_BYCOMMAND, MF_GRAYED}, // inside the submenu, grayed from the start
        {1, MF_BYPOSITION, MF_ENABLED},
        {77, MF_BYCOMMAND, static_cast<DWORD>(-1)},
        {9, MF_BYPOSITION, static_cast<DWORD>(-1)},
    };
    // Each found item is grayed and then enabled. The second call must answer MF_GRAYED whatever
    // the item's first state was, which proves that the first call changed it. Items that don't
    // exist have no state to restore and skip that step.
    for (const Case& c : cases) {
        EXPECT_EQ(EnableMenuItem(m.file, c.item, c.flags | MF_GRAYED), c.enableAnswer) << c.item;
        if (c.enableAnswer != static_cast<DWORD>(-1)) {
            EXPECT_EQ(EnableMenuItem(m.file, c.item, c.flags | MF_ENABLED), static_cast<DWORD>(MF_GRAYED)) << c.item;
        }
    }
    // Checking answers the old state too, so the second call sees what the first one set.
    EXPECT_EQ(CheckMenuItem(m.file, 11, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m.file, 11, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(m.file, 78, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
}

TEST(MenuItems, InsertByPositionAndByCommandPlacesTheItemWhereTheCallSays)
{
    SampleMenu m;
    ASSERT_TRUE(InsertMenuW(m.file, 0, MF_BYPOSITION | MF_STRING, 1, L"First"));
    ASSERT_TRUE(InsertMenuW(m.file, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, 2, L"Last"));
    // Command 21 lives in the submenu, so the new item lands in send although the call names file.
    ASSERT_TRUE(InsertMenuW(m.file, 21, MF_BYCOMMAND | MF_STRING, 3, L"Before Beam"));
    // A command that no item carries is refused; the item isn't appended instead.
    EXPECT_FALSE(InsertMenuW(m.file, 555, MF_BYCOMMAND | MF_STRING, 4, L"Nowhere"));
    EXPECT_EQ(GetMenuItemID(m.file, 0), 1u);
    // With First in front and Last behind, the order is First 0, New 1, Open 2, separator 3, Send
    // 4, Exit 5, Last 6. The item put before Beam doesn't shift these, as it went into send.
    EXPECT_EQ(GetMenuItemID(m.file, 6), 2u);
    EXPECT_EQ(GetMenuItemID(m.send, 1), 3u);
    EXPECT_EQ(GetMenuItemCount(m.send), 3);
}

TEST(MenuItems, OwnerDrawnItemsKeepTheirItemDataAndTypes)
{
    HMENU menu = CreatePopupMenu();
    // For an owner-drawn item the last argument is item data, not text to display. The check below
    // compares addresses, so the very same pointer has to come back.
    static const wchar_t label[] = L"Fine";
    ASSERT_TRUE(AppendMenuW(menu, MF_OWNERDRAW, 800, label));
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 800, FALSE, &info));
    EXPECT_EQ(info.fType & MFT_OWNERDRAW, static_cast<UINT>(MFT_OWNERDRAW));
    EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(label));
    EXPECT_EQ(info.wID, 800u);
    // No state bits means enabled and unchecked.
    EXPECT_EQ(info.fState, 0u);
    EXPECT_FALSE(AppendMenuW(menu, MF_BITMAP, 801, nullptr)) << "bitmap items are not offered";
    DestroyMenu(menu);
}

TEST(MenuHandles, DestroyingAMenuTakesItsSubmenusAndLeavesNoHandleToFollow)
{
    // The counts are compared with this starting value, so menus that are already alive don't
    // disturb the test.
    int before = CountHandles(HandleKind::Menu);
    HMENU send = nullptr;
    HMENU file = nullptr;
    {
        SampleMenu m;
        // The handles are copied out because m is destroyed at the closing brace, and the checks
        // after it need the stale values.
        send = m.send;
        file = m.file;
        EXPECT_EQ(CountHandles(HandleKind::Menu), before + 2);
    }
    EXPECT_EQ(CountHandles(HandleKind::Menu), before);
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(send));
    EXPECT_EQ(GetMenuItemCount(file), -1);
    EXPECT_FALSE(DestroyMenu(file)) << "a second destroy is refused";
    EXPECT_FALSE(AppendMenuW(file, MF_STRING, 1, L"x"));
    // A new menu never answers to the old handle.
    HMENU fresh = CreateMenu();
    EXPECT_NE(fresh, file);
    EXPECT_FALSE(IsMenu(file));
    DestroyMenu(fresh);
    // Handles of other kinds are not menus.
    EXPECT_FALSE(IsMenu(reinterpret_cast<HMENU>(GetStockObject(BLACK_BRUSH))));
}

TEST(MenuHandles, RemoveKeepsTheSubmenuDeleteAndModifyDestroyIt)
{
    SampleMenu m;
    ASSERT_TRUE(RemoveMenu(m.file, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(m.send)) << "a removed submenu is the caller's";
    // Removing Send left four items at positions 0 to 3, so appending it again puts it at 4, which
    // is the position deleted next.
    ASSERT_TRUE(AppendMenuW(m.file, MF_POPUP, reinterpret_cast<UINT_PTR>(m.send), L"Send"));
    ASSERT_TRUE(DeleteMenu(m.file, 4, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(m.send));

    HMENU other = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(m.file, MF_POPUP, reinterpret_cast<UINT_PTR>(other), L"Other"));
    // The delete brought the menu back to four items, so Other is at position 4 as well. The new
    // flags lack MF_POPUP, which turns the item into a plain command.
    ASSERT_TRUE(ModifyMenuW(m.file, 4, MF_BYPOSITION | MF_STRING, 30, L"Plain"));
    EXPECT_FALSE(IsMenu(other)) << "the submenu that an item stopped opening is destroyed";
    EXPECT_EQ(ItemText(m.file, 30, FALSE), L"Plain");
}

TEST(MenuHandles, AMenuCannotBecomeItsOwnSubmenu)
{
    SampleMenu m;
    EXPECT_FALSE(AppendMenuW(m.file, MF_POPUP, reinterpret_cast<UINT_PTR>(m.file), L"Self"));
    // send already hangs under file, so this would close a ring, and a walk down the submenus
    // would never end.
    EXPECT_FALSE(AppendMenuW(m.send, MF_POPUP, reinterpret_cast<UINT_PTR>(m.file), L"Loop"));
    // Command 20 is found inside send, so the item would land there and close the same ring. The
    // check has to look at the menu that receives the item, not just at the one passed in.
    EXPECT_FALSE(InsertMenuW(m.file, 20, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(m.file), L"Loop"));
    EXPECT_FALSE(AppendMenuW(m.file, MF_POPUP, 12345, L"Not a menu"));
}

TEST(MenuWrapper, CMenuOwnsWhatItMadeAndFromHandleWrapsWithoutOwning)
{
    int before = CountHandles(HandleKind::Menu);
    HMENU kept = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        ASSERT_TRUE(menu.AppendMenu(MF_STRING, 7, L"Seven"));
        CMenu sub;
        ASSERT_TRUE(sub.CreatePopupMenu());
        // Detach makes sub give up the handle. Otherwise sub's destructor would destroy a menu
        // that now belongs to an item of menu.
        ASSERT_TRUE(menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"Sub"));
        // The handle is attached to a living CMenu, so the lookup yields that very object and not
        // a temporary wrapper.
        EXPECT_EQ(CMenu::FromHandle(menu.m_hMenu), &menu);
        CMenu* wrapped = menu.GetSubMenu(1);
        ASSERT_NE(wrapped, nullptr);
        EXPECT_EQ(wrapped->GetMenuItemCount(), 0u);
        EXPECT_EQ(menu.GetMenuItemID(0), 7u);

        CMenu other;
        ASSERT_TRUE(other.CreateMenu());
        kept = other.Detach();
    }
    EXPECT_TRUE(IsMenu(kept)) << "a detached menu outlives its CMenu";
    // Both menu and the submenu under it are gone with the block; the one handle left over is
    // kept, which has no CMenu any more and must be destroyed by hand.
    EXPECT_EQ(CountHandles(HandleKind::Menu), before + 1);
    DestroyMenu(kept);
    EXPECT_EQ(CountHandles(HandleKind::Menu), before);
}

} // namespace
