// Every dialog template, property page, popup and message box of the program, opened as the
// program opens it on each screen size the launcher offers (portrait 480 x 640 and 240 x 320,
// landscape 640 x 480 and 480 x 272), fits the screen a user sees: each control lies across its
// dialog's client area, and down it too or where the page's scrolling brings it; no control lies on
// another or cuts its text; no control or tab lies under the input-panel button or a soft-key bar;
// a tap at a control's centre reaches it; a popup stands whole above the toolbar, and a box shows
// its whole text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/DlgRotateImage.h"
#include "controls/WndColorPicker.h"
#include "controls/WndDrawPad.h"
#include "controls/WndFilePicker.h"
#include "platform/message_box/screen_message_box.h"
#include "platform/testing/obex_discovery.h"
#include "sending/ObexSender.h"
#include "tests/support/screen_png.h"
#include "platform/message_box/message_box_script.h"
#include "resources/resource.h"
#include "tests/support/headless_device.h"
#include "tests/support/settings_sheet_driver.h"
#include "tests/support/stylus_taps.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;
using test_support::ClientOnScreen;
using test_support::SettingsSheetDriver;

void PostCommand(unsigned command) { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, command, 0); }
void CloseActiveDialog() { ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); }

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

std::string Describe(const CRect& r)
{
    std::ostringstream text;
    text << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return text.str();
}

// The shell's windows that cover what lies under them: the input-panel button and soft-key bars.
std::vector<CRect> CoveringWindows()
{
    std::vector<CRect> covering;
    for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        std::wstring name = ClassOf(w);
        if (::IsWindowVisible(w) && (name == L"MS_SIPBUTTON" || name == L"menu_worker")) {
            CRect r;
            ::GetWindowRect(w, &r);
            covering.push_back(r);
        }
    }
    return covering;
}

bool IsGroupBox(HWND control)
{
    CString name = ClassOf(control).c_str();
    return name.CompareNoCase(L"Button") == 0 && (::GetWindowLongW(control, GWL_STYLE) & 0x0F) == BS_GROUPBOX;
}

// Statics and group boxes let taps through to their dialog, and a disabled control takes none:
// the tap test is for the others.
bool TakesTaps(HWND control)
{
    if (!::IsWindowEnabled(control))
        return false;
    return CString(ClassOf(control).c_str()).CompareNoCase(L"Static") != 0 && !IsGroupBox(control);
}

// The rectangle `text` takes in `control`'s own font, laid out `width` pixels wide with `format`.
CRect TextRectIn(HWND control, const wchar_t* text, UINT format, int width = 0)
{
    CRect needed(0, 0, width, 0);
    HDC dc = ::GetDC(control);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    ::DrawTextW(dc, text, -1, &needed, DT_CALCRECT | DT_NOPREFIX | format);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return needed;
}

// Whether a static's or a push button's text is drawn whole inside it with its own font: a static
// that wraps may take several lines, anything else has one.
bool TextIsCut(HWND control)
{
    CString name = ClassOf(control).c_str();
    LONG style = ::GetWindowLongW(control, GWL_STYLE);
    bool isStatic = name.CompareNoCase(L"Static") == 0;
    bool isPushButton = name.CompareNoCase(L"Button") == 0 && ((style & 0x0F) == BS_PUSHBUTTON || (style & 0x0F) == BS_DEFPUSHBUTTON);
    if ((!isStatic || (style & SS_TYPEMASK) == SS_BITMAP) && !isPushButton)
        return false;
    wchar_t text[256] = {};
    if (::GetWindowTextW(control, text, 256) == 0)
        return false;
    CRect client;
    ::GetClientRect(control, &client);
    bool wraps = isStatic && (style & SS_TYPEMASK) <= SS_RIGHT;
    CRect needed = TextRectIn(control, text, wraps ? DT_WORDBREAK : DT_SINGLELINE, client.Width());
    return needed.Width() > client.Width() || needed.Height() > client.Height();
}

// Controls of one dialog that lie on each other (a group box only frames the others: the line
// above a text would cut its top), or whose text does not fit them.
void CollectOverlapsAndCutTexts(HWND dialog, const std::string& name, std::vector<std::string>* misfits)
{
    std::vector<std::pair<HWND, CRect>> placed;
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(control) || IsGroupBox(control))
            continue;
        CRect r;
        ::GetWindowRect(control, &r);
        std::string label = name + ": control " + std::to_string(::GetDlgCtrlID(control)) + " at " + Describe(r);
        if (TextIsCut(control))
            misfits->push_back(label + " cuts its text");
        for (const auto& [other, otherRect] : placed) {
            // Controls that meet in dialog units may share one pixel once each is rounded to pixels.
            CRect both;
            if (both.IntersectRect(r, otherRect) && both.Width() > 1 && both.Height() > 1)
                misfits->push_back(label + " lies on control " + std::to_string(::GetDlgCtrlID(other)) + " at " +
                                   Describe(otherRect));
        }
        placed.emplace_back(control, r);
    }
}

// What does not fit in one dialog or page (`name` says which), as the user sees it now. A page
// that scrolls is looked at scrolled to its top and to its bottom; a control must be wholly shown
// in one of the two.
void CollectMisfits(HWND dialog, const std::string& name, std::vector<std::string>* misfits)
{
    CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    CRect area = ClientOnScreen(dialog);
    CRect inside;
    if (!inside.IntersectRect(area, screen) || inside != area)
        misfits->push_back(name + ": the client area " + Describe(area) + " leaves the screen");
    bool scrolls = (::GetWindowLongW(dialog, GWL_STYLE) & WS_VSCROLL) != 0;
    std::set<HWND> shown;
    for (int position : {SB_TOP, SB_BOTTOM}) {
        if (position == SB_BOTTOM && !scrolls)
            break;
        if (scrolls)
            ::SendMessageW(dialog, WM_VSCROLL, MAKEWPARAM(position, 0), 0);
        std::vector<CRect> covering = CoveringWindows();
        for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(control) || shown.count(control))
                continue;
            CRect r;
            ::GetWindowRect(control, &r);
            wchar_t text[64] = {};
            ::GetWindowTextW(control, text, 64);
            std::string label = name + ": control " + std::to_string(::GetDlgCtrlID(control)) + " \"" +
                std::string(text, text + wcslen(text)) + "\" at " + Describe(r);
            if (position == SB_TOP && (r.left < area.left || r.right > area.right))
                misfits->push_back(label + " is wider than the client area " + Describe(area));
            if (r.top < area.top || r.bottom > area.bottom)
                continue; // not wholly shown here
            shown.insert(control);
            for (const CRect& cover : covering) {
                CRect both;
                if (both.IntersectRect(r, cover))
                    misfits->push_back(label + " lies under the shell's window at " + Describe(cover));
            }
            CPoint centre = r.CenterPoint();
            HWND hit = ::WindowFromPoint(centre);
            if (TakesTaps(control) && hit != control && !::IsChild(control, hit))
                misfits->push_back(label + ": a tap at its centre does not reach it");
        }
    }
    CollectOverlapsAndCutTexts(dialog, name, misfits);
    for (HWND control = ::GetWindow(dialog, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
        if (::IsWindowVisible(control) && !shown.count(control))
            misfits->push_back(name + ": control " + std::to_string(::GetDlgCtrlID(control)) +
                               " is never wholly shown, scrolled or not");
    }
    if (scrolls)
        ::SendMessageW(dialog, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
}

// The settings sheet's tabs: inside the sheet and clear of the shell's windows.
void CollectTabMisfits(std::vector<std::string>* misfits)
{
    CPropertySheet* sheet = SettingsSheetDriver::OpenSheet();
    if (!sheet) {
        misfits->push_back("no settings sheet");
        return;
    }
    CRect area = ClientOnScreen(sheet->m_hWnd);
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        CRect tab(sheet->TabRect(i));
        tab.OffsetRect(area.TopLeft());
        CRect inside;
        if (!inside.IntersectRect(tab, area) || inside != tab)
            misfits->push_back("tab " + std::to_string(i) + " at " + Describe(tab) + " leaves the sheet");
        for (const CRect& cover : CoveringWindows()) {
            CRect both;
            if (both.IntersectRect(tab, cover))
                misfits->push_back("tab " + std::to_string(i) + " at " + Describe(tab) +
                                   " lies under the shell's window at " + Describe(cover));
        }
    }
}

std::string SizeName(const CSize& size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

class DialogsFit : public ::testing::TestWithParam<CSize> {};

// The Color page's first swatch and the sheet's colour picker.
constexpr int kFirstColourSwatch = 1166;
constexpr int kColourPicker = 1160;

// The dialogs the program's commands open, each looked at while it is up.
TEST_P(DialogsFit, EveryDialogOfTheProgramFitsTheScreen)
{
    CSize size = GetParam();
    ProgramRun program(size.cx, size.cy);
    PlantSettings(program);
    std::vector<std::string> misfits;
    std::vector<std::string> seen;
    platform::HeadlessScript script = program.Screen().Script();
    auto look = [&](const std::string& name) {
        return [&, name] {
            HWND dialog = ::GetActiveWindow();
            if (dialog == AfxGetMainWnd()->m_hWnd) {
                misfits.push_back(name + " did not open");
                return;
            }
            seen.push_back(name);
            CollectMisfits(dialog, name, &misfits);
            CloseActiveDialog();
        };
    };
    const std::pair<unsigned, const char*> commands[] = {
        {IDM_ABOUT, "About (template 100)"},
        {IDM_SEND_EMAIL, "E-mail account (template 139)"},
        {IDM_SEND_FACEBOOK, "Upload (template 150)"},
        {IDM_FILE_OPEN, "file picker"},
    };
    for (const auto& [command, name] : commands) {
        script.Call([command = command] { PostCommand(command); }).AdvanceClock(1);
        script.Call(look(name));
    }
    SettingsSheetDriver sheet(program.Screen());
    script.Call([] { PostCommand(IDM_SETTINGS); }).AdvanceClock(1);
    const char* pages[] = {"PenAndSize page (template 130)", "Color page (template 146)",
                           "System page (template 153)"};
    for (int i = 0; i < 3; ++i) {
        sheet.TapTab(i).Then([&, i] {
            // The tab was tapped at its centre: its page is the one shown.
            if (SettingsSheetDriver::OpenSheet()->GetActiveIndex() != i)
                misfits.push_back(std::string("a tap on the tab of the ") + pages[i] + " does not show it");
            CPropertyPage* page = SettingsSheetDriver::OpenSheet()->GetActivePage();
            seen.push_back(pages[i]);
            CollectMisfits(page->m_hWnd, pages[i], &misfits);
            CollectTabMisfits(&misfits);
        });
    }
    // The colour picker that a swatch of the Color page opens: on the screen, clear of the shell's
    // windows, and its own swatch, which takes the colour, answers a tap.
    sheet.TapTab(1).TapControl(kFirstColourSwatch).Then([&] {
        HWND picker = ::GetDlgItem(SettingsSheetDriver::OpenSheet()->m_hWnd, kColourPicker);
        auto* window = dynamic_cast<WndColorPicker*>(CWnd::FromHandlePermanent(picker));
        if (window == nullptr || !::IsWindowVisible(picker)) {
            misfits.push_back("the colour picker did not open");
            return;
        }
        seen.push_back("colour picker");
        CRect r = ScreenRect(picker);
        CRect inside;
        if (!inside.IntersectRect(r, CRect(0, 0, size.cx, size.cy)) || inside != r)
            misfits.push_back("the colour picker at " + Describe(r) + " leaves the screen");
        for (const CRect& cover : CoveringWindows()) {
            CRect both;
            if (both.IntersectRect(r, cover))
                misfits.push_back("the colour picker at " + Describe(r) + " lies under the shell's window at " +
                                  Describe(cover));
        }
        CPoint swatch = window->GetSwatchRect().CenterPoint();
        ::ClientToScreen(picker, &swatch);
        if (::WindowFromPoint(swatch) != picker)
            misfits.push_back("a tap on the colour picker's swatch does not reach it");
    });
    sheet.Cancel();
    script.Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_THAT(misfits, ::testing::IsEmpty()) << SizeName(size);
}

// The toolbar's popups, each opened from its cell: the whole popup lies on the screen above the
// toolbar, and a tap on its lowest item chooses that item (the colour popup's White, the pen
// popup's Eraser, the File popup's Exit, which ends the program); the Send popup is put away.
TEST_P(DialogsFit, EveryPopupOfTheToolbarFitsTheScreenAndItsLowestItemAnswersATap)
{
    CSize size = GetParam();
    ProgramRun program(size.cx, size.cy);
    PlantSettings(program);
    struct Popup {
        const char* name;
        int cell;
        int items;
        bool choose; // tap the lowest item, else put the popup away with Escape
    };
    // The colour popup first: the Eraser chosen in the pen popup disables it.
    const Popup popups[] = {{"colour", 3, 8, true}, {"pen", 2, 4, true}, {"Send", 4, 4, false}, {"File", 0, 5, true}};
    std::vector<std::string> misfits;
    int colour = -1;
    bool eraserChosen = false;
    platform::HeadlessScript script = program.Screen().Script();
    for (const Popup& popup : popups) {
        script.Call([cell = popup.cell] { TapNow(ToolbarCellCentre(cell)); });
        script.Call([&, popup] {
            HWND window = PopupMenuWindow();
            if (window == nullptr) {
                misfits.push_back(std::string(popup.name) + " popup did not open");
                return;
            }
            CRect r = ScreenRect(window);
            CRect inside;
            if (!inside.IntersectRect(r, CRect(0, 0, size.cx, size.cy)) || inside != r)
                misfits.push_back(std::string(popup.name) + " popup at " + Describe(r) + " leaves the screen");
            // The lowest item ends where the toolbar begins; only the popup's frame may lie on it.
            if (r.bottom - 2 > ToolbarRect().top)
                misfits.push_back(std::string(popup.name) + " popup at " + Describe(r) + " covers the toolbar at " +
                                  Describe(ToolbarRect()));
            // The items lie one under the other inside the popup's one-pixel border.
            int itemHeight = (r.Height() - 2) / popup.items;
            if (popup.choose)
                TapNow(CPoint(r.CenterPoint().x, r.bottom - 1 - itemHeight / 2));
            else
                ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        if (popup.cell == 3)
            script.Call([&] { colour = View()->GetCanvas()->GetColorIndex(); });
        if (popup.cell == 2) {
            // An eraser leaves the colour cell without a popup.
            script.Call([] { TapNow(ToolbarCellCentre(3)); });
            script.Call([&] { eraserChosen = PopupMenuWindow() == nullptr; });
        }
    }
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(colour, 7) << "White";
    EXPECT_TRUE(eraserChosen);
    EXPECT_THAT(misfits, ::testing::IsEmpty()) << SizeName(size);
}

// The message boxes a user meets on a fresh device (the first start's, a Save that fails on a
// long path, the question at Exit): each box lies on the screen with its buttons inside it, its
// answer is a tap on a button, and the failed Save's box shows the whole path, broken into lines.
TEST_P(DialogsFit, EveryMessageBoxFitsTheScreenAndShowsItsWholeText)
{
    CSize size = GetParam();
    ProgramRun program(size.cx, size.cy);
    // The device refuses "|" in a name: the write fails and the box names the path.
    const std::wstring folder = L"Sketches_for_the_spring_exhibition_in_the_old_town_hall";
    std::filesystem::create_directories(std::filesystem::path(program.Root()) / "My Documents" /
                                        std::string(folder.begin(), folder.end()));
    std::vector<std::string> misfits;
    std::vector<std::string> seen;
    ::testing::AssertionResult errorBoxLooks = ::testing::AssertionFailure();
    platform::HeadlessScript script = program.Screen().Script();
    auto look = [&](const char* name, int answer) {
        return [&, name, answer] {
            HWND box = ::FindWindowW(L"ScrivelarkMessageBox", nullptr);
            POINT at{};
            if (box == nullptr || !platform::MessageBoxButtonCentre(answer, &at)) {
                misfits.push_back(std::string(name) + ": no box with the button to answer");
                return;
            }
            seen.push_back(name);
            CRect r = ScreenRect(box);
            CRect inside;
            if (!inside.IntersectRect(r, CRect(0, 0, size.cx, size.cy)) || inside != r)
                misfits.push_back(std::string(name) + ": the box at " + Describe(r) + " leaves the screen");
            for (int button : {IDOK, IDCANCEL, IDYES, IDNO}) {
                POINT centre{};
                if (platform::MessageBoxButtonCentre(button, &centre) && !r.PtInRect(centre))
                    misfits.push_back(std::string(name) + ": button " + std::to_string(button) + " lies outside the box");
            }
            if (std::string(name) == "write error")
                errorBoxLooks = test_support::ScreenMatchesReference(
                    std::string(SCRIVELARK_TEST_DATA) + "/ui/references/write_error_box_" + SizeName(size) + ".png", 8);
            TapNow(at);
        };
    };
    platform::ClearRecordedMessageBoxes();
    script.Call(look("first start", IDOK));
    script.Call([] { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, IDM_FILE_SAVE, 0); }).AdvanceClock(1);
    script.Call([&] {
        HWND browser = ::GetDlgItem(::GetActiveWindow(), 9001);
        std::wstring typed = L"\\My Documents\\" + folder + L"\\left|right";
        ::SetWindowTextW(::GetDlgItem(browser, WndFilePicker::kNameId), typed.c_str());
        ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDOK, 0);
    });
    script.Call(look("write error", IDOK));
    Stroke(script, CPoint(size.cx / 4, size.cy / 4), CPoint(size.cx / 2, size.cy / 3));
    script.Call([] { PostExit(); });
    script.Call(look("question at exit", IDNO));
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(errorBoxLooks);
    EXPECT_THAT(misfits, ::testing::IsEmpty()) << SizeName(size);
}

// Send > Bluetooth's device picker, a dialog the program builds in memory, with a peer whose name
// is longer than the list is wide: the picker fits, and the peer's line still ends with the tag
// that says it takes a sketch, inside the list.
TEST_P(DialogsFit, TheBluetoothPickerFitsAndALongPeerNameKeepsItsServiceTagInView)
{
    CSize size = GetParam();
    ProgramRun program(size.cx, size.cy);
    PlantSettings(program);
    const std::string file = program.HostPath("\\Windows\\Registry.txt");
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    WriteBytes(file, "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth\\Neighbourhood\\Anna]\n"
                     "\"Name\"=sz:\"Anna's phone in the blue leather case on the kitchen table\"\n"
                     "\"Address\"=sz:\"127.0.0.1:1\"\n"
                     "\"ServiceUUID\"=sz:\"{00001105-0000-1000-8000-00805F9B34FB}\"\n");
    std::vector<std::string> misfits;
    std::wstring line;
    int lineWidth = 0, listWidth = 0;
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([] { PostCommand(IDM_SEND_BLUETOOTH); })
        .AdvanceClock(ObexSender::kPickerPeriod) // the radio
        .AdvanceClock(ObexSender::kPickerPeriod) // discovery
        .Call([] { platform::testing::SettleDiscovery(); })
        .AdvanceClock(ObexSender::kPickerPeriod) // the list
        .Call([&] {
            HWND picker = ::GetActiveWindow();
            CollectMisfits(picker, "Bluetooth picker", &misfits);
            HWND list = ::GetDlgItem(picker, ObexSender::kListId);
            wchar_t text[256] = {};
            ::SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
            line = text;
            CRect client;
            ::GetClientRect(list, &client);
            listWidth = client.Width();
            lineWidth = TextRectIn(list, text, DT_SINGLELINE).Width();
            CloseActiveDialog();
        })
        .Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_THAT(line, ::testing::StartsWith(L"Anna"));
    EXPECT_THAT(line, ::testing::EndsWith(L" (ObexPush)"));
    // The list draws its lines three pixels in from its left edge.
    EXPECT_LE(lineWidth + 3, listWidth) << SizeName(size);
    EXPECT_THAT(misfits, ::testing::IsEmpty()) << SizeName(size);
}

// The two templates no command of the program opens on a fresh device: the rotate dialog (asked
// when a picture is opened with "Ask") and the Network page (a page no sheet of the program holds).
TEST_P(DialogsFit, TheRotateDialogAndTheNetworkPageFitTheScreen)
{
    CSize size = GetParam();
    test_support::HeadlessDevice device(size.cx, size.cy);
    std::vector<std::string> misfits;
    {
        DlgRotateImage rotate(nullptr);
        device.Screen().Script().Call([&] {
            CollectMisfits(rotate.m_hWnd, "Rotate (template 824)", &misfits);
            CloseActiveDialog();
        });
        EXPECT_EQ(rotate.DoModal(), IDCANCEL);
    }
    {
        CPropertySheet sheet(L"Config");
        CPropertyPage network(IDD_PROPERTY_NETWORK);
        sheet.AddPage(&network);
        device.Screen().Script().Call([&] {
            CollectMisfits(network.m_hWnd, "Network page (template 825)", &misfits);
            CollectTabMisfits(&misfits);
            CloseActiveDialog();
        });
        sheet.DoModal();
    }
    EXPECT_TRUE(device.Screen().ScriptDone());
    EXPECT_THAT(misfits, ::testing::IsEmpty()) << SizeName(size);
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogsFit,
                         ::testing::Values(CSize(480, 640), CSize(240, 320), CSize(640, 480), CSize(480, 272)),
                         [](const auto& info) { return SizeName(info.param); });

// The two tests above name every dialog template of the program's resources, and no other.
TEST(DialogTemplates, EveryTemplateOfTheResourcesIsLookedAtAbove)
{
    test_support::HeadlessDevice device;
    std::set<int> found;
    for (int id = 1; id < 0x8000; ++id) {
        if (::FindResourceW(nullptr, MAKEINTRESOURCE(id), RT_DIALOG))
            found.insert(id);
    }
    EXPECT_EQ(found, (std::set<int>{IDD_ABOUTBOX, IDD_PROPERTY_PEN, IDD_EMAIL_ACCOUNT, IDD_PROPERTY_COLOR,
                                    IDD_FACEBOOK_MAIL, IDD_PROPERTY_SYSTEM, IDD_ROTATE_IMAGE, IDD_PROPERTY_NETWORK}));
}

} // namespace
