// GDI handles in the layer's handle table: a deleted, foreign or twice-deleted handle is refused and
// never names the object made after it; the framework's temporary wrappers outlive their handles
// until the outermost loop's idle step.
#include <gtest/gtest.h>

#include <functional>

#include "platform/mfc.h"
#include "platform/window/modal_loop.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

namespace {

TEST(GdiHandles, AStaleHandleIsRefusedAndDoesNotNameTheObjectMadeAfterIt)
{
    struct Case {
        const char* kind;
        std::function<HGDIOBJ()> make;
        DWORD type;
    } cases[] = {
        {"brush", [] { return CreateSolidBrush(RGB(255, 0, 0)); }, OBJ_BRUSH},
        {"pen", [] { return CreatePen(PS_SOLID, 2, RGB(0, 0, 255)); }, OBJ_PEN},
        {"region", [] { return CreateRectRgn(0, 0, 10, 10); }, OBJ_REGION},
        {"bitmap", [] { return CreateBitmap(4, 4, 1, 32, nullptr); }, OBJ_BITMAP},
        {"font",
         [] {
             LOGFONTW font{};
             font.lfHeight = 12;
             return CreateFontIndirectW(&font);
         },
         OBJ_FONT},
    };
    for (const Case& c : cases) {
        HGDIOBJ first = c.make();
        ASSERT_NE(first, nullptr) << c.kind;
        EXPECT_TRUE(DeleteObject(first)) << c.kind;
        // The next object of the same size would take the first one's memory.
        HGDIOBJ second = c.make();
        ASSERT_NE(second, nullptr) << c.kind;
        EXPECT_NE(second, first) << c.kind;
        EXPECT_EQ(GetObjectType(first), 0u) << c.kind;
        EXPECT_FALSE(DeleteObject(first)) << c.kind << ": deleted twice";
        EXPECT_EQ(GetObjectType(second), c.type) << c.kind << ": the second object outlived the stale delete";
        EXPECT_TRUE(DeleteObject(second)) << c.kind;
        EXPECT_FALSE(DeleteObject(second)) << c.kind;
    }
}

TEST(GdiHandles, DcHandlesAreRefusedOnceDeletedAndAsAnotherKind)
{
    HDC first = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(first));
    HDC second = CreateCompatibleDC(nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(DeleteDC(first));
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(second)), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(SetPixel(first, 0, 0, RGB(1, 2, 3)), static_cast<COLORREF>(CLR_INVALID));

    // A DC is no GDI object and the other way round.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(second)));
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(brush)));
    EXPECT_EQ(SelectObject(second, reinterpret_cast<HGDIOBJ>(second)), nullptr);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(second)), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(second));
}

using GdiTemporaries = window_test::RecorderWindowTest;

TEST_F(GdiTemporaries, ATemporaryDcOutlivesItsReleaseUntilTheIdleStep)
{
    HDC released = GetDC(window);
    CDC* temporary = CDC::FromHandle(released);
    ASSERT_NE(temporary, nullptr);
    ReleaseDC(window, released);
    // The wrapper is still there, holding a handle that names nothing any more.
    EXPECT_EQ(temporary->GetSafeHdc(), released);
    EXPECT_EQ(temporary->SetPixel(0, 0, RGB(255, 0, 0)), static_cast<COLORREF>(CLR_INVALID));

    HDC next = GetDC(window);
    EXPECT_NE(next, released);
    CDC* fresh = CDC::FromHandle(next);
    EXPECT_EQ(fresh->GetSafeHdc(), next);
    EXPECT_EQ(temporary->GetSafeHdc(), released);
    ReleaseDC(window, next);
    screen.RunUntilIdle();
}

TEST_F(GdiTemporaries, TemporariesHeldByAHandlerSurviveALoopNestedInIt)
{
    HWND plain = window_test::MakeTopLevel({10, 40, 100, 100});
    bool checked = false;
    window_test::SetHandler([&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (w != window || m != WM_APP)
            return false;
        CWnd* standIn = CWnd::FromHandle(plain);
        HDC dc = GetDC(plain);
        CDC* dcWrapper = CDC::FromHandle(dc);
        bool done = false;
        screen.Script().Call([&] { done = true; });
        platform::ModalLoopOptions loop;
        loop.done = [&] { return done; };
        platform::RunModalLoop(loop);
        // The nested loop went idle; the handler's temporaries must still be there.
        EXPECT_EQ(standIn->m_hWnd, plain);
        EXPECT_EQ(dcWrapper->GetSafeHdc(), dc);
        ReleaseDC(plain, dc);
        checked = true;
        return true;
    });
    PostMessageW(window, WM_APP, 0, 0);
    screen.RunUntilIdle();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(screen.ScriptDone());
}

} // namespace
