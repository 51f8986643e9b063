// Dialogs whose templates are the program's resources (compiled from a test resource script), in
// both forms, and the initial strings of their lists.
#include <gtest/gtest.h>

#include "platform/mfc.h"
#include "tests/platform/dialog_test_controls.h"
#include "tests/support/headless_device.h"

// Opens dialogs from the test's embedded resources, by way of the system calls and of the
// framework's CDialog. SetUp installs the resource block before each test and TearDown removes it,
// so template ids such as 200 and 201 can be found only in between. RecordingProc copies the
// controls' contents to g_seen while a dialog opens, and ListDialog does the same for its list in
// atInit, because the controls are gone once a modal call returns.
SCRIVELARK_EMBEDDED_RESOURCES(dialog_test_resources);

using namespace dialog_test;

namespace {

struct Seen {
    std::wstring title;
    std::wstring edit;
    std::vector<std::wstring> list;
    int pointSize = 0;
};
// Shared with RecordingProc, which has no access to the fixture; SetUp empties it, and each dialog
// opened with that procedure overwrites the fields it records.
Seen g_seen;

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        wchar_t text[64];
        GetWindowTextW(dialog, text, 64);
        g_seen.title = text;
        GetDlgItemTextW(dialog, 1000, text, 64);
        g_seen.edit = text;
        g_seen.list = ListStrings(GetDlgItem(dialog, 1030));
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

class DialogResourceTest : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        RegisterStandInControls();
        platform::ResourceBlock block = dialog_test_resources();
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its templates.
        ASSERT_TRUE(platform::InstallResources(block.data, block.size));
        g_seen = {};
    }
    void TearDown() override
    {
        platform::ResetResources();
        HeadlessDeviceTest::TearDown();
    }
};

TEST_F(DialogResourceTest, BothTemplateFormsFromTheResources)
{
    StepScript script(screen);
    // Queued before the modal call, which blocks until Enter has pressed the default button. The
    // same script is used again for the second dialog.
    script.Key(VK_RETURN);
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCE(200), nullptr, RecordingProc, 0), IDOK);
    EXPECT_EQ(g_seen.title, L"Resource dialog");
    // The system's dialog calls leave the initial strings to the framework.
    EXPECT_TRUE(g_seen.list.empty());

    script.Key(VK_RETURN);
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCE(201), nullptr, RecordingProc, 0), IDOK);
    EXPECT_EQ(g_seen.title, L"Extended \u00e9");
    EXPECT_EQ(g_seen.edit, L"Caf\u00e9");

    HWND modeless = CreateDialogParamW(nullptr, MAKEINTRESOURCE(201), nullptr, RecordingProc, 0);
    ASSERT_NE(modeless, nullptr);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(modeless, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfWeight, 700);
    DestroyWindow(modeless);
    EXPECT_TRUE(script.Done());
}

TEST_F(DialogResourceTest, AMissingTemplateMakesNoDialog)
{
    // The modal call reports a missing template as -1 and the modeless one as null; the second
    // line looks it up by name instead of by number.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCE(999), nullptr, RecordingProc, 0), -1);
    EXPECT_EQ(CreateDialogParamW(nullptr, L"NOSUCH", nullptr, RecordingProc, 0), nullptr);
}

// The framework fills the lists from the template's DLGINIT strings when the dialog opens,
// before the members reach the controls.
class ListDialog : public CDialog {
public:
    // Template 200 is the one whose list stays empty under DialogBoxParamW above, so the strings
    // found here come from the framework.
    ListDialog() : CDialog(200U) { m_bFullScreen = FALSE; }
    std::vector<std::wstring> atInit;
    CString width = L"9";

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1000, width); }
    BOOL OnInitDialog() override
    {
        // The base call fills the list and moves width into the edit, so the list must be read
        // after it.
        BOOL result = CDialog::OnInitDialog();
        atInit = ListStrings(GetDlgItem(1030)->m_hWnd);
        return result;
    }
};

TEST_F(DialogResourceTest, FrameworkDialogFillsItsListsFromDlgInit)
{
    ListDialog dialog;
    StepScript script(screen);
    script.Then([] {
        wchar_t text[8];
        GetDlgItemTextW(GetActiveWindow(), 1000, text, 8);
        // The "9" is the initial value of width, which shows that DoDataExchange has run by the
        // time the dialog is open.
        EXPECT_STREQ(text, L"9");
        PostMessageW(GetActiveWindow(), WM_NULL, 0, 0);
    });
    script.Key(VK_RETURN);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.atInit, (std::vector<std::wstring>{L"BMP", L"JPG", L"PNG"}));
}

} // namespace
