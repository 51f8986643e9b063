// The list view in report mode: rows and columns, states and their notifications, hit testing,
// scrolling long lists with the keys and the scroll bar, and taps that reach the parent as NM_CLICK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/lists_fixture.h"

using namespace lists_test;

namespace {

constexpr int kId = 9101;

class ListView : public ListsTest {
protected:
    HWND Make(DWORD style, DWORD exStyle = LVS_EX_FULLROWSELECT, RECT rect = {10, 60, 470, 560})
    {
        HWND list = MakeControl(WC_LISTVIEWW, LVS_REPORT | style, rect, kId);
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle));
        // The file browser's columns: wider together than the list, so it scrolls sideways too.
        const wchar_t* names[] = {L"Name", L"Date", L"Size"};
        int widths[] = {2 * 460 / 3, 460 / 3, 460 / 3};
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = 14;
            column.cx = widths[i];
            column.pszText = const_cast<LPWSTR>(names[i]);
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
        heard.clear();
        return list;
    }
    static int Insert(HWND list, int at, const std::wstring& name, LPARAM data = 0)
    {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        item.iItem = at;
        item.pszText = const_cast<LPWSTR>(name.c_str());
        item.lParam = data;
        item.iImage = 2;
        return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    static void SetSubText(HWND list, int row, int column, const std::wstring& text)
    {
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = const_cast<LPWSTR>(text.c_str());
        SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    static std::wstring Text(HWND list, int row, int column)
    {
        wchar_t buffer[64] = {};
        LVITEMW item{};
        item.iSubItem = column;
        item.pszText = buffer;
        item.cchTextMax = 64;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    static void Fill(HWND list, int count)
    {
        SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
        for (int i = 0; i < count; ++i) {
            Insert(list, i, L"file" + std::to_wstring(i) + L".jpg", 1000 + i);
            SetSubText(list, i, 1, L"12/17/2026");
            SetSubText(list, i, 2, std::to_wstring(i) + L" KB");
        }
    }
    static RECT Rect(HWND list, int row, int code)
    {
        RECT rect{};
        rect.left = code;
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    static int Top(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0)); }
    static int Page(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0)); }
    static int Next(HWND list, int start, UINT flags)
    {
        return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
    }
    LVHITTESTINFO Hit(HWND list, POINT at, UINT message = LVM_HITTEST)
    {
        LVHITTESTINFO info{};
        info.pt = at;
        SendMessageW(list, message, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    }
};

TEST_F(ListView, AReportListOfAThousandRowsScrolledAndTapped)
{
    HWND list = Make(WS_BORDER | WS_VSCROLL | WS_HSCROLL | LVS_SHOWSELALWAYS | LVS_SINGLESEL);
    Fill(list, 1000);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1000);
    int page = Page(list);
    ASSERT_GT(page, 5);

    // A tap on the scroll bar below its thumb pages down.
    RECT frame{};
    GetWindowRect(list, &frame);
    POINT bar{frame.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2,
              frame.bottom - 1 - GetSystemMetrics(SM_CYHSCROLL) - GetSystemMetrics(SM_CXVSCROLL) - 4};
    screen.Tap(bar);
    EXPECT_EQ(Top(list), page);
    // The keys move the focus and scroll it into view.
    SetFocus(list);
    screen.Key(VK_END);
    EXPECT_EQ(Top(list), 1000 - page);
    screen.Key(VK_PRIOR);
    EXPECT_EQ(Next(list, -1, LVNI_SELECTED), 999 - (page - 1));
    SendMessageW(list, LVM_ENSUREVISIBLE, 500, FALSE);
    int top = Top(list);
    EXPECT_LE(top, 500);
    EXPECT_GT(top + page, 500);
    heard.clear();

    // A tap on the fourth row that shows: the row becomes the one selected, then NM_CLICK names it.
    int row = top + 3;
    RECT bounds = Rect(list, row, LVIR_BOUNDS);
    POINT inRow{350, (bounds.top + bounds.bottom) / 2}; // in the "Date" column: full-row selection
    screen.Tap(OnScreen(list, inRow));
    EXPECT_EQ(Next(list, -1, LVNI_SELECTED), row);
    EXPECT_EQ(Next(list, -1, LVNI_FOCUSED), row);
    auto clicks = Notifications(kId, NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, row);
    EXPECT_EQ(clicks[0].subItem, 1);
    EXPECT_EQ(clicks[0].point.y, inRow.y);
    LVHITTESTINFO hit = Hit(list, inRow);
    EXPECT_EQ(hit.iItem, row);
    EXPECT_EQ(hit.flags, static_cast<UINT>(LVHT_ONITEMLABEL));
    // The parent heard the old row lose its selection before the new one gained it.
    auto changes = Notifications(kId, static_cast<int>(LVN_ITEMCHANGED));
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes.back().item, row);
    EXPECT_EQ(changes.back().newState & LVIS_SELECTED, static_cast<UINT>(LVIS_SELECTED));
    EXPECT_EQ(changes.front().oldState & LVIS_SELECTED, static_cast<UINT>(LVIS_SELECTED));
    // The item data comes back with the row.
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.lParam, 1000 + row);
}

TEST_F(ListView, APressDraggedOutAndBackClicksItsRowAndOneThatLostTheCaptureDoesNot)
{
    HWND list = Make(WS_BORDER | LVS_SINGLESEL);
    Fill(list, 3);
    RECT second = Rect(list, 1, LVIR_BOUNDS);
    POINT row{40, (second.top + second.bottom) / 2};
    heard.clear();
    screen.Press(OnScreen(list, row));
    EXPECT_EQ(GetCapture(), list);
    screen.MoveTo({5, 620});
    screen.MoveTo(OnScreen(list, row));
    screen.Release(OnScreen(list, row));
    EXPECT_EQ(GetCapture(), nullptr);
    auto clicks = Notifications(kId, NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, 1);

    heard.clear();
    screen.AdvanceClock(1000);
    screen.Press(OnScreen(list, row));
    SetCapture(parent); // something else takes the stylus
    ReleaseCapture();
    screen.Release(OnScreen(list, row));
    EXPECT_TRUE(Notifications(kId, NM_CLICK).empty());
}

TEST_F(ListView, TenThousandRowsFillScrollToTheEndAndPaintTheLastRowWhereItBelongs)
{
    HWND list = Make(WS_BORDER | WS_VSCROLL | LVS_SHOWSELALWAYS | LVS_SINGLESEL);
    Fill(list, 10000);
    screen.RunUntilIdle();
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 10000);
    EXPECT_EQ(Text(list, 9999, 0), L"file9999.jpg");
    EXPECT_EQ(Text(list, 9999, 2), L"9999 KB");
    SetFocus(list);
    screen.Key(VK_END);
    int page = Page(list);
    EXPECT_EQ(Top(list), 10000 - page);
    // The last row is the selected one, at the bottom of the whole rows, in the highlight colour.
    RECT last = Rect(list, 9999, LVIR_BOUNDS);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_GT(last.bottom + last.bottom - last.top, client.bottom);
    // Beside the name, where no text is drawn.
    POINT inLast = OnScreen(list, {260, (last.top + last.bottom) / 2});
    EXPECT_EQ(screen.Pixel(inLast.x, inLast.y), GetSysColor(COLOR_HIGHLIGHT));
    POINT above = OnScreen(list, {260, last.top - 2});
    EXPECT_EQ(screen.Pixel(above.x, above.y), GetSysColor(COLOR_WINDOW));
    // Scrolling back by the thumb's position lands on the row asked for.
    SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5000), 0);
    EXPECT_EQ(Top(list), 5000);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Top(list), 0);
}

TEST_F(ListView, HitTestingAcrossTheRowTheColumnsAndBelowTheRows)
{
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4);
    struct Case {
        const char* name;
        DWORD exStyle;
        UINT message;
        POINT at; // x in client coordinates; y is the row's middle unless below
        bool belowRows;
        int item;
        int subItem;
        UINT flags;
    };
    const Case cases[] = {
        {"icon", 0, LVM_HITTEST, {6, 0}, false, 1, 0, LVHT_ONITEMICON},
        {"label", 0, LVM_HITTEST, {60, 0}, false, 1, 0, LVHT_ONITEMLABEL},
        // Without full-row selection a sub-item's cell is not the item...
        {"sub-item, plain", 0, LVM_HITTEST, {330, 0}, false, -1, 0, LVHT_NOWHERE},
        // ...with it, it is; and the sub-item test always names the column.
        {"sub-item, full row", LVS_EX_FULLROWSELECT, LVM_HITTEST, {330, 0}, false, 1, 0, LVHT_ONITEMLABEL},
        {"sub-item test", 0, LVM_SUBITEMHITTEST, {330, 0}, false, 1, 1, LVHT_ONITEMLABEL},
        {"below the rows", LVS_EX_FULLROWSELECT, LVM_HITTEST, {60, 0}, true, -1, 0, LVHT_NOWHERE},
    };
    for (const Case& c : cases) {
        HWND list = Make(WS_BORDER, c.exStyle);
        SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
        Fill(list, 3);
        RECT row = Rect(list, c.belowRows ? 2 : 1, LVIR_BOUNDS);
        POINT at{c.at.x, c.belowRows ? row.bottom + 10 : (row.top + row.bottom) / 2};
        LVHITTESTINFO hit = Hit(list, at, c.message);
        EXPECT_EQ(hit.iItem, c.item) << c.name;
        EXPECT_EQ(hit.flags, c.flags) << c.name;
        if (c.message == LVM_SUBITEMHITTEST) {
            EXPECT_EQ(hit.iSubItem, c.subItem) << c.name;
        }
        DestroyWindow(list);
    }
    // Above the rows is the header.
    HWND list = Make(WS_BORDER);
    Fill(list, 3);
    EXPECT_EQ(Hit(list, {10, 2}).flags & LVHT_ABOVE, static_cast<UINT>(LVHT_ABOVE));
    ImageList_Destroy(images);
}

TEST_F(ListView, ATapBelowTheRowsClearsTheSelectionAndClicksNoItem)
{
    HWND list = Make(WS_BORDER | LVS_SINGLESEL);
    Fill(list, 3);
    RECT second = Rect(list, 1, LVIR_BOUNDS);
    screen.Tap(OnScreen(list, {40, (second.top + second.bottom) / 2}));
    EXPECT_EQ(Next(list, -1, LVNI_SELECTED), 1);
    heard.clear();
    screen.AdvanceClock(1000);
    RECT last = Rect(list, 2, LVIR_BOUNDS);
    screen.Tap(OnScreen(list, {40, last.bottom + 30}));
    EXPECT_EQ(Next(list, -1, LVNI_SELECTED), -1);
    auto clicks = Notifications(kId, NM_CLICK);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].item, -1);
    // A double tap on a row clicks, double-clicks and activates it.
    heard.clear();
    screen.AdvanceClock(1000);
    POINT first = OnScreen(list, {40, (Rect(list, 0, LVIR_BOUNDS).top + Rect(list, 0, LVIR_BOUNDS).bottom) / 2});
    screen.Tap(first);
    screen.Tap(first);
    std::vector<int> codes;
    for (int code : Codes(WM_NOTIFY, kId)) {
        if (code == static_cast<int>(NM_CLICK) || code == static_cast<int>(NM_DBLCLK) ||
            code == static_cast<int>(LVN_ITEMACTIVATE))
            codes.push_back(code);
    }
    EXPECT_EQ(codes,
              (std::vector<int>{static_cast<int>(NM_CLICK), static_cast<int>(NM_DBLCLK),
                                static_cast<int>(LVN_ITEMACTIVATE)}));
    EXPECT_EQ(Notifications(kId, static_cast<int>(LVN_ITEMACTIVATE))[0].item, 0);
}

TEST_F(ListView, ItemsStatesAndTheParentsVeto)
{
    HWND list = Make(WS_BORDER | LVS_SINGLESEL);
    Fill(list, 5);
    Insert(list, 2, L"..");   // the caller decides the order: rows go where they are put
    Insert(list, 99, L"end"); // past the end: appended
    EXPECT_EQ(Text(list, 2, 0), L"..");
    EXPECT_EQ(Text(list, 6, 0), L"end");
    EXPECT_EQ(Text(list, 6, 2), L""); // a sub-item never set is empty
    EXPECT_EQ(Text(list, 3, 2), L"2 KB");

    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&state));
    // One selection only: selecting row 4 took it from row 1.
    EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 4, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(Next(list, -1, LVNI_SELECTED), 4);
    EXPECT_EQ(Next(list, 4, LVNI_SELECTED), -1);
    EXPECT_EQ(Next(list, 4, LVNI_ALL), 5);
    EXPECT_EQ(Next(list, 4, LVNI_ABOVE), 3);

    // A parent that refuses LVN_ITEMCHANGING keeps the state as it is.
    notifyAnswer = [](const NMHDR& header) { return header.code == LVN_ITEMCHANGING ? TRUE : FALSE; };
    heard.clear();
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 0, LVIS_SELECTED), 0);
    EXPECT_TRUE(Notifications(kId, static_cast<int>(LVN_ITEMCHANGED)).empty());
    notifyAnswer = nullptr;

    EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 4, 0));
    EXPECT_EQ(Next(list, -1, LVNI_SELECTED), -1); // the selected row went with it
    EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 40, 0));
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 6);
    LVITEMW bad{};
    bad.mask = LVIF_TEXT;
    bad.iItem = 0;
    bad.iSubItem = 1; // an item is inserted by its first column only
    EXPECT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&bad)), -1);
}

TEST_F(ListView, ColumnsWidthsTheHeaderAndSidewaysScrolling)
{
    HWND list = Make(WS_BORDER | WS_HSCROLL);
    Fill(list, 4);
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 2 * 460 / 3);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 3);
    RECT headerRect{};
    GetWindowRect(header, &headerRect);
    RECT firstRow = Rect(list, 0, LVIR_BOUNDS);
    EXPECT_EQ(firstRow.top, headerRect.bottom - headerRect.top); // rows start below the header

    // Sideways: the columns move, and the header with them.
    RECT size = Rect(list, 0, LVIR_BOUNDS);
    SendMessageW(list, LVM_SCROLL, 40, 0);
    RECT moved = Rect(list, 0, LVIR_BOUNDS);
    EXPECT_EQ(moved.left, size.left - 40);
    RECT headerMoved{};
    GetWindowRect(header, &headerMoved);
    EXPECT_EQ(headerMoved.left, headerRect.left - 40);

    // Sizing to the contents and to the header.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    int autoWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0));
    EXPECT_GT(autoWidth, 20);
    EXPECT_LT(autoWidth, 100);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(80, 0));
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(80, 0));
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
    RECT client{};
    GetClientRect(list, &client);
    // The last column sized to the header fills the rest of the list.
    EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 2, 0), client.right - 160);
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    SendMessageW(header, HDM_GETITEM, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.cxy, client.right - 160);

    // Without a header the rows begin at the top.
    HWND bare = MakeControl(WC_LISTVIEWW, LVS_REPORT | LVS_NOCOLUMNHEADER, {10, 10, 200, 200}, kId + 1);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessageW(bare, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    Insert(bare, 0, L"x");
    EXPECT_EQ(Rect(bare, 0, LVIR_BOUNDS).top, 0);
}

TEST_F(ListView, KeysOnTheListAndEnterActivates)
{
    HWND list = Make(WS_BORDER | LVS_SINGLESEL);
    Fill(list, 20);
    SetFocus(list);
    heard.clear();
    screen.Key(VK_DOWN); // nothing focused yet: the first row
    EXPECT_EQ(Next(list, -1, LVNI_FOCUSED), 0);
    screen.Key(VK_DOWN);
    screen.Key(VK_DOWN);
    EXPECT_EQ(Next(list, -1, LVNI_SELECTED), 2);
    screen.Key(VK_HOME);
    EXPECT_EQ(Next(list, -1, LVNI_SELECTED), 0);
    heard.clear();
    screen.Key(VK_RETURN);
    auto activations = Notifications(kId, static_cast<int>(LVN_ITEMACTIVATE));
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].item, 0);
    EXPECT_EQ(Codes(WM_NOTIFY, kId).front(), NM_RETURN);
    EXPECT_EQ(SendMessageW(list, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

} // namespace
