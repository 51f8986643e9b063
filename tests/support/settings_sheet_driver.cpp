/*
 * Adds steps to a headless screen's script that operate a property sheet by stylus and keys. Most
 * steps look up the open sheet when they run, work out a screen point and queue the input for it.
 * If the sheet or control is not there, such a step does nothing, so a test notices only by the
 * missing effect. The step methods return the driver so that calls can be chained in the order
 * they should run.
 */
#include "tests/support/settings_sheet_driver.h"

#include "platform/screen/host_screen.h"
#include "tests/support/stylus_taps.h"

namespace test_support {

namespace {

void QueueTap(POINT at)
{
    platform::QueueStylus(platform::StylusAction::Down, at);
    platform::QueueStylus(platform::StylusAction::Up, at);
}

// The character goes with the press only. Keys that type nothing, such as End, leave it at 0.
void QueueKeyPress(UINT key, wchar_t character = 0)
{
    platform::QueueKey(key, true, character);
    platform::QueueKey(key, false);
}

} // namespace

CPropertySheet* SettingsSheetDriver::OpenSheet()
{
    // The active window may belong to the sheet rather than be it, so the search climbs through
    // the parents. A window without a permanent CWnd gives null and is passed over.
    for (HWND window = ::GetActiveWindow(); window != nullptr; window = ::GetParent(window)) {
        if (auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(window)))
            return sheet;
    }
    return nullptr;
}

HWND SettingsSheetDriver::PageControl(int id)
{
    CPropertySheet* sheet = OpenSheet();
    CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
    return page && page->m_hWnd ? ::GetDlgItem(page->m_hWnd, id) : nullptr;
}

POINT SettingsSheetDriver::CentreOf(HWND window)
{
    RECT r{};
    ::GetWindowRect(window, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

SettingsSheetDriver& SettingsSheetDriver::Then(std::function<void()> step)
{
    m_screen.Script().Call(std::move(step));
    return *this;
}

SettingsSheetDriver& SettingsSheetDriver::TapTab(int page)
{
    return Then([page] {
        CPropertySheet* sheet = OpenSheet();
        if (!sheet)
            return;
        RECT tab = sheet->TabRect(page);
        // The tab's centre is in the sheet's client coordinates, while stylus input needs screen
        // coordinates.
        POINT centre{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
        ::ClientToScreen(sheet->m_hWnd, &centre);
        QueueTap(centre);
    });
}

SettingsSheetDriver& SettingsSheetDriver::TapOk()
{
    // The point depends on the screen alone, with no sheet looked up: on a screen 480 wide it is
    // (472, 8).
    m_screen.Script().Tap(POINT{::GetSystemMetrics(SM_CXSCREEN) - 8, 8});
    return *this;
}

SettingsSheetDriver& SettingsSheetDriver::Cancel()
{
    m_screen.Script().Key(VK_ESCAPE);
    return *this;
}

SettingsSheetDriver& SettingsSheetDriver::TapControl(int id)
{
    return Then([id] {
        if (HWND control = PageControl(id))
            QueueTap(CentreOf(control));
    });
}

SettingsSheetDriver& SettingsSheetDriver::TypeInto(int id, const std::wstring& text, int clearChars)
{
    // Keys are queued without naming a control, so the edit has to be tapped in an earlier step.
    TapControl(id);
    return Then([text, clearChars] {
        // From the end, each Backspace removes one character to the left. With clearChars at 4,
        // "abcdef" would keep "ab", so the count has to cover the old text.
        QueueKeyPress(VK_END);
        for (int i = 0; i < clearChars; ++i)
            QueueKeyPress(VK_BACK, L'\b');
        for (wchar_t ch : text) {
            platform::QueueKey(ch, true, ch);
            platform::QueueKey(ch, false);
        }
    });
}

SettingsSheetDriver& SettingsSheetDriver::ChooseListItem(int id, const std::wstring& item)
{
    // The open drop-down runs a loop of its own; a tap on its row chooses the item.
    TapControl(id);
    // A separate step, because the row can be located only once the first tap has opened the list.
    return Then([id, item] {
        POINT at{};
        if (HWND combo = PageControl(id); combo && DropDownRowPoint(combo, item, &at))
            QueueTap(at);
    });
}

SettingsSheetDriver& SettingsSheetDriver::TapPicker(std::function<POINT(HWND picker)> where)
{
    return Then([where = std::move(where)] {
        CPropertySheet* sheet = OpenSheet();
        // The picker is a child of the sheet itself, not of its active page, so PageControl would
        // not find it.
        HWND picker = sheet ? ::GetDlgItem(sheet->m_hWnd, 1160) : nullptr;
        if (!picker)
            return;
        POINT at = where(picker);
        ::ClientToScreen(picker, &at);
        QueueTap(at);
    });
}

} // namespace test_support
