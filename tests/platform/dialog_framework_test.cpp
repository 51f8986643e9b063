// The framework's dialogs on the headless screen: CDialog with data exchange both ways, a
// validation failure that keeps the dialog open with the framework's message and the focus on the
// failing control, and property sheets whose page refuses to be left.
#include <gtest/gtest.h>

#include "platform/message_box/message_box_script.h"
#include "platform/mfc.h"
#include "tests/platform/dialog_test_controls.h"
#include "tests/platform/dialog_test_support.h"
#include "tests/support/headless_device.h"

using namespace dialog_test;

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kAutoCheck = 0x03;
constexpr DWORD kAutoRadio = 0x09;
constexpr DWORD kDefPush = 0x01;

enum : int { kWidth = 1000, kName = 1001, kCheck = 1002, kRadio = 1010, kOther = 1020 };

Dialog WidthDialog(const wchar_t* title = L"Width")
{
    Dialog d{};
    d.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    d.cx = 150;
    d.cy = 100;
    d.title = title;
    d.face = L"MS Shell Dlg";
    d.pointSize = 8;
    d.items = {
        {kChild | WS_TABSTOP | WS_GROUP, 60, 5, 30, 12, kWidth, L"TestEdit", 0, L"", {}},
        {kChild | WS_TABSTOP | WS_GROUP, 60, 20, 80, 12, kName, L"TestEdit", 0, L"", {}},
        {kChild | WS_TABSTOP | WS_GROUP | kAutoCheck, 5, 35, 60, 10, kCheck, L"TestButton", 0, L"Check", {}},
        {kChild | WS_TABSTOP | WS_GROUP | kAutoRadio, 5, 50, 60, 10, kRadio, L"TestButton", 0, L"A", {}},
        {kChild | kAutoRadio, 5, 62, 60, 10, kRadio + 1, L"TestButton", 0, L"B", {}},
        {kChild | WS_TABSTOP | WS_GROUP | kDefPush, 20, 80, 40, 14, IDOK, L"TestButton", 0, L"OK", {}},
    };
    return d;
}

// The width must lie in 1..20; the other members go back and forth unchecked.
class WidthDialogObject : public CDialog {
public:
    explicit WidthDialogObject(const DLGTEMPLATE* dialogTemplate) { InitModalIndirect(dialogTemplate); }
    int width = 7;
    CString name = L"pen";
    int check = 1;
    int radio = 1;
    CWnd nameControl;
    int initCalls = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kWidth, width);
        DDV_MinMaxInt(pDX, width, 1, 20);
        DDX_Text(pDX, kName, name);
        DDX_Control(pDX, kName, nameControl);
        DDX_Check(pDX, kCheck, check);
        DDX_Radio(pDX, kRadio, radio);
    }
    BOOL OnInitDialog() override
    {
        ++initCalls;
        return CDialog::OnInitDialog();
    }
};

class DialogFrameworkTest : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override { RegisterStandInControls(); }

    std::wstring TextOf(HWND dialog, int id)
    {
        wchar_t text[64];
        GetDlgItemTextW(dialog, id, text, 64);
        return text;
    }

    CWinApp app{L"Scrive-Lark"};
};

TEST_F(DialogFrameworkTest, DataExchangeBothWays)
{
    TemplateBytes bytes = StandardTemplate(WidthDialog());
    WidthDialogObject dialog(bytes.Get());
    StepScript script(screen);
    script.Then([&] {
        // Members reached the controls when the dialog opened.
        EXPECT_EQ(TextOf(dialog.m_hWnd, kWidth), L"7");
        EXPECT_EQ(TextOf(dialog.m_hWnd, kName), L"pen");
        EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, kCheck), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog.m_hWnd, kRadio + 1), BST_CHECKED);
        EXPECT_EQ(dialog.nameControl.m_hWnd, GetDlgItem(dialog.m_hWnd, kName));
        // The full-screen dialog of the handheld starts below the task bar and ends above the
        // soft-key bar's row.
        RECT r{};
        GetWindowRect(dialog.m_hWnd, &r);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, 480);
        EXPECT_EQ(r.bottom, 640 - GetSystemMetrics(SM_CYMENU));
        EXPECT_GT(r.top, 0);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog.m_hWnd, kWidth));
        PostMessageW(dialog.m_hWnd, WM_NULL, 0, 0);
    });
    script.Type(L"12"); // the edit's text was selected when it took the keyboard
    script.Key(VK_TAB);
    script.Type(L"marker");
    script.Key(VK_TAB);
    script.Key(VK_SPACE); // the check box goes off
    script.Key(VK_TAB);
    script.Key(VK_DOWN); // Tab reached radio A; down chooses B, down again wraps round to A
    script.Key(VK_DOWN);
    script.Key(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(dialog.width, 12);
    EXPECT_EQ(dialog.name, L"marker");
    EXPECT_EQ(dialog.check, 0);
    EXPECT_EQ(dialog.radio, 0);
    EXPECT_EQ(dialog.initCalls, 1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

// Each bad width keeps the dialog open with the framework's message, owned by the dialog, and the
// focus back on the width with its text selected; a good one then closes it.
TEST_F(DialogFrameworkTest, ValidationFailureKeepsTheDialogOpen)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* message;
        UINT type;
    };
    const Case cases[] = {
        {L"0", L"Please enter an integer between 1 and 20.", MB_ICONEXCLAMATION},
        {L"21", L"Please enter an integer between 1 and 20.", MB_ICONEXCLAMATION},
        {L"", L"Please enter an integer.", MB_OK},
        {L"x", L"Please enter an integer.", MB_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed, c.typed + wcslen(c.typed)));
        platform::ClearRecordedMessageBoxes();
        TemplateBytes bytes = StandardTemplate(WidthDialog());
        WidthDialogObject dialog(bytes.Get());
        StepScript script(screen);
        script.Then([&] {
            SetDlgItemTextW(dialog.m_hWnd, kWidth, c.typed);
            SetFocus(GetDlgItem(dialog.m_hWnd, kName));
            PostMessageW(dialog.m_hWnd, WM_NULL, 0, 0);
        });
        script.Key(VK_RETURN);
        script.Then([&] {
            EXPECT_TRUE(IsWindowVisible(dialog.m_hWnd));
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog.m_hWnd, kWidth));
            PostMessageW(dialog.m_hWnd, WM_NULL, 0, 0);
        });
        script.Type(L"5"); // the failing text was selected, so this replaces it
        script.Key(VK_RETURN);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.width, 5);
        ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
        const auto& box = platform::RecordedMessageBoxes()[0].request;
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, L"Scrive-Lark");
        EXPECT_EQ(box.type, c.type);
        EXPECT_NE(box.owner, nullptr);
    }
}

TEST_F(DialogFrameworkTest, CancelLeavesTheMembersAlone)
{
    TemplateBytes bytes = StandardTemplate(WidthDialog());
    WidthDialogObject dialog(bytes.Get());
    StepScript script(screen);
    script.Type(L"99");
    script.Key(VK_ESCAPE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.width, 7);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST_F(DialogFrameworkTest, UpdateDataReportsAMissingControlAsAnInternalError)
{
    Dialog d = WidthDialog();
    d.items.erase(d.items.begin() + 1); // no name edit
    TemplateBytes bytes = StandardTemplate(d);
    WidthDialogObject dialog(bytes.Get());
    StepScript script(screen);
    script.Key(VK_RETURN);
    script.Key(VK_ESCAPE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Loading at the start reports nothing; saving on OK reports the framework's internal error.
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"Internal application error.");
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.type, static_cast<UINT>(MB_ICONEXCLAMATION));
}

// A page with a width that must lie in 1..20, counting its activations and kill-active steps.
class WidthPage : public CPropertyPage {
public:
    explicit WidthPage(const DLGTEMPLATE* dialogTemplate) : CPropertyPage(UINT(0))
    {
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = dialogTemplate;
    }
    int width = 7;
    CString name = L"pen";
    int check = 0;
    int radio = 0;
    int setActive = 0;
    int killActive = 0;
    int refused = 0;
    std::vector<int> commands;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kWidth, width);
        DDV_MinMaxInt(pDX, width, 1, 20);
        DDX_Text(pDX, kName, name);
    }
    BOOL OnSetActive() override
    {
        ++setActive;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        ++killActive;
        BOOL ok = CPropertyPage::OnKillActive();
        refused += ok ? 0 : 1;
        return ok;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CPropertyPage::OnCommand(wParam, lParam);
    }
};

class PropertySheetTest : public DialogFrameworkTest {
protected:
    PropertySheetTest()
        : penBytes(StandardTemplate(WidthDialog(L"Pen"))),
          colorBytes(StandardTemplate(WidthDialog(L"Color"))),
          systemBytes(StandardTemplate(WidthDialog(L"System"))),
          pen(penBytes.Get()),
          color(colorBytes.Get()),
          system(systemBytes.Get()),
          sheet(L"Config", nullptr, 0)
    {
        sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
        sheet.AddPage(&pen);
        sheet.AddPage(&color);
        sheet.AddPage(&system);
    }

    POINT OnScreen(RECT clientRect)
    {
        POINT p{(clientRect.left + clientRect.right) / 2, (clientRect.top + clientRect.bottom) / 2};
        ClientToScreen(sheet.m_hWnd, &p);
        return p;
    }
    void TapTab(StepScript& script, int page)
    {
        script.Then([this, page] {
            POINT p = OnScreen(sheet.TabRect(page));
            platform::QueueStylus(platform::StylusAction::Down, p);
            platform::QueueStylus(platform::StylusAction::Up, p);
        });
    }
    void TapOk(StepScript& script)
    {
        // The OK at the right end of the task bar.
        script.Tap({GetSystemMetrics(SM_CXSCREEN) - 8, 8});
    }

    TemplateBytes penBytes, colorBytes, systemBytes;
    WidthPage pen, color, system;
    CPropertySheet sheet;
};

TEST_F(PropertySheetTest, OkAtOnceRunsOnlyTheFirstPagesStep)
{
    StepScript script(screen);
    script.Then([&] {
        EXPECT_NE(pen.m_hWnd, nullptr);
        EXPECT_EQ(color.m_hWnd, nullptr); // made only when its tab is first shown
        EXPECT_EQ(sheet.GetActivePage(), &pen);
        // The handheld layout: the title row at the top, tabs at the bottom, the page between.
        RECT page{};
        GetWindowRect(pen.m_hWnd, &page);
        POINT titlePoint = OnScreen(sheet.TitleRect());
        POINT tabPoint = OnScreen(sheet.TabRect(0));
        EXPECT_LT(titlePoint.y, page.top);
        EXPECT_GT(tabPoint.y, page.bottom);
        EXPECT_EQ(GetParent(pen.m_hWnd), sheet.m_hWnd);
        PostMessageW(sheet.m_hWnd, WM_NULL, 0, 0);
    });
    TapOk(script);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(pen.killActive, 1);
    EXPECT_EQ(color.killActive, 0);
    EXPECT_EQ(system.setActive, 0);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_NE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW, 0u);
}

TEST_F(PropertySheetTest, APageThatRefusesToBeLeftKeepsTheSheetOnIt)
{
    StepScript script(screen);
    script.Then([&] {
        SetDlgItemTextW(pen.m_hWnd, kWidth, L"0");
        PostMessageW(sheet.m_hWnd, WM_NULL, 0, 0);
    });
    TapTab(script, 1); // refused: the range message, the Pen page stays
    script.Then([&] {
        EXPECT_EQ(sheet.GetActivePage(), &pen);
        EXPECT_EQ(color.m_hWnd, nullptr);
        EXPECT_EQ(GetFocus(), GetDlgItem(pen.m_hWnd, kWidth));
        PostMessageW(sheet.m_hWnd, WM_NULL, 0, 0);
    });
    TapOk(script); // refused as well
    script.Then([&] {
        EXPECT_TRUE(IsWindowVisible(sheet.m_hWnd));
        SetDlgItemTextW(pen.m_hWnd, kWidth, L"9");
        PostMessageW(sheet.m_hWnd, WM_NULL, 0, 0);
    });
    TapTab(script, 1);
    script.Then([&] {
        EXPECT_EQ(sheet.GetActivePage(), &color);
        EXPECT_FALSE(IsWindowVisible(pen.m_hWnd));
        EXPECT_TRUE(IsWindowVisible(color.m_hWnd));
        // A command the sheet does not handle goes on to the active page.
        PostMessageW(sheet.m_hWnd, WM_COMMAND, MAKEWPARAM(1160, 0), reinterpret_cast<LPARAM>(sheet.m_hWnd));
    });
    TapTab(script, 0);
    script.Then([&] {
        // Back on the Pen page its controls are refilled from the members.
        EXPECT_EQ(TextOf(pen.m_hWnd, kWidth), L"9");
        SetDlgItemTextW(pen.m_hWnd, kWidth, L"33");
        PostMessageW(sheet.m_hWnd, WM_NULL, 0, 0);
    });
    TapOk(script);
    script.Then([&] {
        SetDlgItemTextW(pen.m_hWnd, kWidth, L"4");
        PostMessageW(sheet.m_hWnd, WM_NULL, 0, 0);
    });
    script.Key(VK_RETURN); // Enter is the sheet's OK too
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(pen.width, 4);
    EXPECT_EQ(pen.refused, 3);
    EXPECT_EQ(pen.setActive, 2);
    EXPECT_EQ(color.setActive, 1);
    EXPECT_EQ(color.killActive, 1);
    EXPECT_EQ(color.commands, (std::vector<int>{1160}));
    EXPECT_TRUE(pen.commands.empty());
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes)
        EXPECT_EQ(box.request.text, L"Please enter an integer between 1 and 20.");
}

TEST_F(PropertySheetTest, StartPageAndEscape)
{
    sheet.SetActivePage(2);
    StepScript script(screen);
    script.Then([&] {
        EXPECT_EQ(sheet.GetActivePage(), &system);
        EXPECT_EQ(pen.m_hWnd, nullptr);
        PostMessageW(sheet.m_hWnd, WM_NULL, 0, 0);
    });
    script.Key(VK_ESCAPE);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(system.killActive, 0);
}

} // namespace

namespace {

// A modeless framework dialog lives in the program's own loop: its keys go through the dialog
// manager by way of PreTranslateMessage, and its window goes with the object.
TEST_F(DialogFrameworkTest, ModelessDialogTakesItsKeysThroughPreTranslateMessage)
{
    TemplateBytes bytes = StandardTemplate(WidthDialog());
    auto dialog = std::make_unique<WidthDialogObject>(nullptr);
    ASSERT_TRUE(dialog->CreateIndirect(bytes.Get()));
    HWND window = dialog->m_hWnd;
    ShowWindow(window, SW_SHOW);
    screen.RunUntilIdle();
    EXPECT_EQ(dialog->initCalls, 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(window, kWidth));
    screen.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(window, kName));
    dialog.reset();
    EXPECT_FALSE(IsWindow(window));
}

} // namespace
