#include "platform/host/close_request.h"

#include <string>

#include "platform/afx_wnd.h"
#include "platform/window/modal_loop.h"

namespace platform {

HWND ProgramMainWindow()
{
    if (CWnd* main = AfxGetMainWnd())
        return main->m_hWnd;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[32];
        GetClassNameW(w, name, 32);
        if (std::wstring(name) != L"HHTaskBar" && std::wstring(name) != L"MS_SIPBUTTON" && IsWindowVisible(w))
            return w;
    }
    return nullptr;
}

void RequestProgramClose()
{
    // While the program starts, before its main window exists, the only window to close may be a
    // question it asks on the way: the close waits for the main window instead.
    if (AfxGetApp() != nullptr && AfxGetMainWnd() == nullptr) {
        HoldProgramClose(ProgramMainWindow);
        return;
    }
    if (HWND main = ProgramMainWindow())
        PostMessageW(main, WM_CLOSE, 0, 0);
    else
        PostQuitMessage(0);
}

} // namespace platform
