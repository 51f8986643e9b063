// Popup menus on the headless screen: opened from a command handler (a loop inside the loop),
// chosen with the stylus or the keys, dismissed by a tap outside or Escape.
#include <gtest/gtest.h>

#include <map>

#include "platform/win32.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

using namespace window_test;

namespace {

// Open posts this command to start the menu. It differs from the items' ids, so a recorded
// WM_COMMAND can be told apart as the opening or the choice.
constexpr UINT kOpenMenu = 100;
constexpr int kItem = 64; // owner-drawn items are 64 x 64, as the canvas's pen icons

// One WM_DRAWITEM, copied field by field, because the structure behind lParam can't be relied on
// after the message returns.
struct Drawn {
    UINT id;
    UINT action;
    UINT state;
    ULONG_PTR data;
    HWND hwndItem;
};

// The stylus and key steps are queued in the script first, then Open posts a command whose handler
// calls TrackPopupMenu. That call runs its own message loop, in which the script plays, and
// result_ is set once the loop ends. Steps queued after Open would come too late.
class PopupMenu : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        RegisterRecorders();
        owner = MakeTopLevel({0, 26, 480, 640});
        SetHandler([this](HWND w, UINT m, WPARAM wp, LPARAM lp, LRESULT* result) {
            if (w != owner)
                return false;
            // The white background is the reference for the pixel checks: white where an item was
            // drawn means that the popup's picture is gone.
            if (m == WM_PAINT) {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(w, &paint);
                FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                EndPaint(w, &paint);
                return true;
            }
            if (m == WM_MEASUREITEM) {
                auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
                if (measure->CtlType == ODT_MENU) {
                    measure->itemWidth = kItem;
                    measure->itemHeight = kItem;
                }
                *result = TRUE;
                return true;
            }
            if (m == WM_DRAWITEM) {
                auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
                drawn.push_back({draw->itemID, draw->itemAction, draw->itemState, draw->itemData, draw->hwndItem});
                // Each item shows its own colour, darker while selected.
                COLORREF colour = RGB(draw->itemID % 8 * 30, 100, (draw->itemState & ODS_SELECTED) ? 0 : 200);
                // Item 802 gets red 60, since 802 % 8 is 2, and its blue falls from 200 to 0 while
                // selected. Green stays at 100, so no item is ever white like the owner.
                HBRUSH brush = CreateSolidBrush(colour);
                FillRect(draw->hDC, &draw->rcItem, brush);
                DeleteObject(brush);
                *result = TRUE;
                return true;
            }
            if (m == WM_COMMAND && LOWORD(wp) == kOpenMenu) {
                if (whileTracking)
                    whileTracking();
                // Returns only when the menu is over. With TPM_RETURNCMD the answer is the chosen
                // id or 0; without it, it is just success or failure.
                result_ = TrackPopupMenu(menu, flags, at.x, at.y, 0, owner, nullptr);
                *result = 0;
                return true;
            }
            return false;
        });
        InvalidateRect(owner, nullptr, TRUE);
        // Lets the first paint happen now, so that the tests start from a white owner.
        screen.RunUntilIdle();
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is taken out before anything else is torn down.
        SetHandler(nullptr);
        if (menu)
            DestroyMenu(menu);
        HeadlessDeviceTest::TearDown();
    }

    // The pen popup of the canvas: four owner-drawn items whose item data are their labels.
    void MakePenMenu()
    {
        menu = CreatePopupMenu();
        for (UINT i = 0; i < 4; ++i)
            AppendMenuW(menu, MF_OWNERDRAW, 800 + i, kLabels[i]);
    }

    // Opens the menu from a command handler and runs until it is over; the script acts meanwhile.
    BOOL Open(POINT where, UINT trackFlags)
    {
        at = where;
        flags = trackFlags;
        // A value that no test expects, so a handler that never ran isn't mistaken for a dismissed
        // menu, which answers 0.
        result_ = -12345;
        drawn.clear();
        // Cleared before the post, so the log of each run holds the opening WM_COMMAND and what
        // follows it, even when a test calls Open several times.
        Log().clear();
        PostMessageW(owner, WM_COMMAND, kOpenMenu, 0);
        screen.RunUntilIdle();
        return result_;
    }

    // The centre of item i of a popup whose top-left corner is `origin` (one-pixel border).
    static POINT ItemCentre(POINT origin, int i)
    {
        // For a popup at (100, 100), item 1 has its centre at x = 100 + 1 + 32 = 133 and y = 100 +
        // 1 + 64 + 32 = 197.
        return {origin.x + 1 + kItem / 2, origin.y + 1 + i * kItem + kItem / 2};
    }

    // Useful only while a popup is open, so it is called from script steps. With a submenu open it
    // finds the submenu, which is in front.
    static RECT PopupRect()
    {
        RECT rect{};
        GetWindowRect(FindWindowW(L"#32768", nullptr), &rect);
        return rect;
    }

    // The tests compare these pointers with the item data, so the labels must keep their addresses
    // for the whole run.
    static constexpr const wchar_t* kLabels[] = {L"Fine", L"Medium", L"Thick", L"Eraser"};
    HWND owner = nullptr;
    HMENU menu = nullptr;
    POINT at{};
    UINT flags = 0;
    BOOL result_ = 0;
    std::function<void()> whileTracking;
    std::vector<Drawn> drawn;
};

TEST_F(PopupMenu, AnOwnerDrawnItemIsChosenByPressingDraggingAndLiftingOnIt)
{
    MakePenMenu();
    // The top is 300 - 256 = 44. The press then falls on item 1 at (133, 141) and the lift on item
    // 2 at (133, 205).
    POINT origin{100, 300 - 4 * kItem};
    screen.Script().Press(ItemCentre(origin, 1));
    screen.Script().MoveTo(ItemCentre(origin, 2));
    screen.Script().Release(ItemCentre(origin, 2));
    // Checked before the menu opens, so the same check at the end shows that the owner was painted
    // again.
    ASSERT_EQ(screen.Pixel(ItemCentre(origin, 0).x, ItemCentre(origin, 0).y), RGB(255, 255, 255));
    EXPECT_EQ(Open({100, 300 - 4 * kItem}, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN), 802);
    EXPECT_TRUE(screen.ScriptDone());

    // Every item was measured and drawn for the owner with its item data and the menu as its handle.
    ASSERT_GE(drawn.size(), 4u);
    // The first four records are the opening picture, one for each item from top to bottom; the
    // later ones come from selection changes.
    for (UINT i = 0; i < 4; ++i) {
        EXPECT_EQ(drawn[i].id, 800 + i);
        EXPECT_EQ(drawn[i].action, static_cast<UINT>(ODA_DRAWENTIRE));
        EXPECT_EQ(drawn[i].state, 0u);
        EXPECT_EQ(drawn[i].data, reinterpret_cast<ULONG_PTR>(kLabels[i]));
        EXPECT_EQ(drawn[i].hwndItem, reinterpret_cast<HWND>(menu));
    }
    // Then the selection followed the stylus: 801 selected, 801 plain and 802 selected.
    std::vector<std::pair<UINT, bool>> selections;
    for (std::size_t i = 4; i < drawn.size(); ++i)
        selections.emplace_back(drawn[i].id, (drawn[i].state & ODS_SELECTED) != 0);
    EXPECT_EQ(selections, (std::vector<std::pair<UINT, bool>>{{801, true}, {801, false}, {802, true}}));

    // The owner heard of the loop in order, and the stylus never reached it.
    EXPECT_EQ(Messages(owner, {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}),
              (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
    EXPECT_TRUE(Messages(owner, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}).empty());
    EXPECT_EQ(FindWindowW(L"#32768", nullptr), nullptr) << "the popup is gone";
    EXPECT_EQ(screen.Pixel(ItemCentre(origin, 0).x, ItemCentre(origin, 0).y), RGB(255, 255, 255))
        << "and so is its picture";
    // The single WM_COMMAND is the one that Open posted.
    EXPECT_TRUE(Messages(owner, {WM_COMMAND}).size() == 1) << "nothing posted with TPM_RETURNCMD";
}

TEST_F(PopupMenu, WithoutReturnCmdTheChoiceIsPostedToTheOwner)
{
    MakePenMenu();
    screen.Script().Tap(ItemCentre({200, 100}, 3));
    EXPECT_EQ(Open({200, 100}, 0), TRUE);
    auto commands = Only({WM_COMMAND});
    // The first command is the one that opened the menu, the second is the choice. A zero lParam
    // marks a command that comes from a menu.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].window, owner);
    EXPECT_EQ(commands[1].wParam, static_cast<WPARAM>(803));
    EXPECT_EQ(commands[1].lParam, 0);
}

TEST_F(PopupMenu, ATapOutsideOrEscapeDismissesWithoutAChoiceAndTheTapGoesNowhere)
{
    MakePenMenu();
    HWND below = MakeChild(owner, {300, 300, 400, 400}, 5);
    screen.RunUntilIdle();
    {
        // The child's rectangle is relative to the owner, whose top is at 26, so its middle is at
        // y = 376 on the screen. The popup at (20, 40) reaches only to (86, 298), so the tap is
        // outside it.
        screen.Script().Tap({350, 350 + 26});
        EXPECT_EQ(Open({20, 40}, TPM_RETURNCMD), 0);
        EXPECT_TRUE(Messages(below, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    }
    {
        screen.Script().Key(VK_ESCAPE);
        EXPECT_EQ(Open({20, 40}, TPM_RETURNCMD), 0);
        // The key's release comes after the menu is gone, and goes to the focus as it would anyway.
        EXPECT_TRUE(Messages(owner, {WM_KEYDOWN, WM_CHAR}).empty()) << "the menu takes the key";
    }
    {
        screen.Script().Tap({470, 630});
        // Without TPM_RETURNCMD a dismissed menu still answers TRUE, so the missing command is the
        // only sign that nothing was chosen.
        EXPECT_EQ(Open({20, 40}, 0), TRUE);
        EXPECT_EQ(Only({WM_COMMAND}).size(), 1u) << "a dismissed menu posts nothing";
    }
    screen.Tap({350, 376});
    EXPECT_EQ(Messages(below, {WM_LBUTTONDOWN}).size(), 1u) << "after the menu, taps go to windows again";
}

TEST_F(PopupMenu, KeysMoveOverSeparatorsAndEnterChooses)
{
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 7500, L"Delete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 7501, L"Cancel");
    struct Case {
        std::vector<UINT> keys;
        BOOL chosen;
    } cases[] = {
        {{VK_DOWN, VK_RETURN}, 7500},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, 7501},          // the separator is stepped over
        {{VK_UP, VK_RETURN}, 7501},                     // up from nothing starts at the end
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 7500}, // and down wraps
        {{VK_RETURN, VK_ESCAPE}, 0},                    // Enter with nothing selected does nothing
    };
    // The same menu is opened again for each case and must start with nothing selected every time.
    // The last case needs its Escape because Enter leaves the menu open there.
    for (const Case& c : cases) {
        for (UINT key : c.keys)
            screen.Script().Key(key);
        EXPECT_EQ(Open({100, 100}, TPM_RETURNCMD), c.chosen);
    }
}

TEST_F(PopupMenu, GrayedItemsAreDrawnGrayedAndCannotBeChosen)
{
    MakePenMenu();
    EnableMenuItem(menu, 801, MF_BYCOMMAND | MF_GRAYED);
    // The tap on the grayed item must neither choose nor dismiss. Only then is the menu still open
    // for the second tap, which yields 800; a dismissal would give 0.
    screen.Script().Tap(ItemCentre({100, 100}, 1));
    screen.Script().Tap(ItemCentre({100, 100}, 0));
    EXPECT_EQ(Open({100, 100}, TPM_RETURNCMD), 800);
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].state & ODS_GRAYED, static_cast<UINT>(ODS_GRAYED));
    EXPECT_EQ(drawn[0].state & ODS_GRAYED, 0u);
}

TEST_F(PopupMenu, TheAlignmentFlagsPlaceThePopupAndTheScreenKeepsIt)
{
    MakePenMenu();
    // The one-pixel border on each side makes the popup 66 wide and 258 high.
    const LONG w = kItem + 2, h = 4 * kItem + 2;
    struct Case {
        UINT flags;
        POINT at;
        RECT expected;
    } cases[] = {
        {TPM_LEFTALIGN | TPM_TOPALIGN, {100, 44}, {100, 44, 100 + w, 44 + h}},
        {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {300, 400}, {300 - w, 400 - h, 300, 400}},
        {TPM_CENTERALIGN | TPM_VCENTERALIGN, {200, 300}, {200 - w / 2, 300 - h / 2, 200 - w / 2 + w, 300 - h / 2 + h}},
        {0, {470, 600}, {480 - w, 640 - h, 480, 640}}, // pushed back onto the screen
        {TPM_RIGHTALIGN, {10, -50}, {0, 0, w, h}},
    };
    // With both centre flags at (200, 300) the corner is 200 - 33 = 167 and 300 - 129 = 171. At
    // (470, 600) the popup would leave the screen and moves back to 480 - 66 = 414 and 640 - 258 =
    // 382. Right-aligned at (10, -50) it would start at -56 and is held at 0, 0.
    for (const Case& c : cases) {
        RECT seen{};
        // Runs inside the menu's loop, the only time when the popup has a rectangle to read. The
        // Escape it queues then ends the loop, without which Open wouldn't return.
        screen.Script().Call([&seen] {
            seen = PopupRect();
            platform::QueueKey(VK_ESCAPE, true);
        });
        Open(c.at, c.flags | TPM_RETURNCMD);
        EXPECT_EQ(seen.left, c.expected.left) << c.flags;
        EXPECT_EQ(seen.top, c.expected.top) << c.flags;
        EXPECT_EQ(seen.right, c.expected.right) << c.flags;
        EXPECT_EQ(seen.bottom, c.expected.bottom) << c.flags;
    }
}

TEST_F(PopupMenu, ASubmenuOpensBesideItsItemAndItsItemsCanBeChosen)
{
    HMENU send = CreatePopupMenu();
    AppendMenuW(send, MF_STRING, 911, L"FaceBook");
    AppendMenuW(send, MF_STRING, 912, L"E-mail");
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 4001, L"Open");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(send), L"Send");
    RECT first{}, second{};
    int popups = 0;
    // These are string items, whose size isn't set by kItem, so the step measures the open popup
    // and works out where to press. Pressing on Send opens the submenu and chooses nothing.
    screen.Script().Call([&] {
        first = PopupRect();
        // The second item's middle.
        LONG itemHeight = (first.bottom - first.top - 2) / 2;
        platform::QueueStylus(platform::StylusAction::Down,
                              {first.left + 10, first.top + 1 + itemHeight + itemHeight / 2});
    });
    screen.Script().Call([&] {
        HWND sub = FindWindowW(L"#32768", nullptr); // the newest popup is in front
        GetWindowRect(sub, &second);
        for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            wchar_t name[16] = {};
            GetClassNameW(w, name, 16);
            // Adds one for each visible menu window among the top-level windows; both popups have
            // to be open at once.
            popups += std::wstring(name) == L"#32768" && IsWindowVisible(w);
        }
        POINT onEmail{second.left + 10, second.bottom - 5};
        // The stylus is still down from the step before, so it slides onto the last item and lifts
        // there, which chooses 912.
        platform::QueueStylus(platform::StylusAction::Move, onEmail);
        platform::QueueStylus(platform::StylusAction::Up, onEmail);
    });
    EXPECT_EQ(Open({50, 100}, TPM_RETURNCMD), 912);
    EXPECT_EQ(popups, 2);
    // The two popups share one column of pixels, so their borders overlap.
    EXPECT_EQ(second.left, first.right - 1) << "to the right of the first popup";
    auto inits = Only({WM_INITMENUPOPUP});
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(inits[1].wParam, reinterpret_cast<WPARAM>(send));
    EXPECT_EQ(LOWORD(inits[1].lParam), 1u) << "the position of the item that opened it";
}

TEST_F(PopupMenu, AMenuOpenedUnderAHeldStylusIgnoresTheLiftOfThatPress)
{
    MakePenMenu();
    // The owner opens the menu from its press handler, as a tap-and-hold does.
    SetHandler([this](HWND w, UINT m, WPARAM, LPARAM lp, LRESULT* result) {
        if (w == owner && m == WM_LBUTTONDOWN) {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            // The press arrives in the owner's coordinates, while TrackPopupMenu wants those of
            // the screen.
            ClientToScreen(owner, &p);
            result_ = TrackPopupMenu(menu, TPM_RETURNCMD, p.x, p.y, 0, owner, nullptr);
            *result = 0;
            return true;
        }
        if (m == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            measure->itemWidth = kItem;
            measure->itemHeight = kItem;
            return true;
        }
        return false;
    });
    POINT press{150, 200};
    // Queued before the press, because the press handler stays inside the menu's loop until the
    // menu closes. The lift at (152, 202) is within item 0, which starts at (151, 201), so taking
    // it as a choice would answer 800 and not 801.
    screen.Script().Release({press.x + 2, press.y + 2}); // the lift of the press that opened it, over item 0
    screen.Script().Tap(ItemCentre(press, 1));
    screen.Press(press);
    EXPECT_EQ(result_, 801);
}

} // namespace
