// The program binary: the launcher opens the device screen in a real window and runs the program,
// which for now is one canvas filling the screen below the task bar, with the pen style and colour
// of the settings record.
#include <memory>

#include "controls/WndDrawPad.h"
#include "platform/host/launcher.h"
#include "platform/mfc.h"
#include "platform/program_locale.h"
#include "settings/Settings.h"

namespace {

// The full-screen window that holds the canvas; closing it ends the program.
class CanvasHostWindow : public CWnd {
protected:
    void OnDestroy()
    {
        CWnd::OnDestroy();
        ::PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CanvasHostWindow, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

int ProgramEntry()
{
    g_pSettings = new CSettings;
    CSettings* settings = GetSettings();

    CRect taskBar(0, 0, 0, 0);
    if (HWND bar = ::FindWindowW(L"HHTaskBar", nullptr))
        ::GetWindowRect(bar, &taskBar);
    CRect place(0, taskBar.bottom, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));

    CanvasHostWindow host;
    if (!host.CreateEx(0, nullptr, L"Scrivelark", WS_POPUP | WS_VISIBLE, place, nullptr, 0))
        return 1;
    // The canvas deletes itself when its window goes.
    auto* canvas = new WndDrawPad(nullptr);
    canvas->SetPenStyle(settings->GetPenStyleIndex());
    canvas->SetColorIndex(settings->GetPenColorIndex());
    if (!canvas->Create(nullptr, L"WndDrawPad", WS_CHILD | WS_VISIBLE | WS_BORDER,
                        CRect(0, 0, place.Width(), place.Height()), &host, 0)) {
        delete canvas;
        return 1;
    }
    return platform::RunMessageLoop();
}

} // namespace

int main(int argc, char** argv)
{
    platform::UseProgramLocale();
    return platform::RunLauncher(argc, argv, ProgramEntry);
}
