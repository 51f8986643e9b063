// The scoped saved state of a DC: what it puts back, for raw handles and the framework's DC, and
// what it does when the DC has gone before the scope ends.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/afx_gdi.h"
#include "platform/gdi/surface_dc.h"
#include "platform/handles/handle_table.h"
#include "platform/scoped_hdc_state.h"
#include "tests/platform/gdi_fixture.h"

using namespace gditest;

namespace {

// Goes through the framework's DC as usual, and remembers the calls that reach it.
class RecordingDC : public CDC {
public:
    int SaveDC() override
    {
        ++saves;
        return CDC::SaveDC();
    }
    BOOL RestoreDC(int saved) override
    {
        restored.push_back(saved);
        return CDC::RestoreDC(saved);
    }
    int saves = 0;
    std::vector<int> restored;
};

TEST(ScopedDCState, PutsBackEverythingTheScopeChanged)
{
    for (bool framework : {false, true}) {
        SCOPED_TRACE(framework ? "framework DC" : "raw handle");
        Surface s(6, 1, kWhite);
        RecordingDC wrapper;
        wrapper.Attach(s.dc);
        HPEN pen = CreatePen(PS_SOLID, 1, kRed); // made before the scope, deleted after it
        HGDIOBJ penBefore = GetCurrentObject(s.dc, OBJ_PEN);
        {
            std::optional<platform::ScopedDCState> keepFramework;
            std::optional<platform::ScopedHDCState> keepRaw;
            if (framework)
                keepFramework.emplace(wrapper);
            else
                keepRaw.emplace(s.dc);
            SelectObject(s.dc, pen);
            SetTextColor(s.dc, kGreen);
            SetViewportOrgEx(s.dc, 2, 0, nullptr);
            IntersectClipRect(s.dc, 0, 0, 1, 1);
            EXPECT_EQ(SaveDC(s.dc), 2) << "a save made inside the scope and left open";
        }
        EXPECT_EQ(GetCurrentObject(s.dc, OBJ_PEN), penBefore);
        EXPECT_EQ(GetTextColor(s.dc), kBlack);
        POINT origin{};
        GetViewportOrgEx(s.dc, &origin);
        EXPECT_EQ(origin.x, 0);
        SetPixel(s.dc, 5, 0, kRed);
        EXPECT_EQ(s.At(5, 0), kRed) << "the clip went with the scope";
        EXPECT_FALSE(RestoreDC(s.dc, -1)) << "the save left open inside went too";
        EXPECT_TRUE(DeleteObject(pen));
        if (framework) {
            EXPECT_EQ(wrapper.saves, 1);
            EXPECT_EQ(wrapper.restored, std::vector<int>{1});
        }
        wrapper.Detach();
    }
}

TEST(ScopedDCState, ADCThatGoesFirstIsLeftAlone)
{
    {
        platform::ScopedHDCState nothing(nullptr);
    }

    int dcsBefore = platform::CountHandles(platform::HandleKind::DeviceContext);
    HDC gone = CreateCompatibleDC(nullptr);
    HDC next = nullptr;
    {
        platform::ScopedHDCState keep(gone);
        DeleteDC(gone);
        // A new DC may take the deleted one's slot: the scope's end must not touch it.
        next = CreateCompatibleDC(nullptr);
        EXPECT_EQ(SaveDC(next), 1);
    }
    EXPECT_TRUE(RestoreDC(next, 1)) << "the new DC's saved state is still there";
    DeleteDC(next);

    CDC owner;
    owner.CreateCompatibleDC(nullptr);
    {
        platform::ScopedDCState keep(owner);
        owner.DeleteDC();
    }
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::DeviceContext), dcsBefore);
}

} // namespace
