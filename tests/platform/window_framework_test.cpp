// The framework's window classes: runtime classes, message maps with every handler shape, command
// routing, creation through CWnd, self-deleting windows, the paint and client DCs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc.h"
#include "tests/support/headless_device.h"

namespace {

// One log for all probe windows, so a test can check the order of calls across several windows. It
// outlives a test, which is why SetUp empties it.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void Note(const std::string& call) { Calls().push_back(call); }

// A window that writes its handler calls to the shared log and deletes itself when its window is
// gone. It must therefore be created with new, and a pointer to it is dead once DestroyWindow or a
// failed Create has returned.
class ProbeWnd : public CWnd {
    DECLARE_DYNAMIC(ProbeWnd)
public:
    int createAnswer = 0;
    bool erase = true;
    CPoint lastPoint;
    UINT lastFlags = 0;
    // Set by the destructor. The flag belongs to the test and has to outlive the window, since the
    // object itself cannot be asked after its deletion.
    bool* deleted = nullptr;
    std::vector<UINT> commands;
    bool disable32791 = false;

    ~ProbeWnd() override
    {
        if (deleted)
            *deleted = true;
    }

protected:
    // The framework calls this last, after the window has been detached, so the object can free
    // itself here. Nothing may touch a member after the delete.
    void PostNcDestroy() override
    {
        Note("PostNcDestroy");
        delete this;
    }
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        Note("OnCreate " + std::to_string(cs->cx) + "x" + std::to_string(cs->cy));
        return createAnswer;
    }
    void OnDestroy()
    {
        Note("OnDestroy");
        CWnd::OnDestroy();
    }
    void OnPaint()
    {
        // The constructor begins the paint, which sends the erase message when one is due, and the
        // destructor ends it. That puts OnEraseBkgnd ahead of OnPaint in the log.
        CPaintDC dc(this);
        // Larger than the windows used here; the DC clips the fill to the client area, so a border
        // keeps its own colour.
        dc.FillSolidRect(0, 0, 1000, 1000, RGB(0, 128, 0));
        Note("OnPaint");
    }
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        Note(pDC ? "OnEraseBkgnd dc" : "OnEraseBkgnd null");
        return erase ? CWnd::OnEraseBkgnd(pDC) : TRUE;
    }
    void OnLButtonDown(UINT nFlags, CPoint point)
    {
        lastFlags = nFlags;
        lastPoint = point;
        Note("OnLButtonDown");
        // Capture keeps moves and the release coming to this window when the stylus leaves it;
        // OnLButtonUp gives it back.
        SetCapture();
    }
    void OnLButtonDblClk(UINT, CPoint point)
    {
        lastPoint = point;
        Note("OnLButtonDblClk");
    }
    void OnMouseMove(UINT nFlags, CPoint point)
    {
        lastFlags = nFlags;
        lastPoint = point;
        Note("OnMouseMove");
    }
    void OnLButtonUp(UINT nFlags, CPoint point)
    {
        lastFlags = nFlags;
        lastPoint = point;
        Note("OnLButtonUp");
        ReleaseCapture();
    }
    void OnSize(UINT nType, int cx, int cy)
    {
        Note("OnSize " + std::to_string(nType) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnTimer(UINT_PTR nIDEvent)
    {
        Note("OnTimer " + std::to_string(nIDEvent));
        CWnd::OnTimer(nIDEvent);
    }
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        Note("OnDrawItem " + std::to_string(nIDCtl) + " " + std::to_string(lpDrawItemStruct->itemID));
    }
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
    {
        lpMeasureItemStruct->itemWidth = 64;
        lpMeasureItemStruct->itemHeight = 32;
        Note("OnMeasureItem " + std::to_string(nIDCtl));
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT)
    {
        Note("OnKeyDown " + std::to_string(nChar) + " " + std::to_string(nRepCnt));
    }
    void OnSetFocus(CWnd*) { Note("OnSetFocus"); }
    void OnKillFocus(CWnd*) { Note("OnKillFocus"); }
    void OnClose()
    {
        Note("OnClose");
        CWnd::OnClose();
    }
    void OnNew() { commands.push_back(32806); }
    void OnPopupItem(UINT nID) { commands.push_back(nID); }
    // Asked before OnColor runs as well: if it disables the command, the command is dropped.
    void OnUpdateColor(CCmdUI* pCmdUI) { pCmdUI->Enable(!disable32791); }
    void OnColor() { commands.push_back(32791); }
    LRESULT OnCustom(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); }
    void OnItemChanged(NMHDR* header, LRESULT* result)
    {
        Note("OnNotify " + std::to_string(header->idFrom));
        *result = 7;
    }
    DECLARE_MESSAGE_MAP()
};

// Records the name and the base class but no way to create an object, so CreateObject returns null
// for this class.
IMPLEMENT_DYNAMIC(ProbeWnd, CWnd)

BEGIN_MESSAGE_MAP(ProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CLOSE()
    ON_COMMAND(32806, OnNew)
    ON_COMMAND_RANGE(4001, 4005, OnPopupItem)
    ON_UPDATE_COMMAND_UI(32791, OnUpdateColor)
    ON_COMMAND(32791, OnColor)
    ON_MESSAGE(WM_USER + 10, OnCustom)
    ON_NOTIFY(100, 55, OnItemChanged)
END_MESSAGE_MAP()

// A class derived further, with a map that overrides one handler and keeps the rest.
class DerivedProbe : public ProbeWnd {
    DECLARE_DYNCREATE(DerivedProbe)
protected:
    // Not virtual: it runs because the search starts in this class's own map. Messages without an
    // entry there go on to the map of ProbeWnd.
    void OnKeyDown(UINT nChar, UINT, UINT) { Note("Derived OnKeyDown " + std::to_string(nChar)); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(DerivedProbe, ProbeWnd)

BEGIN_MESSAGE_MAP(DerivedProbe, ProbeWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// The handlers whose arguments come from both message parameters or from lParam alone.
class StateProbe : public CWnd {
public:
    CWnd* captureTakenBy = nullptr;
    // 99 is no activation state, so a message that never arrives cannot pass for one.
    UINT activateState = 99;
    CWnd* activateOther = nullptr;
    std::vector<BOOL> shows;
    CPoint moved{-1, -1};

protected:
    void OnCaptureChanged(CWnd* pWnd) { captureTakenBy = pWnd; }
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
    {
        activateState = nState;
        activateOther = pWndOther;
        CWnd::OnActivate(nState, pWndOther, bMinimized);
    }
    void OnShowWindow(BOOL bShow, UINT) { shows.push_back(bShow); }
    void OnMove(int x, int y) { moved = CPoint(x, y); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StateProbe, CWnd)
    ON_WM_CAPTURECHANGED()
    ON_WM_ACTIVATE()
    ON_WM_SHOWWINDOW()
    ON_WM_MOVE()
END_MESSAGE_MAP()

class WindowFramework : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        Calls().clear();
        host = new ProbeWnd;
        ASSERT_TRUE(host->CreateEx(0, nullptr, L"host", WS_POPUP | WS_VISIBLE, 0, 26, 480, 614, nullptr, nullptr));
        screen.RunUntilIdle();
        // Drops the log entries of the host's own creation and first paint, so a test sees just
        // what it causes.
        Calls().clear();
    }
    // A bordered child like the canvas: client (1, 1) inside its window at (40, 60) of the host.
    ProbeWnd* MakeCanvas(bool* deleted = nullptr)
    {
        auto* canvas = new ProbeWnd;
        // Set before Create, since a failed creation already deletes the object.
        canvas->deleted = deleted;
        // 200 by 200 with a border of one pixel leaves a client of 198 by 198. The host has no
        // border and sits at (0, 26), so that client starts on the screen at 0 + 40 + 1 = 41
        // across and 26 + 60 + 1 = 87 down, the origin used in the tests below.
        CRect rect(40, 60, 240, 260);
        EXPECT_TRUE(canvas->Create(nullptr, L"WndDrawPad", WS_VISIBLE | WS_BORDER, rect, host, 1001));
        return canvas;
    }
    ProbeWnd* host = nullptr;
};

TEST_F(WindowFramework, RuntimeClassesNameThemselvesAndKnowTheirBases)
{
    EXPECT_STREQ(RUNTIME_CLASS(ProbeWnd)->m_lpszClassName, "ProbeWnd");
    EXPECT_TRUE(host->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(host->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(host->IsKindOf(RUNTIME_CLASS(DerivedProbe)));
    EXPECT_EQ(RUNTIME_CLASS(ProbeWnd)->CreateObject(), nullptr) << "not dynamically creatable";
    CObject* made = RUNTIME_CLASS(DerivedProbe)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "DerivedProbe");
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(ProbeWnd)));
    // This object has no window, so PostNcDestroy will not free it.
    delete made;
}

TEST_F(WindowFramework, CreateMakesAChildOfTheDefaultClassWithTheWholeSize)
{
    ProbeWnd* canvas = MakeCanvas();
    EXPECT_EQ(Calls().front(), "OnCreate 200x200") << "the creation size includes the border";
    EXPECT_EQ(CWnd::FromHandlePermanent(canvas->m_hWnd), canvas);
    EXPECT_EQ(canvas->GetParent(), host);
    EXPECT_EQ(host->GetDlgItem(1001), canvas);
    EXPECT_TRUE(canvas->GetStyle() & WS_CHILD) << "Create makes child windows";
    CRect client;
    canvas->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 198);
    wchar_t className[32];
    GetClassNameW(canvas->m_hWnd, className, 32);
    WNDCLASSW info{};
    ASSERT_TRUE(GetClassInfoW(nullptr, className, &info));
    EXPECT_TRUE(info.style & CS_DBLCLKS);
    CString text;
    canvas->GetWindowText(text);
    EXPECT_EQ(text, CString(L"WndDrawPad"));
}

TEST_F(WindowFramework, FailingOnCreateFailsCreationAndTheObjectDeletesItself)
{
    bool deleted = false;
    auto* w = new ProbeWnd;
    w->deleted = &deleted;
    w->createAnswer = -1;
    // OnCreate returns -1, the half-made window is destroyed, and PostNcDestroy deletes the object
    // before Create returns. From here on w is dangling and the local flag is read instead.
    EXPECT_FALSE(w->Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 10, 10), host, 7));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(Calls().back(), "PostNcDestroy");
    EXPECT_EQ(::GetDlgItem(host->m_hWnd, 7), nullptr);
}

TEST_F(WindowFramework, DestroyingTheParentDeletesSelfDeletingChildrenAndEndsTheLoopForTheMainWindow)
{
    bool canvasDeleted = false;
    ProbeWnd* canvas = MakeCanvas(&canvasDeleted);
    // Kept aside because canvas is freed along with its window.
    HWND canvasHandle = canvas->m_hWnd;
    CWinApp app;
    app.m_pMainWnd = host;
    EXPECT_EQ(AfxGetMainWnd(), host);
    Calls().clear();
    // WM_DESTROY goes to the parent and then the child; WM_NCDESTROY, which leads to
    // PostNcDestroy, reaches the child first. So both OnDestroy entries precede the deletions.
    host->DestroyWindow();
    EXPECT_TRUE(canvasDeleted);
    EXPECT_FALSE(IsWindow(canvasHandle));
    EXPECT_EQ(CWnd::FromHandlePermanent(canvasHandle), nullptr);
    // The host had the focus; it loses it first.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"OnKillFocus", "OnDestroy", "OnDestroy", "PostNcDestroy", "PostNcDestroy"}));
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    screen.RunUntilIdle();
    EXPECT_TRUE(screen.QuitRequested()) << "the main window's end ends the message loop";
}

TEST_F(WindowFramework, StylusHandlersGetClientPointsAndFlagsThroughCapture)
{
    ProbeWnd* canvas = MakeCanvas();
    screen.RunUntilIdle();
    Calls().clear();
    // The canvas's client starts at (41, 87) on the screen.
    screen.Press({51, 97});
    EXPECT_EQ(canvas->lastPoint, CPoint(10, 10));
    EXPECT_TRUE(canvas->lastFlags & MK_LBUTTON);
    EXPECT_EQ(CWnd::GetCapture(), canvas);
    // Outside the canvas, so the move arrives through the capture, with negative client
    // coordinates: 11 - 41 = -30 and 47 - 87 = -40.
    screen.MoveTo({11, 47});
    EXPECT_EQ(canvas->lastPoint, CPoint(-30, -40));
    screen.Release({5, 40});
    EXPECT_EQ(canvas->lastPoint, CPoint(-36, -47));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    screen.AdvanceClock(100);
    screen.Tap({60, 100});
    screen.AdvanceClock(100);
    // Same spot, 100 ms after the last tap, so the press becomes a double click. The tap before it
    // was nine pixels to the right of the first press and counted as a new click.
    screen.Tap({60, 100});
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"OnLButtonDown", "OnMouseMove", "OnLButtonUp", "OnLButtonDown", "OnLButtonUp",
                                        "OnLButtonDblClk", "OnLButtonUp"}));
}

TEST_F(WindowFramework, PaintEraseSizeTimerKeysAndFocus)
{
    ProbeWnd* canvas = MakeCanvas();
    screen.RunUntilIdle();
    EXPECT_EQ(screen.Pixel(41, 87), RGB(0, 128, 0)) << "CPaintDC draws at the client origin";
    EXPECT_NE(screen.Pixel(40, 86), RGB(0, 128, 0)) << "and not on the border";
    Calls().clear();
    canvas->Invalidate(TRUE);
    screen.RunUntilIdle();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnEraseBkgnd dc", "OnPaint"}));

    Calls().clear();
    canvas->MoveWindow(40, 60, 100, 50);
    // Sent from inside MoveWindow, before the loop runs. 100 by 50 less the border on both sides
    // is 98 by 48.
    EXPECT_EQ(Calls().front(), "OnSize 0 98x48");

    // Finishes the repaint the new size asked for, so it does not land in the timer's log.
    screen.RunUntilIdle();
    Calls().clear();
    canvas->SetTimer(5, 1000);
    screen.AdvanceClock(1000);
    canvas->KillTimer(5);
    screen.AdvanceClock(1000);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnTimer 5"}));

    Calls().clear();
    canvas->SetFocus();
    screen.Key(VK_LEFT);
    host->SetFocus();
    // Host and canvas are both probes: each move of the focus is a kill and a set.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"OnKillFocus", "OnSetFocus", "OnKeyDown 37 1", "OnKillFocus", "OnSetFocus"}));
}

TEST_F(WindowFramework, OwnerDrawMessagesReachTheirHandlers)
{
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, 4001, 0, 0, 0};
    EXPECT_EQ(host->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), TRUE);
    EXPECT_EQ(measure.itemWidth, 64u);
    EXPECT_EQ(measure.itemHeight, 32u);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = 912;
    host->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnMeasureItem 0", "OnDrawItem 0 912"}));
}

TEST_F(WindowFramework, CommandsRouteThroughTheMapAndDisabledOnesAreDropped)
{
    struct Case {
        const char* why;
        WPARAM wParam;
        bool disabled;
        std::vector<UINT> handled;
    } cases[] = {
        {"a single command", 32806, false, {32806}},
        {"inside a range", 4003, false, {4003}},
        {"the range's last id", 4005, false, {4005}},
        {"outside every entry", 4006, false, {}},
        {"an enabled command with an update handler", 32791, false, {32791}},
        {"disabled by its update handler", 32791, true, {}},
        {"command id 0 is no command", 0, false, {}},
    };
    for (const Case& c : cases) {
        host->commands.clear();
        host->disable32791 = c.disabled;
        // A zero lParam and high word is what a menu choice sends; the low word is the command id.
        host->PostMessage(WM_COMMAND, c.wParam, 0);
        screen.RunUntilIdle();
        EXPECT_EQ(host->commands, c.handled) << c.why;
    }
    CCmdUI state;
    state.m_nID = 9999;
    // TRUE asks for a command without a handler to be disabled. 9999 has none; 32806 has a handler
    // but no update entry, which is enough to enable it.
    state.DoUpdate(host, TRUE);
    EXPECT_FALSE(state.m_bEnabled) << "a command nobody handles is disabled";
    state.m_nID = 32806;
    state.DoUpdate(host, TRUE);
    EXPECT_TRUE(state.m_bEnabled);
}

TEST_F(WindowFramework, MessageAndNotifyEntriesAnswerForTheWindow)
{
    EXPECT_EQ(host->SendMessage(WM_USER + 10, 40, 2), 42);
    // The fields are window, id and code, while ON_NOTIFY takes the code first and then the id. 55
    // matches its entry; 56 below matches none and gets the default answer 0.
    NMHDR header{nullptr, 55, 100};
    EXPECT_EQ(host->SendMessage(WM_NOTIFY, 55, reinterpret_cast<LPARAM>(&header)), 7);
    NMHDR other{nullptr, 56, 100};
    EXPECT_EQ(host->SendMessage(WM_NOTIFY, 56, reinterpret_cast<LPARAM>(&other)), 0);
}

TEST_F(WindowFramework, ADerivedMapOverridesOneHandlerAndInheritsTheRest)
{
    auto* derived = new DerivedProbe;
    ASSERT_TRUE(derived->Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 50), host, 9));
    derived->SetFocus();
    screen.RunUntilIdle();
    Calls().clear();
    screen.Key('A');
    derived->SendMessage(WM_USER + 10, 1, 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Derived OnKeyDown 65"}));
    EXPECT_EQ(derived->SendMessage(WM_USER + 10, 1, 1), 2) << "the base map still answers";
    derived->DestroyWindow();
}

TEST_F(WindowFramework, SubclassedControlsKeepTheirOwnProcedureBehindDefault)
{
    // Static because a lambda used as a window procedure cannot capture; set back to 0 below so
    // that a repeated run starts afresh.
    static int ownCalls = 0;
    ownCalls = 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER + 20) {
            ++ownCalls;
            return 99;
        }
        return DefWindowProcW(w, m, wp, lp);
    };
    wc.lpszClassName = L"OwnControl";
    RegisterClassW(&wc);
    auto* control = new ProbeWnd;
    ASSERT_TRUE(control->Create(L"OwnControl", L"", WS_VISIBLE, CRect(0, 0, 20, 20), host, 12));
    EXPECT_EQ(GetWindowLongW(control->m_hWnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc));
    EXPECT_EQ(control->SendMessage(WM_USER + 20), 99) << "what the map leaves goes to the class's procedure";
    EXPECT_EQ(ownCalls, 1);
}

TEST_F(WindowFramework, PreTranslateMessageSeesMessagesBeforeTheyAreDispatched)
{
    // Has no PostNcDestroy of its own, so unlike the probes it does not delete itself; the test
    // does that after destroying the window.
    class Eater : public CWnd {
    public:
        int eaten = 0;
        BOOL PreTranslateMessage(MSG* pMsg) override
        {
            if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
                ++eaten;
                return TRUE;
            }
            return FALSE;
        }
    };
    auto* eater = new Eater;
    ASSERT_TRUE(eater->CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 26, 100, 100, nullptr, nullptr));
    auto* child = new ProbeWnd;
    ASSERT_TRUE(child->Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 50), eater, 3));
    // Keys go to the window with the focus. The framework asks that window first, then its
    // parents, so the eater gets its turn before dispatch.
    child->SetFocus();
    screen.RunUntilIdle();
    Calls().clear();
    screen.Key(VK_ESCAPE);
    screen.Key(VK_LEFT);
    EXPECT_EQ(eater->eaten, 1) << "the parent saw the child's key first";
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnKeyDown 37 1"}));
    eater->DestroyWindow();
    delete eater;
}

TEST_F(WindowFramework, ClientDcDrawsAtOnceOutsidePainting)
{
    ProbeWnd* canvas = MakeCanvas();
    screen.RunUntilIdle();
    {
        CClientDC dc(canvas);
        // Starts above and left of the client; the clipped rest covers client pixels 0 to 19,
        // screen (41, 87) to (60, 106). The pixel at (61, 107) keeps the green from OnPaint.
        dc.FillSolidRect(-10, -10, 30, 30, RGB(255, 0, 0));
    }
    EXPECT_EQ(screen.Pixel(41, 87), RGB(255, 0, 0));
    EXPECT_EQ(screen.Pixel(60, 106), RGB(255, 0, 0));
    EXPECT_NE(screen.Pixel(40, 86), RGB(255, 0, 0)) << "the border stays";
    EXPECT_EQ(screen.Pixel(61, 107), RGB(0, 128, 0));
}

TEST_F(WindowFramework, FromHandleGivesStandInsForForeignWindows)
{
    HWND taskBar = FindWindowW(L"HHTaskBar", nullptr);
    // No CWnd was created for this window, so the framework makes a temporary one. The same handle
    // gives the same object while it lives, and the caller must not delete it or keep it.
    CWnd* standIn = CWnd::FromHandle(taskBar);
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->m_hWnd, taskBar);
    EXPECT_EQ(CWnd::FromHandle(taskBar), standIn);
    EXPECT_EQ(CWnd::FromHandlePermanent(taskBar), nullptr);
    EXPECT_EQ(CWnd::FindWindow(L"MS_SIPBUTTON", nullptr)->m_hWnd, FindWindowW(L"MS_SIPBUTTON", nullptr));
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(WindowFramework, CaptureActivationShowAndMoveHandlersGetTheirArguments)
{
    // May live on the stack because it does not delete itself; its window is destroyed by hand
    // before it goes out of scope.
    StateProbe probe;
    // Not visible yet, so no WM_SHOWWINDOW has come before ShowWindow, while WM_MOVE has already
    // come during creation.
    ASSERT_TRUE(probe.CreateEx(0, nullptr, L"", WS_POPUP, 10, 40, 100, 100, nullptr, nullptr));
    EXPECT_EQ(probe.moved, CPoint(10, 40));
    probe.ShowWindow(SW_SHOW);
    EXPECT_EQ(probe.shows, std::vector<BOOL>{TRUE});
    EXPECT_EQ(probe.activateState, static_cast<UINT>(WA_ACTIVE));
    EXPECT_EQ(probe.activateOther, host) << "the window that lost activation";
    // The position travels as 16-bit halves of lParam: -20 is 0xFFEC and would read as 65516
    // without the sign.
    probe.MoveWindow(-20, 50, 100, 100);
    EXPECT_EQ(probe.moved, CPoint(-20, 50)) << "positions are signed";
    probe.SetCapture();
    host->SetCapture();
    EXPECT_EQ(probe.captureTakenBy, host) << "WM_CAPTURECHANGED names the new window in lParam";
    ReleaseCapture();
    probe.DestroyWindow();
}

TEST_F(WindowFramework, SetWindowPosTakesThePlacesInTheZOrder)
{
    auto* a = new ProbeWnd;
    auto* b = new ProbeWnd;
    ASSERT_TRUE(a->Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 100, 100), host, 1));
    ASSERT_TRUE(b->Create(nullptr, L"", WS_VISIBLE, CRect(50, 0, 150, 100), host, 2));
    // One child covers x from 0 to 99 and the other from 50 to 149, so this point is in both and
    // the one higher in the order is found. A new child goes below its siblings, so at first that
    // is the one created first.
    POINT overlap{75, 50};
    EXPECT_EQ(ChildWindowFromPoint(host->m_hWnd, overlap), a->m_hWnd);
    b->SetWindowPos(&CWnd::wndTop, 50, 0, 100, 100, SWP_SHOWWINDOW);
    EXPECT_EQ(ChildWindowFromPoint(host->m_hWnd, overlap), b->m_hWnd);
    // The flags make the four zeros ignored; the window keeps its place and still overlaps its
    // sibling.
    b->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(ChildWindowFromPoint(host->m_hWnd, overlap), a->m_hWnd);
}

} // namespace
