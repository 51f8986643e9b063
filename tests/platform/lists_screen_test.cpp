// How the list controls look: a window with a list box, a drop-down list, a combo box with an edit
// field and a report list with its header and images, compared with a reference picture. The
// wrappers make the controls, as the program makes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/mfc.h"
#include "tests/platform/lists_fixture.h"
#include "tests/support/screen_png.h"

using namespace lists_test;

namespace {

// Builds a list box, two combo boxes and a report list on the fixture's parent window, fills them
// with fixed texts and selections, lets the screen settle and compares it with a stored picture.
// MakeIcons draws the report list's images in code, so they need no picture file of their own. A
// few checks on texts and counts come before the comparison, which tells wrong contents apart from
// a wrong look.
class ListsScreen : public ListsTest {};

// Five 16 x 16 pictures on the mask colour, each a filled shape of its own colour.
void MakeIcons(CBitmap& strip)
{
    // The test passes this same colour to images.Add as the transparent one. If the two differ,
    // the margin round each shape counts as part of the picture.
    const COLORREF mask = RGB(0, 128, 128);
    const COLORREF colors[] = {RGB(200, 0, 0), RGB(0, 0, 200), RGB(240, 240, 240), RGB(230, 190, 40), RGB(0, 150, 0)};
    std::uint32_t* pixels = nullptr;
    strip.Attach(MakeBitmap32(80, 16, &pixels));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 80; ++x) {
            // ix is the column within one icon and x / 16 picks the icon: x = 37 is column 5 of
            // icon 2, the light grey one. The shape covers columns 2 to 13 and rows 3 to 12, with
            // its outermost pixels black.
            int ix = x % 16;
            bool inside = ix >= 2 && ix < 14 && y >= 3 && y < 13;
            COLORREF c = inside ? colors[x / 16] : mask;
            if (inside && (ix == 2 || ix == 13 || y == 3 || y == 12))
                c = RGB(0, 0, 0);
            pixels[y * 80 + x] = PixelOf(c);
        }
    }
}

TEST_F(ListsScreen, EveryListControlKeepsItsLook)
{
    CWnd* owner = CWnd::FromHandle(parent);

    CListBox box;
    ASSERT_TRUE(box.Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, CRect(10, 10, 170, 110), owner, 2000));
    for (const wchar_t* text :
         {L"Phone (ObexPush)", L"Laptop (N/A)", L"Printer (ObexPush)", L"Tablet", L"Camera", L"Watch", L"Speaker"})
        box.AddString(text);
    box.SetCurSel(2);

    CComboBox list;
    ASSERT_TRUE(
        list.Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(190, 10, 330, 110), owner, 1165));
    for (const wchar_t* text : {L"BMP", L"JPG", L"PNG"})
        list.AddString(text);
    // The search starts at the first entry and ignores case, so "jpg" finds JPG at index 1, which
    // the GetLBText check below confirms.
    list.SelectString(-1, L"jpg");

    CComboBox editable;
    ASSERT_TRUE(editable.Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                CRect(190, 50, 470, 150), owner, 1061));
    editable.AddString(L"upload@example.org");
    editable.SetCurSel(0);

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLORDDB | ILC_MASK, 5, 4));
    CBitmap strip;
    MakeIcons(strip);
    EXPECT_EQ(images.Add(&strip, RGB(0, 128, 128)), 0);

    CListCtrl files;
    ASSERT_TRUE(
        files.Create(WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS,
                     CRect(10, 130, 470, 400), owner, 9101));
    files.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    files.SetImageList(&images, LVSIL_SMALL);
    // The widths come to 306 + 153 + 153 = 612 in a control 460 wide, so the picture includes a
    // horizontal scroll bar.
    files.InsertColumn(0, L"Name", 14, 2 * 460 / 3);
    files.InsertColumn(1, L"Date", 14, 460 / 3);
    files.InsertColumn(2, L"Size", 14, 460 / 3);
    struct Row {
        const wchar_t* name;
        int image;
        const wchar_t* size;
    };
    const Row rows[] = {{L"..", 3, L""},
                        {L"Skins", 3, L""},
                        {L"Templates", 3, L""},
                        {L"beach.jpg", 2, L"1 MB"},
                        {L"notes.png", 2, L"93 KB"},
                        {L"sketch.bmp", 2, L"900 KB"},
                        {L"system.dat", 0, L"4 KB"}};
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        files.InsertItem(i, rows[i].name, rows[i].image);
        files.SetItemText(i, 1, L"12/17/2026");
        files.SetItemText(i, 2, rows[i].size);
    }
    files.SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(files.GetItemText(4, 0), CString(L"notes.png"));
    EXPECT_EQ(files.GetItemCount(), 7);
    CString chosen;
    list.GetLBText(list.GetCurSel(), chosen);
    EXPECT_EQ(chosen, CString(L"JPG"));

    // Pending painting has to finish first, or the comparison would see half-drawn controls.
    screen.RunUntilIdle();
    EXPECT_TRUE(test_support::ScreenMatchesReference(
        std::string(SCRIVELARK_TEST_DATA) + "/platform/references/lists_screen.png", 8));
    files.DestroyWindow();
}

} // namespace
