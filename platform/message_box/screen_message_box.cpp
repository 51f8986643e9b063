// Message boxes shown on the device screen: a modal window with the caption, the text and a row of
// buttons, drawn with the GDI. It runs the layer's modal loop until a button is tapped (pressed and
// let go on the same button), Enter (the default button) or Esc (Cancel, or the OK of a box with OK
// alone; a box without either ignores it). A box that the close of a window below it takes away
// answers IDCANCEL (see modal_loop.h).
#include "platform/message_box/screen_message_box.h"

#include <algorithm>
#include <vector>

#include "platform/message_box.h"
#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/control_look.h"
#include "platform/system_controls/press_tracker.h"
#include "platform/win32_gdi.h"
#include "platform/win32_window.h"
#include "platform/window/modal_loop.h"

namespace platform {
namespace {

constexpr const wchar_t* kBoxClass = L"ScrivelarkMessageBox";

struct BoxButton {
    int answer;
    const wchar_t* label;
    RECT rect; // client coordinates
};

struct BoxState {
    std::wstring text;
    std::vector<BoxButton> buttons;
    int defaultButton = 0;
    PressTracker press; // items are the buttons' indexes
    int answer = 0; // 0 while the box is open
    RECT textRect{};
};

std::vector<BoxButton> ButtonsFor(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, L"OK", {}}, {IDCANCEL, L"Cancel", {}}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, L"Abort", {}}, {IDRETRY, L"Retry", {}}, {IDIGNORE, L"Ignore", {}}};
    case MB_YESNOCANCEL:
        return {{IDYES, L"Yes", {}}, {IDNO, L"No", {}}, {IDCANCEL, L"Cancel", {}}};
    case MB_YESNO:
        return {{IDYES, L"Yes", {}}, {IDNO, L"No", {}}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, L"Retry", {}}, {IDCANCEL, L"Cancel", {}}};
    default:
        return {{IDOK, L"OK", {}}};
    }
}

bool HasButton(const BoxState& box, int answer)
{
    return std::any_of(box.buttons.begin(), box.buttons.end(), [answer](const BoxButton& b) { return b.answer == answer; });
}

// Escape (and a close of the box itself) answers only a box that offers a way out: its Cancel, or
// the OK of a box that has nothing else. A question without Cancel (Yes/No, Abort/Retry/Ignore)
// stays up, since No is a choice the user has to make on purpose.
int EscapeAnswer(const BoxState& box)
{
    if (HasButton(box, IDCANCEL))
        return IDCANCEL;
    return box.buttons.size() == 1 && box.buttons[0].answer == IDOK ? IDOK : 0;
}

// What a box that its loop left unanswered (the program quitting) returns.
int UnansweredAnswer(const BoxState& box)
{
    for (int wanted : {IDCANCEL, IDNO}) {
        if (HasButton(box, wanted))
            return wanted;
    }
    return box.buttons.size() == 1 ? box.buttons[0].answer : 0;
}

void Fill(HDC dc, const RECT& r, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void PaintBox(HWND window, BoxState& box)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        Fill(dc, client, GetSysColor(COLOR_BTNFACE));
        ScopedHDCState keep(dc);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        RECT text = box.textRect;
        DrawTextW(dc, box.text.c_str(), static_cast<int>(box.text.size()), &text, DT_WORDBREAK | DT_NOPREFIX);
        for (std::size_t i = 0; i < box.buttons.size(); ++i) {
            const BoxButton& b = box.buttons[i];
            bool down = box.press.IsShownPressed() && box.press.PressedItem() == static_cast<int>(i);
            Fill(dc, b.rect, GetSysColor(COLOR_WINDOWFRAME));
            RECT face{b.rect.left + 1, b.rect.top + 1, b.rect.right - 1, b.rect.bottom - 1};
            if (static_cast<int>(i) == box.defaultButton)
                face = {face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
            Fill(dc, face, down ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT));
            RECT label = face;
            DrawTextW(dc, b.label, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    EndPaint(window, &ps);
}

int ButtonAt(const BoxState& box, POINT p)
{
    for (std::size_t i = 0; i < box.buttons.size(); ++i) {
        if (PtInRect(&box.buttons[i].rect, p))
            return static_cast<int>(i);
    }
    return -1;
}

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* box = ControlStateOf<BoxState>(window);
    if (message == WM_NCCREATE) {
        // The state is the caller's: its answer is read after the box has gone.
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        LendControlState(window, static_cast<BoxState*>(create->lpCreateParams));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (!box)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        PaintBox(window, *box);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (box->press.Down(window, ButtonAt(*box, p)))
            InvalidateRect(window, &box->buttons[box->press.PressedItem()].rect, FALSE);
        return 0;
    }
    case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (box->press.Move(ButtonAt(*box, p)))
            InvalidateRect(window, &box->buttons[box->press.PressedItem()].rect, FALSE);
        return 0;
    }
    case WM_LBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        int pressed = box->press.PressedItem();
        if (box->press.Up(ButtonAt(*box, p)) == PressResult::Clicked)
            box->answer = box->buttons[pressed].answer;
        if (pressed >= 0)
            InvalidateRect(window, &box->buttons[pressed].rect, FALSE);
        return 0;
    }
    case WM_CAPTURECHANGED: {
        // The press ends without an answer when the capture goes elsewhere.
        int pressed = box->press.PressedItem();
        if (box->press.Cancel())
            InvalidateRect(window, &box->buttons[pressed].rect, FALSE);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
            box->answer = box->buttons[box->defaultButton].answer;
        else if (wParam == VK_ESCAPE)
            box->answer = EscapeAnswer(*box);
        return 0;
    case WM_CLOSE:
        // The close of a window below the box is held back and cancels it (see the loop below);
        // a close of the box itself is an Escape.
        box->answer = EscapeAnswer(*box);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterBoxClass()
{
    WNDCLASSW existing;
    if (GetClassInfoW(nullptr, kBoxClass, &existing))
        return;
    RegisterControlClass(kBoxClass, BoxProc, 0);
}

HWND TopLevelOf(HWND window)
{
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

int TextWidth(HDC dc, const std::wstring& text)
{
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

// The text with a line break put into every word wider than the box (a long path has no space to
// break at): after the last backslash or slash that fits, else after the last character that does.
std::wstring BreakLongWords(HDC dc, const std::wstring& text, int width)
{
    std::wstring broken;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(L" \r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring word = text.substr(start, end - start);
        while (TextWidth(dc, word) > width) {
            std::size_t fits = 1;
            while (fits < word.size() && TextWidth(dc, word.substr(0, fits + 1)) <= width)
                ++fits;
            std::size_t slash = word.find_last_of(L"\\/", fits - 1);
            std::size_t cut = slash != std::wstring::npos && slash > 0 ? slash + 1 : fits;
            broken += word.substr(0, cut) + L"\n";
            word.erase(0, cut);
        }
        broken += word;
        if (end < text.size())
            broken += text[end];
        start = end + 1;
    }
    return broken;
}

// Lays the box out: text across the box's width, buttons in a centred row below it.
RECT LayOut(BoxState& box, const std::wstring& caption, UINT type)
{
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int unit = GetSystemMetrics(SM_CYMENU); // a finger-sized step: 26 or 52 pixels
    int margin = unit / 3;
    int boxWidth = screenWidth - 2 * margin;
    int frame = GetSystemMetrics(SM_CXDLGFRAME);
    int clientWidth = boxWidth - 2 * frame;

    HDC dc = GetDC(nullptr);
    RECT text{margin, margin, clientWidth - margin, margin + unit};
    int buttonWidth = unit * 3;
    {
        ScopedHDCState keep(dc);
        SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        box.text = BreakLongWords(dc, box.text, text.right - text.left);
        DrawTextW(dc, box.text.c_str(), static_cast<int>(box.text.size()), &text,
                  DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        text.right = clientWidth - margin;
        for (const BoxButton& b : box.buttons) {
            SIZE extent{};
            GetTextExtentPoint32W(dc, b.label, static_cast<int>(std::wcslen(b.label)), &extent);
            buttonWidth = std::max<int>(buttonWidth, extent.cx + unit);
        }
    }
    ReleaseDC(nullptr, dc);

    int count = static_cast<int>(box.buttons.size());
    int gap = margin;
    int rowWidth = count * buttonWidth + (count - 1) * gap;
    if (rowWidth > clientWidth - 2 * margin) {
        buttonWidth = (clientWidth - 2 * margin - (count - 1) * gap) / count;
        rowWidth = count * buttonWidth + (count - 1) * gap;
    }
    int buttonTop = text.bottom + margin;
    int left = (clientWidth - rowWidth) / 2;
    for (int i = 0; i < count; ++i) {
        int x = left + i * (buttonWidth + gap);
        box.buttons[i].rect = {x, buttonTop, x + buttonWidth, buttonTop + unit};
    }
    box.textRect = text;
    int clientHeight = buttonTop + unit + margin;
    int boxHeight = clientHeight + 2 * frame + GetSystemMetrics(SM_CYCAPTION);
    boxHeight = std::min(boxHeight, screenHeight);
    int x = (screenWidth - boxWidth) / 2;
    int y = std::max(0, (screenHeight - boxHeight) / 2);
    (void)caption;
    (void)type;
    return {x, y, x + boxWidth, y + boxHeight};
}

} // namespace

bool MessageBoxButtonCentre(int answer, POINT* screenPoint)
{
    HWND window = FindWindowW(kBoxClass, nullptr);
    auto* box = window ? ControlStateOf<BoxState>(window) : nullptr;
    if (!box)
        return false;
    for (const BoxButton& b : box->buttons) {
        if (b.answer != answer)
            continue;
        POINT centre{(b.rect.left + b.rect.right) / 2, (b.rect.top + b.rect.bottom) / 2};
        ClientToScreen(window, &centre);
        if (screenPoint)
            *screenPoint = centre;
        return true;
    }
    return false;
}

int ShowMessageBoxOnScreen(const MessageBoxRequest& request)
{
    RegisterBoxClass();
    BoxState box;
    box.text = request.text;
    box.buttons = ButtonsFor(request.type);
    int defaultIndex = static_cast<int>((request.type & MB_DEFMASK) >> 8);
    box.defaultButton = defaultIndex < static_cast<int>(box.buttons.size()) ? defaultIndex : 0;
    RECT place = LayOut(box, request.caption, request.type);

    // The box is modal for its owner's top-level window, as the platform's boxes are.
    HWND owner = TopLevelOf(request.owner);
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, kBoxClass, request.caption.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_VISIBLE, place.left, place.top, place.right - place.left,
                                  place.bottom - place.top, owner, nullptr, nullptr, &box);
    if (!window)
        return DefaultMessageBoxAnswer(request.type);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    SetFocus(window);

    // The layer's one loop: the pre-translate hook and the idle step run as in every other loop,
    // and a quit that arrives while the box is open is posted again for the loop outside.
    ModalLoopOptions loop;
    loop.done = [&] { return box.answer != 0 || !IsWindow(window); };
    loop.window = window;
    ModalLoopEnd end = RunModalLoop(loop);
    // A box taken away by the close of a window below it was not answered, whatever its buttons:
    // neither Yes nor No may be read into it.
    if (end.cancelled && box.answer == 0)
        box.answer = IDCANCEL;
    int answer = box.answer ? box.answer : UnansweredAnswer(box);
    if (!answer)
        answer = box.buttons[box.defaultButton].answer;
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(window))
        DestroyWindow(window);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    return answer;
}

} // namespace platform
