// A program for the real-window dialog test: it opens a modal dialog from a template in memory with
// one edit field and an OK button, and writes to the file named by SCRIVELARK_DIALOG_LOG
//   ok X Y        the OK button's centre on the device screen, once the dialog is shown
//   text HEX...   what the edit held when OK was chosen, each character in hex
//   result N      what the dialog returned
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/launcher.h"
#include "platform/win32.h"

namespace {

std::FILE* g_log = nullptr;
constexpr int kEditId = 100;

// The template's words: DLGTEMPLATE, then each item on a DWORD boundary.
class TemplateWriter {
public:
    void Dword(DWORD v)
    {
        Word(static_cast<WORD>(v & 0xFFFF));
        Word(static_cast<WORD>(v >> 16));
    }
    void Word(WORD w) { m_words.push_back(w); }
    void Text(const wchar_t* text)
    {
        for (; *text; ++text)
            Word(static_cast<WORD>(*text));
        Word(0);
    }
    void Align()
    {
        if (m_words.size() % 2)
            Word(0);
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom, const wchar_t* title)
    {
        Align();
        Dword(style);
        Dword(0);
        for (short v : {x, y, cx, cy})
            Word(static_cast<WORD>(v));
        Word(id);
        Word(0xFFFF);
        Word(atom);
        Text(title);
        Word(0);
    }
    const DLGTEMPLATE* Data() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    std::vector<WORD> m_words;
};

INT_PTR CALLBACK ProbeDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        RECT ok;
        GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
        std::fprintf(g_log, "ok %d %d\n", static_cast<int>((ok.left + ok.right) / 2),
                     static_cast<int>((ok.top + ok.bottom) / 2));
        std::fflush(g_log);
        SetFocus(GetDlgItem(dialog, kEditId));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            wchar_t text[64] = {};
            GetDlgItemTextW(dialog, kEditId, text, 64);
            std::fprintf(g_log, "text");
            for (const wchar_t* c = text; *c; ++c)
                std::fprintf(g_log, " %X", static_cast<unsigned>(*c));
            std::fprintf(g_log, "\n");
            std::fflush(g_log);
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

int ProbeEntry()
{
    TemplateWriter t;
    t.Dword(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME);
    t.Dword(0);
    t.Word(2);
    for (short v : {10, 30, 200, 90})
        t.Word(static_cast<WORD>(v));
    t.Word(0);
    t.Word(0);
    t.Text(L"Probe");
    t.Item(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 180, 14, kEditId, 0x0081, L"");
    t.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 50, 60, 20, IDOK, 0x0080, L"OK");
    INT_PTR result = DialogBoxIndirectParamW(nullptr, t.Data(), nullptr, ProbeDialog, 0);
    std::fprintf(g_log, "result %d\n", static_cast<int>(result));
    std::fflush(g_log);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = std::getenv("SCRIVELARK_DIALOG_LOG");
    g_log = std::fopen(path ? path : "/dev/null", "w");
    if (!g_log)
        return 1;
    return platform::RunLauncher(argc, argv, ProbeEntry);
}
