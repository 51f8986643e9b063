// The framework's geometry and GDI classes: CRect's edge rules, handle ownership, FromHandle and
// the selection protocol that the canvas relies on.
#include <gtest/gtest.h>

#include "platform/gdi/surface_dc.h"
#include "platform/handles/handle_table.h"
#include "platform/mfc.h"
#include "tests/platform/gdi_fixture.h"

using namespace gditest;

namespace {

// Checks CRect arithmetic first, then how the CDC, CPen and CBitmap wrappers agree with FromHandle
// about who holds a handle, and last drawing through those wrappers. The GDI tests make their own
// memory DCs and objects, so no drawing state passes from one test to the next. Where a test
// selects an object, it keeps the pointer SelectObject returns, or a saved DC state, and puts the
// old object back before its own is destroyed. Pointer comparisons show which wrapper a handle
// leads to, handle counts show that nothing is left over, and pixel reads show what was drawn.
TEST(FrameworkRect, MembersKeepRightAndBottomExclusive)
{
    CRect r(10, 20, 30, 60);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 40);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 40));
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(r.BottomRight(), CPoint(30, 60));

    // With edges 10, 20, 30, 60 the last pixel inside is (29, 59); x = 30 or y = 60 is already
    // outside, while the left and top edges count as inside.
    struct Case {
        POINT point;
        bool inside;
    } points[] = {{{10, 20}, true}, {{29, 59}, true}, {{30, 40}, false}, {{15, 60}, false}, {{9, 30}, false}};
    for (const Case& c : points)
        EXPECT_EQ(r.PtInRect(c.point), c.inside) << c.point.x << "," << c.point.y;

    CRect moved = r;
    moved.OffsetRect(-10, 5);
    EXPECT_EQ(moved, CRect(0, 25, 20, 65));
    moved.InflateRect(8, 2);
    EXPECT_EQ(moved, CRect(-8, 23, 28, 67));
    moved.DeflateRect(8, 2);
    EXPECT_EQ(moved, CRect(0, 25, 20, 65));
    // The four-argument form moves each edge outwards by its own amount: 0 - 1, 25 - 2, 20 + 3 and
    // 65 + 4.
    moved.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(moved, CRect(-1, 23, 23, 69));

    // Width and height are negative here, which counts as empty until NormalizeRect swaps each
    // reversed pair of edges.
    CRect flipped(30, 60, 10, 20);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, r);
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty()) << "zero width";
}

TEST(FrameworkRect, IntersectionAndUnion)
{
    struct Case {
        CRect a, b, intersection, unionRect;
        bool overlaps;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, {0, 0, 15, 15}, true},
        // Touching edges share no pixel.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, {0, 0, 20, 10}, false},
        // An empty rectangle does not widen a union.
        {{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 0, 0}, {0, 0, 10, 10}, false},
    };
    for (const Case& c : cases) {
        CRect i, u;
        // The return value tells whether the two overlap; without overlap the result is set to all
        // zeros, as the second and third cases expect.
        EXPECT_EQ(i.IntersectRect(&c.a, &c.b), c.overlaps);
        EXPECT_EQ(i, c.intersection);
        u.UnionRect(&c.a, &c.b);
        EXPECT_EQ(u, c.unionRect);
        EXPECT_EQ(c.a & c.b, c.intersection);
        EXPECT_EQ(c.a | c.b, c.unionRect);
    }
    CRect from(RECT{1, 2, 3, 4});
    // The conversion points at the CRect itself, so the pointer is good only as long as `from`
    // lives.
    const RECT* asPointer = from;
    EXPECT_EQ(asPointer->bottom, 4);
    CSize size = CPoint(7, 9) - CPoint(2, 3);
    EXPECT_EQ(size, CSize(5, 6));
}

// The canvas's own pen class: a CPen that remembers what it was made with.
class RememberingPen : public CPen {
public:
    // In width(width) the member takes the parameter of the same name, so it holds the width the
    // pen was created with.
    RememberingPen(int width, COLORREF color) : CPen(PS_SOLID, width, color), width(width) {}
    int width;
};

TEST(FrameworkGdi, SelectObjectGivesBackTheProgramsOwnObjectsAndTemporaryWrappersForOthers)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    // The depth comes from the DC because a colour bitmap can be selected only into a DC of the
    // same format.
    ASSERT_TRUE(bitmap.CreateBitmap(6, 6, 1, dc.GetDeviceCaps(BITSPIXEL), nullptr));
    CBitmap* firstBitmap = dc.SelectObject(&bitmap);
    ASSERT_NE(firstBitmap, nullptr);
    EXPECT_NE(firstBitmap, &bitmap);
    BITMAP description{};
    firstBitmap->GetBitmap(&description);
    // A new memory DC holds a one-bit bitmap, so this depth shows that the wrapper stands for the
    // DC's own first bitmap.
    EXPECT_EQ(description.bmBitsPixel, 1);

    RememberingPen thick(4, kRed);
    RememberingPen thin(1, kBlue);
    CPen* stockPen = dc.SelectObject(&thick);
    ASSERT_NE(stockPen, nullptr);
    EXPECT_EQ(stockPen->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(&thin), &thick) << "the program's own object comes back";
    // The cast is valid only because the very object `thin` comes back; a temporary CPen would
    // have no width member. It also puts the stock pen back before both pens are destroyed.
    EXPECT_EQ(static_cast<RememberingPen*>(dc.SelectObject(stockPen))->width, 1);
    EXPECT_EQ(CPen::FromHandle(GetStockObject(BLACK_PEN)), stockPen) << "one wrapper per handle";
    EXPECT_EQ(CGdiObject::FromHandle(thick.m_hObject), &thick);

    EXPECT_EQ(dc.SelectObject(firstBitmap), &bitmap);
    // The canvas's surface protocol: select, fill, deselect, then the bitmap is free.
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 6, 6, kYellow);
    EXPECT_EQ(dc.GetBkColor(), kYellow) << "the framework's fill leaves its colour behind";
    dc.SelectObject(firstBitmap);
    EXPECT_TRUE(bitmap.DeleteObject());
    // DeleteObject clears the member, so the destructor has no handle left to delete a second
    // time.
    EXPECT_EQ(bitmap.m_hObject, nullptr);
}

TEST(FrameworkGdi, TemporaryWrappersGoWithTheirHandles)
{
    DeleteDC(CreateCompatibleDC(nullptr)); // the stock objects exist from the first DC on
    // Both counts are compared again at the end, so a single DC or pen left behind makes the test
    // fail.
    int dcsBefore = platform::CountHandles(platform::HandleKind::DeviceContext), objectsBefore = platform::CountHandles(platform::HandleKind::GdiObject);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    CPen* wrapper = CPen::FromHandle(pen);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->m_hObject, pen);
    EXPECT_EQ(CBrush::FromHandle(pen), nullptr) << "a pen is not a brush";
    EXPECT_TRUE(DeleteObject(pen)); // frees the wrapper too; the sanitizer build would see a leak

    HDC raw = CreateCompatibleDC(nullptr);
    CDC* temporary = CDC::FromHandle(raw);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CDC::FromHandle(raw), temporary);
    EXPECT_EQ(temporary->m_hDC, raw);
    EXPECT_TRUE(DeleteDC(raw));

    CDC owner;
    HDC attached = CreateCompatibleDC(nullptr);
    owner.Attach(attached);
    // Attach makes `owner` the wrapper for the handle, so the lookup returns it and no temporary
    // is made.
    EXPECT_EQ(CDC::FromHandle(attached), &owner);
    // Detach hands the handle back without deleting it; from here the test must delete it itself,
    // and `owner` has nothing to destroy.
    EXPECT_EQ(owner.Detach(), attached);
    EXPECT_NE(CDC::FromHandle(attached), &owner);
    DeleteDC(attached);
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::DeviceContext), dcsBefore);
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::GdiObject), objectsBefore);
}

TEST(FrameworkGdi, DrawingThroughTheDCClass)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(10, 10, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 10, 10), kWhite);
    {
        // Declared before the saved state, so they are deleted after it has deselected them.
        CPen pen(PS_SOLID, 1, kRed);
        CBrush brush(kBlue);
        platform::ScopedDCState keep(dc);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        dc.SetViewportOrg(1, 1);
        // With the origin at (1, 1) the outline runs along pixels 1 and 4 and the brush fills
        // pixels 2 and 3.
        dc.Rectangle(CRect(0, 0, 4, 4));
        dc.MoveTo(0, 6);
        // Logical x 0 to 4 at y 6 become pixels 1 to 5 on row 7; the current position still moves
        // on to the end point.
        dc.LineTo(5, 6);
        EXPECT_EQ(dc.GetCurrentPosition(), CPoint(5, 6));
    }
    EXPECT_EQ(dc.GetPixel(1, 1), kRed);
    EXPECT_EQ(dc.GetPixel(2, 2), kBlue);
    EXPECT_EQ(dc.GetPixel(5, 7), kRed);
    EXPECT_EQ(dc.GetPixel(6, 7), kWhite) << "end point left out";
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0)) << "restored by the scope";

    CDC other;
    other.CreateCompatibleDC(&dc);
    CBitmap copy;
    // The model is `dc`, which holds a 32-bit bitmap. `other` still holds its one-bit bitmap, and
    // one compatible with that would lose the colours.
    copy.CreateCompatibleBitmap(&dc, 10, 10);
    CBitmap* otherOld = other.SelectObject(&copy);
    EXPECT_TRUE(other.BitBlt(0, 0, 10, 10, &dc, 0, 0, SRCCOPY));
    EXPECT_EQ(other.GetPixel(2, 2), kBlue);
    CString label(L"Colour");
    CRect box(0, 0, 100, 100);
    // DT_CALCRECT draws nothing: it shrinks the box to the text and returns the height, so the
    // width can be compared with GetTextExtent.
    EXPECT_GT(other.DrawText(label, &box, DT_CALCRECT | DT_SINGLELINE), 0);
    EXPECT_EQ(other.GetTextExtent(label).cx, box.Width());
    // `copy` is declared after `other` and so destroyed first; it has to be out of the DC by then.
    other.SelectObject(otherOld);
    dc.SelectObject(old);
}

} // namespace
