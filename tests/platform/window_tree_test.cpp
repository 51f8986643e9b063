// Creating and destroying windows, their geometry, relations, z-order and the shell's windows.
#include <gtest/gtest.h>

#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

using namespace window_test;

namespace {

// Checks windows against a headless device by creating, moving and destroying them and reading
// back what they were sent. RegisterRecorders sets up the "Recorder" class, whose messages end up
// in Log(), where Messages picks them by window and Only picks them by message. The handler given
// to SetHandler sees messages as they arrive: returning false lets one take its usual course,
// returning true answers it with *result. Log and handler are shared by all windows of a test, so
// tests clear the log just before the step they measure.
class WindowTree : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override { RegisterRecorders(); }
    void TearDown() override
    {
        // Handlers capture the test's locals by reference, and those are gone once the body has
        // returned. The handler therefore has to go before the base class tears down and might
        // still cause messages.
        SetHandler(nullptr);
        HeadlessDeviceTest::TearDown();
    }
};

TEST_F(WindowTree, CreationSendsNcCreateCreateSizeMoveWithTheWholeWindowSize)
{
    HWND parent = MakeTopLevel({0, 30, 480, 600});
    int tag = 7;
    CREATESTRUCTW seenCreate{};
    bool visibleDuringCreate = true;
    SetHandler([&](HWND w, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_CREATE) {
            // The structure is copied because the pointer in lParam is good only while WM_CREATE
            // is being handled, and the checks run after CreateWindowExW has returned.
            seenCreate = *reinterpret_cast<CREATESTRUCTW*>(l);
            visibleDuringCreate = IsWindowVisible(w);
        }
        return false;
    });
    // Drops what the parent logged during its own creation.
    Log().clear();
    // For a WS_CHILD window the menu argument carries the control id, here 5, which GetDlgCtrlID
    // and GetDlgItem give back below.
    HWND child = CreateWindowExW(0, L"Recorder", L"WndDrawPad", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 100, 50,
                                 parent, reinterpret_cast<HMENU>(5), nullptr, &tag);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(Messages(child, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_EQ(seenCreate.lpCreateParams, &tag);
    // The create structure carries the outer size, border included, while WM_SIZE further down
    // reports the client area.
    EXPECT_EQ(seenCreate.cx, 100);
    EXPECT_EQ(seenCreate.cy, 50);
    EXPECT_EQ(seenCreate.x, 10);
    EXPECT_EQ(seenCreate.y, 20);
    EXPECT_EQ(seenCreate.hwndParent, parent);
    EXPECT_FALSE(visibleDuringCreate) << "WS_VISIBLE takes effect after WM_CREATE";
    EXPECT_TRUE(IsWindowVisible(child));

    auto sizes = Only({WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    // Width is in the low word and height in the high word: 100 - 1 - 1 = 98 and 50 - 1 - 1 = 48.
    EXPECT_EQ(LOWORD(sizes.back().lParam), 98) << "a border takes a pixel on each side";
    EXPECT_EQ(HIWORD(sizes.back().lParam), 48);
    wchar_t text[32];
    // The returned length leaves out the terminating null.
    EXPECT_EQ(GetWindowTextW(child, text, 32), 10);
    EXPECT_STREQ(text, L"WndDrawPad");
    EXPECT_EQ(GetDlgCtrlID(child), 5);
    EXPECT_EQ(GetDlgItem(parent, 5), child);
    EXPECT_EQ(GetParent(child), parent);
}

TEST_F(WindowTree, CreationFailsCleanly)
{
    // The two messages refuse in different ways: WM_CREATE with -1, WM_NCCREATE with zero.
    struct Case {
        const char* why;
        UINT refuse; // message answered with failure
        LRESULT answer;
    } cases[] = {
        {"WM_CREATE answers -1", WM_CREATE, -1},
        {"WM_NCCREATE answers FALSE", WM_NCCREATE, FALSE},
    };
    for (const Case& c : cases) {
        Log().clear();
        SetHandler([&](HWND, UINT m, WPARAM, LPARAM, LRESULT* result) {
            // Every other message takes its normal course, so creation can fail only at the step
            // the row names.
            if (m != c.refuse)
                return false;
            *result = c.answer;
            return true;
        });
        HWND w = MakeTopLevel({0, 0, 50, 50});
        EXPECT_EQ(w, nullptr) << c.why;
        ASSERT_FALSE(Log().empty());
        // The caller got null, so the log is the one place to learn the handle the half-made
        // window had. It must already be dead.
        EXPECT_FALSE(IsWindow(Log().front().window)) << c.why;
        // Even a window refused at WM_NCCREATE gets WM_NCDESTROY as its last message, so a
        // procedure can free its per-window data there.
        EXPECT_EQ(Log().back().message, static_cast<UINT>(WM_NCDESTROY)) << c.why;
    }
    // The handler refers to the loop's row, which is out of scope now, and the failures below must
    // come from the arguments alone.
    SetHandler(nullptr);
    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExW(0, L"Recorder", L"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr)
        << "a child needs a parent";
}

TEST_F(WindowTree, DestroyTellsTheWindowThenItsChildrenAndFreesChildrenFirst)
{
    HWND owner = MakeTopLevel({0, 30, 480, 600});
    HWND popup = CreateWindowExW(0, L"Recorder", L"owned", WS_POPUP | WS_VISIBLE, 10, 40, 100, 100, owner, nullptr,
                                 nullptr, nullptr);
    // The ids do not follow creation order: first is 1, its child is 3 and second is 2. Both
    // children of owner are made in the order the destroy messages are expected.
    HWND first = MakeChild(owner, {0, 0, 100, 100}, 1);
    HWND grandchild = MakeChild(first, {0, 0, 10, 10}, 3);
    HWND second = MakeChild(owner, {100, 0, 200, 100}, 2);
    EXPECT_EQ(GetParent(popup), owner) << "a pop-up reports its owner as its parent";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);

    bool childrenAliveDuringParentDestroy = false;
    SetHandler([&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
        // Handles are tested while the owner handles WM_DESTROY, since a parent may still want to
        // read its children's state at that point.
        if (w == owner && m == WM_DESTROY)
            childrenAliveDuringParentDestroy = IsWindow(first) && IsWindow(grandchild) && IsWindow(second);
        return false;
    });
    Log().clear();
    EXPECT_TRUE(DestroyWindow(owner));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : Only({WM_DESTROY, WM_NCDESTROY}))
        order.emplace_back(s.window, s.message);
    // WM_DESTROY runs from the parent down and WM_NCDESTROY from the leaves up. So first gets
    // WM_DESTROY before grandchild but WM_NCDESTROY after it, and owner is the last to go.
    std::vector<std::pair<HWND, UINT>> expected = {
        {popup, WM_DESTROY},        {popup, WM_NCDESTROY}, // owned windows go first, whole
        {owner, WM_DESTROY},        {first, WM_DESTROY},   {grandchild, WM_DESTROY}, {second, WM_DESTROY},
        {grandchild, WM_NCDESTROY}, {first, WM_NCDESTROY}, {second, WM_NCDESTROY},   {owner, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(childrenAliveDuringParentDestroy);
    for (HWND w : {owner, popup, first, grandchild, second})
        EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(DestroyWindow(owner)) << "a handle that is gone stays gone";
}

TEST_F(WindowTree, DestroyingFromInsideWmDestroyDoesNotRecurse)
{
    HWND w = MakeTopLevel({0, 30, 100, 100});
    int destroys = 0;
    SetHandler([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_DESTROY) {
            ++destroys;
            // The nested call is refused because the window is already being destroyed. The outer
            // call still finishes and returns TRUE, and the count stays at 1.
            EXPECT_FALSE(DestroyWindow(h));
        }
        return false;
    });
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(destroys, 1);
}

TEST_F(WindowTree, FrameStylesTakeTheirWidthsFromTheClientArea)
{
    // These widths are asked of the platform, so the rows hold if a metric changes. Only the plain
    // border is written out, as one pixel a side.
    int caption = GetSystemMetrics(SM_CYCAPTION);
    int frame = GetSystemMetrics(SM_CXDLGFRAME);
    int edge = GetSystemMetrics(SM_CXEDGE);
    int scroll = GetSystemMetrics(SM_CXVSCROLL);
    // Each row describes a window 200 by 100 on the outside. WS_CAPTION already contains the
    // border and dialog frame bits, yet only the dialog frame's width and the caption's height are
    // taken off. The scroll bar takes its width from the right, so the origin stays put. Border
    // and client edge add up: 200 - 2 - 2 * edge.
    struct Case {
        const char* why;
        DWORD style;
        DWORD exStyle;
        int clientWidth;
        int clientHeight;
        POINT clientOrigin; // client (0, 0) on the screen for a window at (100, 100)
    } cases[] = {
        {"no frame", 0, 0, 200, 100, {100, 100}},
        {"border", WS_BORDER, 0, 198, 98, {101, 101}},
        {"dialog frame", WS_DLGFRAME, 0, 200 - 2 * frame, 100 - 2 * frame, {100 + frame, 100 + frame}},
        {"caption", WS_CAPTION, 0, 200 - 2 * frame, 100 - 2 * frame - caption, {100 + frame, 100 + frame + caption}},
        {"client edge", 0, WS_EX_CLIENTEDGE, 200 - 2 * edge, 100 - 2 * edge, {100 + edge, 100 + edge}},
        {"vertical scroll bar", WS_VSCROLL, 0, 200 - scroll, 100, {100, 100}},
        {"border and edge", WS_BORDER, WS_EX_CLIENTEDGE, 198 - 2 * edge, 98 - 2 * edge, {101 + edge, 101 + edge}},
    };
    for (const Case& c : cases) {
        // WS_POPUP brings no frame of its own, so the client area shrinks only by what the row's
        // styles ask for.
        HWND w = CreateWindowExW(c.exStyle, L"Recorder", L"", WS_POPUP | c.style, 100, 100, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        RECT client{};
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, c.clientWidth) << c.why;
        EXPECT_EQ(client.bottom, c.clientHeight) << c.why;
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin.x, c.clientOrigin.x) << c.why;
        EXPECT_EQ(origin.y, c.clientOrigin.y) << c.why;
        RECT rect{};
        GetWindowRect(w, &rect);
        EXPECT_EQ(rect.left, 100);
        // The outer rectangle does not depend on the frame: 100 + 200 = 300 in each row.
        EXPECT_EQ(rect.right, 300) << c.why;
        // The way back: growing the client size by the frame must give the outer width of 200
        // again, in the scroll bar's row too.
        RECT adjusted{0, 0, c.clientWidth, c.clientHeight};
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        EXPECT_EQ(adjusted.right - adjusted.left, 200) << c.why;
        DestroyWindow(w);
    }
}

TEST_F(WindowTree, NestedChildrenMapBetweenClientAndScreen)
{
    // The one-pixel border puts top's client origin at (1, 27) on the screen. The child's window
    // then starts at (11, 47) and its client area at (12, 48).
    HWND top = MakeTopLevel({0, 26, 480, 640}, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND child = MakeChild(top, {10, 20, 210, 220}, 1, WS_CHILD | WS_VISIBLE | WS_BORDER);
    POINT p{-5, 7}; // client points may lie outside the client area
    ClientToScreen(child, &p);
    // Left to right: top's border, the child's place, the child's border, the point. That gives 7,
    // and 55 for y below.
    EXPECT_EQ(p.x, 1 + 10 + 1 - 5);
    EXPECT_EQ(p.y, 26 + 1 + 20 + 1 + 7);
    ScreenToClient(child, &p);
    EXPECT_EQ(p.x, -5);
    EXPECT_EQ(p.y, 7);
    RECT rect{};
    GetWindowRect(child, &rect);
    // The child's own border is part of its window rectangle, so it is not added here: 1 + 10 = 11
    // and 26 + 1 + 20 = 47.
    EXPECT_EQ(rect.left, 11);
    EXPECT_EQ(rect.top, 47);
    POINT q{0, 0};
    // Going from client to client, top's border and place on the screen cancel out, leaving 10 + 1
    // and 20 + 1.
    MapWindowPoints(child, top, &q, 1);
    EXPECT_EQ(q.x, 11);
    EXPECT_EQ(q.y, 21);
}

TEST_F(WindowTree, MovingSendsSizeOnlyForANewSizeAndMoveOnlyForANewPlace)
{
    HWND top = MakeTopLevel({0, 30, 480, 600});
    HWND child = MakeChild(top, {0, 0, 100, 100}, 1);
    // The rows run in order on one child, each starting where the last one left it. "Resized only"
    // keeps the (10, 10) set by the row before, so reordering the rows changes which messages are
    // due.
    struct Case {
        const char* why;
        RECT to;
        bool size;
        bool move;
    } cases[] = {
        {"same place and size", {0, 0, 100, 100}, false, false},
        {"moved only", {10, 10, 110, 110}, false, true},
        {"resized only", {10, 10, 60, 90}, true, false},
        {"both", {0, 0, 80, 80}, true, true},
    };
    for (const Case& c : cases) {
        Log().clear();
        // MoveWindow takes a width and height, not a right and bottom edge.
        MoveWindow(child, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top, TRUE);
        EXPECT_EQ(Messages(child, {WM_SIZE}).size(), c.size ? 1u : 0u) << c.why;
        EXPECT_EQ(Messages(child, {WM_MOVE}).size(), c.move ? 1u : 0u) << c.why;
        RECT client{};
        GetClientRect(child, &client);
        EXPECT_EQ(client.right, c.to.right - c.to.left) << c.why;
    }
}

TEST_F(WindowTree, WindowLongsTextAndIds)
{
    HWND w = MakeTopLevel({0, 30, 100, 100});
    int object = 0;
    // Window longs are pointer-sized here, which the exchange of window procedures below relies on
    // as well.
    SetWindowLongW(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongW(w, GWL_USERDATA)), &object) << "a pointer survives whole";
    EXPECT_TRUE(GetWindowLongW(w, GWL_STYLE) & WS_VISIBLE);
    SetWindowLongW(w, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE), WS_EX_CLIENTEDGE);

    // Subclassing: the new procedure sees the message first and hands it on.
    static WNDPROC previous = nullptr;
    // A lambda used as a WNDPROC cannot capture, so the counter and the earlier procedure are
    // statics.
    static int subclassed = 0;
    // Read before the exchange, because the new procedure needs it from its first message on.
    previous = reinterpret_cast<WNDPROC>(GetWindowLongW(w, GWL_WNDPROC));
    // The unary plus turns the lambda into a plain function pointer, which the cast requires.
    SetWindowLongW(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                       if (m == WM_USER + 1)
                           ++subclassed;
                       return CallWindowProcW(previous, h, m, wp, lp);
                   }));
    Log().clear();
    SendMessageW(w, WM_USER + 1, 0, 0);
    EXPECT_EQ(subclassed, 1);
    // One count above and one log entry here show that both procedures ran, each once.
    EXPECT_EQ(Log().size(), 1u);

    SetWindowTextW(w, L"Scrive-Lark");
    wchar_t shortBuffer[6];
    // Six places hold five characters and the null, so the text is cut to fit, while
    // GetWindowTextLengthW still reports all 11.
    EXPECT_EQ(GetWindowTextW(w, shortBuffer, 6), 5);
    EXPECT_STREQ(shortBuffer, L"Scriv");
    EXPECT_EQ(GetWindowTextLengthW(w), 11);
    wchar_t className[32];
    EXPECT_EQ(GetClassNameW(w, className, 32), 8);
    EXPECT_STREQ(className, L"Recorder");
}

TEST_F(WindowTree, ShellWindowsAreThereAndTheButtonHides)
{
    HWND taskBar = FindWindowW(L"HHTaskBar", nullptr);
    ASSERT_NE(taskBar, nullptr);
    RECT bar{};
    GetWindowRect(taskBar, &bar);
    EXPECT_EQ(bar.left, 0);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.right, 480);
    EXPECT_EQ(bar.bottom - bar.top, 26);

    HWND sip = FindWindowW(L"ms_sipbutton", nullptr);
    ASSERT_NE(sip, nullptr) << "class names are matched without regard to case";
    RECT button{};
    GetWindowRect(sip, &button);
    // The button sits in the bottom right corner of the 480 by 640 screen.
    EXPECT_EQ(button.right, 480);
    EXPECT_EQ(button.bottom, 640);
    EXPECT_TRUE(IsWindowVisible(sip));
    // ShowWindow returns whether the window was visible before the call, hence TRUE when hiding
    // and FALSE when showing again.
    EXPECT_TRUE(ShowWindow(sip, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(sip));
    EXPECT_EQ(FindWindowW(L"MS_SIPBUTTON", nullptr), sip) << "a hidden window is still found";
    EXPECT_FALSE(ShowWindow(sip, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(sip));

    HWND main = MakeTopLevel({0, 26, 480, 640});
    SetWindowTextW(main, L"Scrive-Lark");
    // Class and title must both match when both are given, and a null one matches anything.
    EXPECT_EQ(FindWindowW(L"Recorder", L"Scrive-Lark"), main);
    EXPECT_EQ(FindWindowW(nullptr, L"Scrive-Lark"), main);
    EXPECT_EQ(FindWindowW(L"Recorder", L"Other"), nullptr);
    EXPECT_EQ(GetActiveWindow(), main) << "showing the shell's windows never took activation";
}

TEST_F(WindowTree, ScreenSizesAndMetrics)
{
    // The last row has the first row's width of 480 but the small icons, so width alone does not
    // decide the icon size.
    struct Case {
        int width;
        int height;
        int icon; // icons grow on screens with the higher dpi
    } cases[] = {{480, 640, 64}, {240, 320, 32}, {640, 480, 64}, {480, 272, 32}};
    for (const Case& c : cases) {
        // The calls below name no device, yet must answer for this one. It is gone at the end of
        // each turn, before the next size starts.
        test_support::HeadlessDevice other(c.width, c.height);
        ASSERT_TRUE(other.Screen().Started());
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height);
        EXPECT_EQ(GetSystemMetrics(SM_CXICON), c.icon);
        EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
        HWND taskBar = FindWindowW(L"HHTaskBar", nullptr);
        RECT bar{};
        GetWindowRect(taskBar, &bar);
        EXPECT_EQ(bar.right, c.width);
        EXPECT_EQ(bar.bottom, 26);
    }
    // An unsupported size does not fail in the constructor; Started() reports it.
    platform::HeadlessScreen odd(300, 300);
    EXPECT_FALSE(odd.Started()) << "the device does not come in that size";
}

TEST_F(WindowTree, AStaleOrForeignWindowHandleIsRefusedAndNamesNoNewWindow)
{
    HWND first = MakeTopLevel({0, 26, 100, 100});
    ASSERT_TRUE(DestroyWindow(first));
    // Made straight after the destroy, when reuse of the freed handle value is most likely.
    HWND second = MakeTopLevel({0, 26, 100, 100});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(DestroyWindow(first)) << "destroyed twice";
    EXPECT_EQ(SetWindowTextW(first, L"stale"), FALSE);
    EXPECT_FALSE(PostMessageW(first, WM_APP, 0, 0));
    EXPECT_TRUE(IsWindow(second)) << "the stale destroy must not reach the window made after";

    // A live handle of another kind must be refused too. The brush can still be deleted
    // afterwards, so the refused DestroyWindow left it alone, and the same holds the other way
    // round for DeleteObject on a window.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(brush)));
    EXPECT_FALSE(DestroyWindow(reinterpret_cast<HWND>(brush)));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(second)));
    EXPECT_TRUE(IsWindow(second));
}

TEST_F(WindowTree, ATopLevelWindowWhoseParentIsTheDesktopHasNoOwner)
{
    HWND desktop = GetDesktopWindow();
    // Neither style includes WS_CHILD, so the parent argument would normally name an owner. The
    // desktop given there counts as no owner at all.
    for (DWORD style : {DWORD(WS_POPUP), DWORD(WS_OVERLAPPED)}) {
        HWND w = CreateWindowExW(0, L"Recorder", L"top", style, 0, 26, 50, 50, desktop, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr) << style;
        EXPECT_EQ(GetWindow(w, GW_OWNER), nullptr) << style;
        EXPECT_EQ(GetParent(w), nullptr) << style;
        EXPECT_TRUE(DestroyWindow(w));
    }
}

} // namespace
