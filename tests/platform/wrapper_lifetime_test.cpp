// The framework's one rule for temporary wrappers, for every kind of handle: a wrapper that
// FromHandle made stays valid until the outermost loop goes idle, whatever happens to its handle.
// And what the layer keeps beside a handle is never found through the same value come back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/afx_gdi.h"
#include "platform/afx_menu.h"
#include "platform/afx_wnd.h"
#include "platform/handles/handle_side_table.h"
#include "platform/handles/handle_table.h"
#include "tests/platform/window_test_support.h"

namespace {

using WrapperLifetime = window_test::RecorderWindowTest;

template <typename Handle>
std::uintptr_t Value(Handle handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

template <typename Handle>
Handle As(std::uintptr_t value)
{
    return reinterpret_cast<Handle>(value);
}

struct WrapperKind {
    const char* name;
    std::function<std::uintptr_t()> make;
    std::function<void*(std::uintptr_t)> fromHandle;
    std::function<std::uintptr_t(void*)> heldHandle;
    std::function<bool(void*)> callWorks; // a call through the wrapper that needs a live handle
    std::function<void(std::uintptr_t)> destroy;
};

TEST_F(WrapperLifetime, ATemporaryOutlivesItsHandleUntilTheIdleStep)
{
    const WrapperKind kinds[] = {
        {"window", [] { return Value(window_test::MakeTopLevel({10, 40, 100, 100})); },
         [](std::uintptr_t h) -> void* { return CWnd::FromHandle(As<HWND>(h)); },
         [](void* w) { return Value(static_cast<CWnd*>(w)->m_hWnd); },
         [](void* w) { return static_cast<CWnd*>(w)->GetStyle() != 0; },
         [](std::uintptr_t h) { DestroyWindow(As<HWND>(h)); }},
        {"GDI object", [] { return Value(CreatePen(PS_SOLID, 1, RGB(1, 2, 3))); },
         [](std::uintptr_t h) -> void* { return CPen::FromHandle(As<HPEN>(h)); },
         [](void* w) { return Value(static_cast<CPen*>(w)->m_hObject); },
         [](void* w) {
             LOGPEN pen{};
             return static_cast<CPen*>(w)->GetObject(sizeof pen, &pen) != 0;
         },
         [](std::uintptr_t h) { DeleteObject(As<HGDIOBJ>(h)); }},
        {"device context", [] { return Value(CreateCompatibleDC(nullptr)); },
         [](std::uintptr_t h) -> void* { return CDC::FromHandle(As<HDC>(h)); },
         [](void* w) { return Value(static_cast<CDC*>(w)->m_hDC); },
         [](void* w) { return static_cast<CDC*>(w)->GetDeviceCaps(BITSPIXEL) != 0; },
         [](std::uintptr_t h) { DeleteDC(As<HDC>(h)); }},
        // The menu destroyed under its wrapper was read after being freed before the one rule.
        {"menu",
         [] {
             HMENU menu = CreatePopupMenu();
             AppendMenuW(menu, MF_STRING, 1, L"One");
             return Value(menu);
         },
         [](std::uintptr_t h) -> void* { return CMenu::FromHandle(As<HMENU>(h)); },
         [](void* w) { return Value(static_cast<CMenu*>(w)->m_hMenu); },
         [](void* w) { return static_cast<CMenu*>(w)->GetMenuItemCount() == 1; },
         [](std::uintptr_t h) { DestroyMenu(As<HMENU>(h)); }},
    };
    for (const WrapperKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::uintptr_t handle = kind.make();
        void* wrapper = kind.fromHandle(handle);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(kind.fromHandle(handle), wrapper) << "one temporary per handle";
        EXPECT_TRUE(kind.callWorks(wrapper));

        kind.destroy(handle);
        EXPECT_EQ(kind.heldHandle(wrapper), handle) << "still there, holding its stale handle";
        EXPECT_FALSE(kind.callWorks(wrapper)) << "which every call refuses";

        std::uintptr_t next = kind.make();
        void* fresh = kind.fromHandle(next);
        EXPECT_NE(fresh, wrapper) << "the next handle gets a wrapper of its own";
        EXPECT_EQ(kind.heldHandle(fresh), next);
        EXPECT_EQ(kind.heldHandle(wrapper), handle);
        kind.destroy(next);
    }
    // The idle step frees every temporary; the sanitizer build sees a use after that, or a leak.
    screen.RunUntilIdle();
}

TEST_F(WrapperLifetime, AnOwnerOfAMenuDestroyedWithItsParentLetsGoOfIt)
{
    CMenu parent;
    ASSERT_TRUE(parent.CreatePopupMenu());
    CMenu child;
    ASSERT_TRUE(child.CreatePopupMenu());
    HMENU childMenu = child.m_hMenu;
    ASSERT_TRUE(parent.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(childMenu), L"Child"));
    CMenu* temporary = parent.GetSubMenu(0);
    EXPECT_EQ(temporary, &child) << "an attached owner, not a temporary";
    EXPECT_TRUE(parent.DestroyMenu());
    EXPECT_FALSE(IsMenu(childMenu));
    EXPECT_EQ(child.m_hMenu, nullptr);
    EXPECT_FALSE(child.DestroyMenu()) << "nothing left to destroy";
}

TEST(HandleSideTable, AHandleValueThatComesBackFindsNothingKeptForItsEarlierObject)
{
    using platform::HandleKind;
    auto object = std::make_shared<platform::HandleObject>();
    platform::HandleSideTable<int> kept(HandleKind::Other);
    std::uintptr_t first = platform::AddHandle(HandleKind::Other, object);
    ASSERT_NE(first, 0u);
    *kept.Add(first) = 7;
    EXPECT_EQ(*kept.Find(first), 7);
    EXPECT_EQ(kept.Add(first + 1), nullptr) << "nothing is kept for a handle that names nothing";

    // The object goes without its entry being removed, as a window tree forgotten at the screen's
    // end does; its slot is used again until its generation wraps and the same value comes back.
    platform::RemoveHandle(first, HandleKind::Other);
    std::uintptr_t again = 0;
    for (int i = 0; i < 20'000'000 && again != first; ++i) {
        again = platform::AddHandle(HandleKind::Other, object);
        if (again != first)
            platform::RemoveHandle(again, HandleKind::Other);
    }
    ASSERT_EQ(again, first) << "the handle value came back";
    EXPECT_EQ(kept.Find(again), nullptr) << "the newcomer finds nothing";
    ASSERT_NE(kept.Add(again), nullptr);
    EXPECT_EQ(*kept.Add(again), 0) << "and starts afresh";
    platform::RemoveHandle(again, HandleKind::Other);
}

} // namespace
