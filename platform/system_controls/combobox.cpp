// The combo box: a selection field with a button, and a drop-down list that is a list box in a
// popup window. CBS_DROPDOWNLIST shows the chosen item's text; CBS_DROPDOWN puts an edit control in
// the field. The items live in the drop-down list box, so sorting, searching and item data are the
// list box's own; the combo box forwards its CB_* messages to it.
//
// The open drop-down runs in a nested modal loop of the layer, inside the tap that opened it: a tap
// on a row chooses it, a tap outside or Escape cancels, Enter chooses the highlighted row.
#include <algorithm>
#include <string>

#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/control_look.h"
#include "platform/system_controls/listbox.h"
#include "platform/text/copy_text.h"
#include "platform/win32_lists.h"
#include "platform/window/modal_loop.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

constexpr UINT kKeyF4 = 0x73;
constexpr int kEditId = 1001;

// Opens the drop-down from the program's loop (CB_SHOWDROPDOWN does not wait for the choice).
constexpr UINT kComboOpenLater = WM_USER + 0x3F2;

struct ComboState {
    HWND window = nullptr;
    HWND list = nullptr;
    HWND edit = nullptr;
    HFONT font = nullptr;
    int fieldHeight = 1;   // the window's own height
    int droppedHeight = 0; // the height the window was given: field and open list together
    bool dropped = false;
    int selectedAtDrop = -1;
    bool listScrolls = false; // the combo box was made with WS_VSCROLL
};

ComboState* ComboOf(HWND window) { return ControlStateOf<ComboState>(window); }

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

bool IsDropDownList(HWND window) { return (StyleOf(window) & 0x3) == CBS_DROPDOWNLIST; }

LRESULT ToList(const ComboState& combo, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(combo.list, message, wParam, lParam);
}

int Selected(const ComboState& combo) { return static_cast<int>(ToList(combo, LB_GETCURSEL)); }

std::wstring ItemText(const ComboState& combo, int index)
{
    LRESULT length = ToList(combo, LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0)
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ToList(combo, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

RECT ButtonRect(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return RECT{std::max<LONG>(client.right - ButtonWidth(), 0), 0, client.right, client.bottom};
}

// The field shows the selection: the edit gets the item's text, the drop-down list repaints.
void SelectionShown(ComboState& combo)
{
    if (combo.edit != nullptr) {
        int selected = Selected(combo);
        std::wstring text = selected >= 0 ? ItemText(combo, selected) : std::wstring();
        SetWindowTextW(combo.edit, text.c_str());
        SendMessageW(combo.edit, EM_SETSEL, 0, -1);
    }
    InvalidateRect(combo.window, nullptr, FALSE);
}

void PlaceList(ComboState& combo)
{
    RECT field;
    GetWindowRect(combo.window, &field);
    int count = static_cast<int>(ToList(combo, LB_GETCOUNT));
    int rowHeight = static_cast<int>(ToList(combo, LB_GETITEMHEIGHT));
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_POPUP | WS_BORDER, FALSE, 0);
    int frameHeight = frame.bottom - frame.top;
    // The open list is as high as the window was made, less the field, and never higher than its
    // rows need; at least one row shows.
    int room = std::max(combo.droppedHeight - combo.fieldHeight, rowHeight + frameHeight);
    int needed = std::max(count, 1) * rowHeight + frameHeight;
    int height = std::min(room, needed);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int top = field.bottom;
    if (top + height > screenHeight && field.top - height >= 0)
        top = field.top - height;
    SetWindowPos(combo.list, HWND_TOPMOST, field.left, top, field.right - field.left, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CloseUp(ComboState& combo, bool chosen)
{
    if (!combo.dropped)
        return;
    combo.dropped = false;
    HWND window = combo.window;
    if (GetCapture() == combo.list)
        ReleaseCapture();
    SetWindowPos(combo.list, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    int before = combo.selectedAtDrop;
    if (!chosen)
        ToList(combo, LB_SETCURSEL, static_cast<WPARAM>(before));
    SelectionShown(combo);
    NotifyCommand(window, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!IsWindow(window))
        return;
    NotifyCommand(window, CBN_CLOSEUP);
    if (chosen && IsWindow(window) && Selected(combo) != before)
        NotifyCommand(window, CBN_SELCHANGE);
}

// A key while the list is open, whether the drop-down's own loop took it or a dialog handed it to
// the combo box (which asks for every key while open): Enter chooses the highlighted row, Escape
// closes the list as it was, the rest move the highlight. The parent hears of a new choice only
// when the list closes, so an Escape leaves it as it was.
void KeyWhileDropped(ComboState& combo, UINT key, LPARAM lParam)
{
    switch (key) {
    case VK_ESCAPE:
        CloseUp(combo, false);
        return;
    case VK_RETURN:
        CloseUp(combo, true);
        return;
    default:
        SendMessageW(combo.list, WM_KEYDOWN, key, lParam);
        return;
    }
}

// What the nested loop does with a message while the list is open; true when it is used up here.
bool DropDownFilter(HWND window, MSG* msg)
{
    ComboState* combo = ComboOf(window);
    if (combo == nullptr)
        return false;
    switch (msg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (msg->hwnd == combo->list)
            return false;
        CloseUp(*combo, false); // a tap outside the list (the field included) cancels
        return true;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
        return msg->hwnd != combo->list;
    case WM_KEYDOWN:
        KeyWhileDropped(*combo, static_cast<UINT>(msg->wParam), msg->lParam);
        return true;
    case WM_KEYUP:
    case WM_CHAR:
        return true;
    default:
        return false;
    }
}

void DropDown(HWND window)
{
    ComboState* combo = ComboOf(window);
    if (combo == nullptr || combo->dropped)
        return;
    NotifyCommand(window, CBN_DROPDOWN);
    if (!(combo = ComboOf(window)))
        return;
    combo->dropped = true;
    combo->selectedAtDrop = Selected(*combo);
    PlaceList(*combo);
    int selected = Selected(*combo);
    if (selected >= 0) {
        // The chosen row shows, as near the top as the list allows.
        ToList(*combo, LB_SETTOPINDEX, static_cast<WPARAM>(selected));
    }
    InvalidateRect(window, nullptr, FALSE);

    ModalLoopOptions options;
    options.done = [window]() {
        ComboState* state = ComboOf(window);
        return state == nullptr || !state->dropped;
    };
    options.filter = [window](MSG* msg) { return DropDownFilter(window, msg); };
    options.window = combo->list;
    // Whatever ends the loop without a choice (a quit, a close of a window below) closes the list
    // unchanged.
    RunModalLoop(options);
    if (ComboState* state = ComboOf(window))
        CloseUp(*state, false);
}

// The closed field is as high as its font's line, one 96-dpi pixel of room above and below it
// (where the selected item's highlight ends) and its border. Programs lay rows of controls out from
// the dialog base units, a row being about eleven quarters of the average character width (17
// pixels for the 8-point interface face at 96 dpi); a field any higher reaches over the control
// laid out below it.
int FieldHeight(HWND window, HFONT font)
{
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, StyleOf(window), FALSE, static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    return FontLineHeight(font) + 2 * LookScale() + (frame.bottom - frame.top);
}

void LayOutField(ComboState& combo)
{
    if (combo.edit == nullptr)
        return;
    RECT client;
    GetClientRect(combo.window, &client);
    RECT button = ButtonRect(combo.window);
    MoveWindow(combo.edit, 1, 1, std::max<int>(button.left - 2, 0), std::max<int>(client.bottom - 2, 0), TRUE);
}

void SetFont(ComboState& combo, HFONT font, bool redraw)
{
    combo.font = font;
    SendMessageW(combo.list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (combo.edit != nullptr)
        SendMessageW(combo.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    combo.fieldHeight = FieldHeight(combo.window, font);
    RECT rect;
    GetWindowRect(combo.window, &rect);
    // WM_WINDOWPOSCHANGING turns the height into the field's.
    SetWindowPos(combo.window, nullptr, 0, 0, rect.right - rect.left, combo.droppedHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LayOutField(combo);
    if (redraw)
        InvalidateRect(combo.window, nullptr, TRUE);
}

void DrawArrow(HDC dc, const RECT& button, bool enabled)
{
    FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    {
        ScopedHDCState keep(dc);
        SelectObject(dc, shadow);
        MoveToEx(dc, button.left, button.top, nullptr);
        LineTo(dc, button.left, button.bottom);
    }
    DeleteObject(shadow);
    // A triangle pointing down, drawn as shrinking rows.
    COLORREF color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    HBRUSH brush = CreateSolidBrush(color);
    int cx = (button.left + button.right) / 2;
    int half = std::max<int>((button.right - button.left) / 4, 2);
    int top = (button.top + button.bottom) / 2 - half / 2;
    for (int row = 0; row <= half; ++row) {
        RECT line{cx - half + row, top + row, cx + half - row + 1, top + row + 1};
        FillRect(dc, &line, brush);
    }
    DeleteObject(brush);
}

void Paint(ComboState& combo)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(combo.window, &paint);
    if (dc == nullptr)
        return;
    RECT client;
    GetClientRect(combo.window, &client);
    RECT button = ButtonRect(combo.window);
    bool enabled = IsWindowEnabled(combo.window) != FALSE;
    if (combo.edit == nullptr) {
        RECT field{client.left, client.top, button.left, client.bottom};
        HBRUSH background = ControlBackground(combo.window, dc, WM_CTLCOLORLISTBOX);
        FillRect(dc, &field, background);
        int selected = Selected(combo);
        if (selected >= 0) {
            bool focused = GetFocus() == combo.window && !combo.dropped;
            RECT text = field;
            InflateRect(&text, -1, -1);
            if (focused) {
                FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else if (!enabled) {
                SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            }
            text.left += 2;
            SetBkMode(dc, TRANSPARENT);
            ScopedHDCState keep(dc);
            SelectObject(dc, ControlFontOrDefault(combo.font));
            std::wstring shown = ItemText(combo, selected);
            DrawTextW(dc, shown.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    } else {
        RECT around{client.left, client.top, button.left, client.bottom};
        FillRect(dc, &around, GetSysColorBrush(COLOR_WINDOW));
    }
    DrawArrow(dc, button, enabled);
    EndPaint(combo.window, &paint);
}

void KeyDown(ComboState& combo, UINT key, LPARAM lParam)
{
    if (combo.dropped) {
        KeyWhileDropped(combo, key, lParam);
        return;
    }
    if (key == kKeyF4) {
        DropDown(combo.window);
        return;
    }
    int before = Selected(combo);
    SendMessageW(combo.list, WM_KEYDOWN, key, 0);
    if (Selected(combo) != before) {
        SelectionShown(combo);
        NotifyCommand(combo.window, CBN_SELCHANGE);
    }
}

LRESULT ComboMessage(ComboState& combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool dropDownList = IsDropDownList(combo.window);
    switch (message) {
    case CB_ADDSTRING:
        return ToList(combo, LB_ADDSTRING, 0, lParam);
    case CB_INSERTSTRING:
        return ToList(combo, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        int before = Selected(combo);
        LRESULT result = ToList(combo, LB_DELETESTRING, wParam, 0);
        if (Selected(combo) != before)
            InvalidateRect(combo.window, nullptr, FALSE);
        return result;
    }
    case CB_RESETCONTENT:
        ToList(combo, LB_RESETCONTENT);
        if (combo.edit != nullptr)
            SetWindowTextW(combo.edit, L"");
        InvalidateRect(combo.window, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return ToList(combo, LB_GETCOUNT);
    case CB_GETCURSEL:
        return Selected(combo);
    case CB_SETCURSEL: {
        LRESULT result = ToList(combo, LB_SETCURSEL, wParam);
        SelectionShown(combo);
        return result;
    }
    case CB_GETLBTEXT:
        return ToList(combo, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(combo, LB_GETTEXTLEN, wParam);
    case CB_GETITEMDATA:
        return ToList(combo, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
        return ToList(combo, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
        return ToList(combo, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return ToList(combo, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        // A text that no item begins with leaves the selection as it was.
        LRESULT found = ToList(combo, LB_SELECTSTRING, wParam, lParam);
        if (found != LB_ERR)
            SelectionShown(combo);
        return found;
    }
    case CB_GETTOPINDEX:
        return ToList(combo, LB_GETTOPINDEX);
    case CB_SETTOPINDEX:
        return ToList(combo, LB_SETTOPINDEX, wParam);
    case CB_GETITEMHEIGHT:
        return static_cast<int>(static_cast<LONG_PTR>(wParam)) == -1 ? combo.fieldHeight
                                                                     : ToList(combo, LB_GETITEMHEIGHT);
    case CB_SHOWDROPDOWN:
        if (wParam)
            PostMessageW(combo.window, kComboOpenLater, 0, 0);
        else
            CloseUp(combo, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return combo.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (out == nullptr)
            return CB_ERR;
        GetWindowRect(combo.window, out);
        out->bottom = out->top + combo.droppedHeight;
        return TRUE;
    }
    case CB_LIMITTEXT:
        if (dropDownList || combo.edit == nullptr)
            return CB_ERR;
        SendMessageW(combo.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_SETEDITSEL:
        if (dropDownList || combo.edit == nullptr)
            return CB_ERR;
        // -1 as the start removes the selection; -1 as the end reaches the end of the text.
        SendMessageW(combo.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                     static_cast<LPARAM>(static_cast<SHORT>(HIWORD(lParam))));
        return TRUE;
    case CB_GETEDITSEL:
        if (dropDownList || combo.edit == nullptr)
            return CB_ERR;
        return SendMessageW(combo.edit, EM_GETSEL, wParam, lParam);
    default:
        return CB_ERR;
    }
}

} // namespace

LRESULT CALLBACK ComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        DWORD style = StyleOf(window);
        AttachControlState<ComboState>(window, [&](ComboState& combo) {
            combo.window = window;
            combo.droppedHeight = create != nullptr ? create->cy : 0;
            combo.listScrolls = (style & WS_VSCROLL) != 0;
        });
        // The scroll bar styles belong to the drop-down list, not to the field.
        SetWindowLongW(window, GWL_STYLE, static_cast<LONG_PTR>(style & ~(WS_VSCROLL | WS_HSCROLL)));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ComboState* combo = ComboOf(window);
    if (combo == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message >= CB_GETEDITSEL && message <= CB_SETTOPINDEX)
        return ComboMessage(*combo, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        DWORD style = StyleOf(window);
        DWORD listStyle = WS_POPUP | WS_BORDER | LBS_NOINTEGRALHEIGHT | (combo->listScrolls ? WS_VSCROLL : 0);
        if (style & CBS_SORT)
            listStyle |= LBS_SORT;
        combo->list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kComboListClass, L"", listStyle, 0, 0, 1, 1,
                                      window, nullptr, nullptr, nullptr);
        if (combo->list == nullptr)
            return -1;
        // The open list never takes activation or the keyboard from the dialog it belongs to.
        if (Window* list = WindowFromHandle(combo->list))
            list->noActivate = true;
        SendMessageW(combo->list, kListSetCombo, reinterpret_cast<WPARAM>(window), 0);
        if (!IsDropDownList(window) && (style & 0x3) != 0) {
            DWORD editStyle = WS_CHILD | WS_VISIBLE;
            if (style & CBS_AUTOHSCROLL)
                editStyle |= ES_AUTOHSCROLL;
            combo->edit = CreateWindowExW(0, L"EDIT", L"", editStyle, 0, 0, 1, 1, window,
                                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
        }
        SetFont(*combo, nullptr, false);
        return 0;
    }
    case WM_DESTROY:
        combo->dropped = false;
        if (combo->list != nullptr)
            DestroyWindow(combo->list);
        combo->list = nullptr;
        return 0;
    case WM_NCDESTROY:
        FreeControlState<ComboState>(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
        // The height given is the field's and the open list's together; the window is the field.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (pos && !(pos->flags & SWP_NOSIZE)) {
            if (pos->cy != combo->fieldHeight)
                combo->droppedHeight = pos->cy;
            pos->cy = combo->fieldHeight;
        }
        return 0;
    }
    case WM_SIZE:
        LayOutField(*combo);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        SetFont(*combo, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(combo->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(*combo);
        return 0;
    case WM_ENABLE:
        if (combo->edit != nullptr)
            EnableWindow(combo->edit, static_cast<BOOL>(wParam));
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_SETTEXT: {
        if (combo->edit != nullptr)
            return SendMessageW(combo->edit, WM_SETTEXT, wParam, lParam);
        // A drop-down list shows only its items: the text selects the item that is exactly it.
        LRESULT found = ToList(*combo, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
        ToList(*combo, LB_SETCURSEL, static_cast<WPARAM>(found));
        SelectionShown(*combo);
        return found == LB_ERR ? CB_ERR : TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (combo->edit != nullptr)
            return SendMessageW(combo->edit, message, wParam, lParam);
        int selected = Selected(*combo);
        std::wstring text = selected >= 0 ? ItemText(*combo, selected) : std::wstring();
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        return CopyText(text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    }
    case WM_GETDLGCODE:
        // While the list is open, Enter and Escape belong to it rather than to the dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (combo->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (combo->edit != nullptr) {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT button = ButtonRect(window);
            SetFocus(combo->edit);
            if (!PtInRect(&button, at))
                return 0;
        } else if (GetFocus() != window) {
            SetFocus(window);
        }
        DropDown(window);
        return 0;
    }
    case kComboOpenLater:
        DropDown(window);
        return 0;
    case WM_KEYDOWN:
        KeyDown(*combo, static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_SETFOCUS:
        if (combo->edit != nullptr)
            SetFocus(combo->edit);
        InvalidateRect(window, nullptr, FALSE);
        NotifyCommand(window, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        HWND to = reinterpret_cast<HWND>(wParam);
        if (to == combo->edit && to != nullptr)
            return 0;
        CloseUp(*combo, false);
        InvalidateRect(window, nullptr, FALSE);
        NotifyCommand(window, CBN_KILLFOCUS);
        return 0;
    }
    case WM_CANCELMODE:
        CloseUp(*combo, false);
        return 0;
    case WM_COMMAND:
        // The edit's changes become the combo box's own notifications.
        if (combo->edit != nullptr && reinterpret_cast<HWND>(lParam) == combo->edit) {
            if (HIWORD(wParam) == EN_CHANGE)
                NotifyCommand(window, CBN_EDITCHANGE);
            else if (HIWORD(wParam) == EN_UPDATE)
                NotifyCommand(window, CBN_EDITUPDATE);
        }
        return 0;
    case kComboListDone:
        CloseUp(*combo, wParam != FALSE);
        return 0;
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT: {
        HWND parent = GetParent(window);
        return parent != nullptr ? SendMessageW(parent, message, wParam, lParam) : 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace platform
