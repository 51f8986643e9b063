// The shared press state machine (see press_tracker.h).
#include "platform/system_controls/press_tracker.h"

namespace platform {

bool PressStillGoing()
{
    if (GetKeyState(VK_LBUTTON) < 0)
        return true;
    MSG release{};
    // The release is only looked for, not removed, so the window it belongs to still gets it.
    return PeekMessageW(&release, nullptr, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) != FALSE;
}

bool PressTracker::Down(HWND window, int item)
{
    if (item < 0)
        return false;
    m_item = item;
    m_over = true;
    m_window = window;
    if (window && GetCapture() != window)
        SetCapture(window);
    return true;
}

bool PressTracker::Move(int item)
{
    if (m_item < 0)
        return false;
    bool over = item == m_item;
    if (over == m_over)
        return false;
    m_over = over;
    return true;
}

PressResult PressTracker::Up(int item)
{
    if (m_item < 0)
        return PressResult::None;
    // Compared before Finish, which resets m_item to -1; a lift over nothing, also -1, would
    // otherwise match and count as a click.
    bool clicked = item == m_item;
    Finish();
    return clicked ? PressResult::Clicked : PressResult::Cancelled;
}

bool PressTracker::Cancel()
{
    if (m_item < 0 || m_ending)
        return false;
    Finish();
    return true;
}

void PressTracker::Finish()
{
    // The press is cleared before the capture is given back, because ReleaseCapture sends
    // WM_CAPTURECHANGED at once and the handler may call Cancel from inside it.
    HWND window = m_window;
    m_item = -1;
    m_over = false;
    m_window = nullptr;
    if (window && GetCapture() == window) {
        m_ending = true;
        ReleaseCapture();
        m_ending = false;
    }
}

} // namespace platform
