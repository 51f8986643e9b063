// The "BUTTON" class: push buttons (default or not), check boxes, radio buttons, group boxes and
// owner-drawn buttons. Input goes through the shared press tracker; painting only reads the state.
#include <algorithm>
#include <cwchar>

#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/button.h"
#include "platform/system_controls/control_look.h"
#include "platform/system_controls/press_tracker.h"

namespace platform {
namespace {

// One of these belongs to each button window: WM_NCCREATE attaches it and WM_NCDESTROY frees it.
// The font is only a borrowed handle that WM_SETFONT stores; nothing here deletes it.
struct ButtonState {
    HFONT font = nullptr;
    // Written only by SetCheck, which keeps it to the values the button's kind allows at that
    // moment.
    UINT check = BST_UNCHECKED;
    bool focus = false;
    bool keyPressed = false; // the space key is down on the button
    bool highlight = false;  // BM_SETSTATE
    PressTracker press;
};

ButtonState* StateOf(HWND window) { return ControlStateOf<ButtonState>(window); }

// The kind is a number in the low style bits, not a set of flags, so it is compared with ==. It is
// read afresh each time, which lets BM_SETSTYLE take effect without any copy to update.
DWORD Kind(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK; }

bool IsCheckKind(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsRadioKind(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// Three independent sources can hold the button down: the pointer, the space key and BM_SETSTATE.
// Ending one of them leaves the button pushed while another still holds.
bool IsPushed(const ButtonState& s) { return s.press.IsShownPressed() || s.keyPressed || s.highlight; }

// The dialog manager reads these codes to tell default from plain push buttons and to find radio
// buttons. Check boxes take the default branch, and a group box answers as static.
LRESULT DialogCode(HWND window)
{
    switch (Kind(window)) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

void SetCheck(HWND window, UINT check)
{
    ButtonState* s = StateOf(window);
    DWORD kind = Kind(window);
    if (!s || !(IsCheckKind(kind) || IsRadioKind(kind)))
        return;
    // An indeterminate check on a two-state kind becomes checked, and a value out of range becomes
    // unchecked: on a BS_AUTOCHECKBOX, 2 is stored as 1 and 5 as 0.
    if (check > BST_INDETERMINATE || (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE))
        check = check == BST_INDETERMINATE ? BST_CHECKED : BST_UNCHECKED;
    if (s->check != check) {
        s->check = check;
        Redraw(window);
    }
}

// The radio buttons of a group: from the sibling with WS_GROUP at or before the button up to the
// next sibling with WS_GROUP.
void UncheckOthersOfGroup(HWND window)
{
    HWND first = window;
    // If no sibling up to the first has WS_GROUP, the walk stops at the first sibling and the
    // group starts there.
    while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // The starting sibling normally carries WS_GROUP itself, so it must not end the walk. With
        // siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C visits A, B and C and stops
        // at D.
        if (h != first && (GetWindowLongW(h, GWL_STYLE) & WS_GROUP))
            break;
        if (h == window)
            continue;
        wchar_t className[16];
        GetClassNameW(h, className, 16);
        // The class is tested as well as the kind, because other window classes use the same low
        // style bits for their own meanings. Radio buttons that are not automatic keep their
        // check; the program manages those.
        if (wcscasecmp(className, WC_BUTTONW) == 0 && Kind(h) == BS_AUTORADIOBUTTON)
            SendMessageW(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// A click: automatic kinds change their check first, then the parent hears of it.
void Click(HWND window)
{
    // The state is used below without a null test, so callers must have found it first, as the
    // mouse and space key handlers do.
    switch (Kind(window)) {
    case BS_AUTOCHECKBOX:
        SetCheck(window, StateOf(window)->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked (0), checked (1), indeterminate (2) and back to 0.
        SetCheck(window, (StateOf(window)->check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        SetCheck(window, BST_CHECKED);
        UncheckOthersOfGroup(window);
        break;
    default:
        break;
    }
    // Comes last so that the parent's handler already reads the new check with BM_GETCHECK. That
    // handler may also destroy the button, so neither this function nor its callers touch the
    // state afterwards.
    NotifyParent(window, BN_CLICKED);
}

// --- Painting -------------------------------------------------------------------------------

void FillDisk(HDC dc, int cx2, int cy2, int diameter, COLORREF color)
{
    // cx2, cy2: twice the centre, so that even diameters stay symmetric.
    for (int row = 0; row < diameter; ++row) {
        // Twice the distance from the row's middle to the disk's centre; for diameter 5 the rows
        // give -4, -2, 0, 2 and 4.
        int dy2 = 2 * row + 1 - diameter;
        // Grows to the largest doubled half-width that still lies within the circle. For diameter
        // 5, row 0 gives 3 (9 + 16 <= 25) and row 2 gives 5.
        int half2 = 0;
        while ((half2 + 1) * (half2 + 1) + dy2 * dy2 <= diameter * diameter)
            ++half2;
        // The left edge rounds up and the right edge down, so a row never reaches outside the
        // circle. With cx2 = 21 and diameter 5, row 0 fills columns 9 to 11 and row 2 columns 8 to
        // 12.
        int left = (cx2 - half2 + 1) / 2;
        int right = (cx2 + half2) / 2;
        int y = (cy2 - diameter) / 2 + row;
        FillSolid(dc, {left, y, right, y + 1}, color);
    }
}

// Each stroke is a run of columns one pixel wide and 2 * stroke high. In a box of 14 pixels at the
// origin, the first goes down from (2, 7) to (4, 9) and the second up from (5, 10) to (11, 4).
void DrawCheckMark(HDC dc, const RECT& box, COLORREF color)
{
    int size = box.right - box.left;
    // At least 1, or the columns would have no height in a box under 7 pixels.
    int stroke = std::max(1, size / 7);
    // Two strokes: down to the bottom third, then up to the top right.
    int x0 = box.left + size / 5;
    int yMid = box.top + size / 2;
    int x1 = box.left + size * 2 / 5;
    int x2 = box.right - size / 5;
    for (int x = x0; x < x1; ++x) {
        int y = yMid + (x - x0);
        FillSolid(dc, {x, y - stroke, x + 1, y + stroke}, color);
    }
    int yLow = yMid + (x1 - x0);
    for (int x = x1; x < x2; ++x) {
        // Climbs in a straight line from yLow towards a quarter of the box's height below its top.
        int y = yLow - (x - x1) * (yLow - box.top - size / 4) / std::max(1, x2 - x1);
        FillSolid(dc, {x, y - stroke, x + 1, y + stroke}, color);
    }
}

// Paint settles the label's colour and font once, including the disabled colour and the default
// font, and hands them to whichever painter runs.
struct TextLook {
    COLORREF color;
    HFONT font;
};

void DrawLabel(HDC dc, HWND window, RECT r, UINT format, const TextLook& look)
{
    std::wstring text = WindowTextOf(window);
    if (text.empty())
        return;
    ScopedHDCState keep(dc);
    SelectObject(dc, look.font);
    // Only the letters are drawn, so the background painted before stays visible between them.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// The rectangle the label takes inside r (for the focus frame of check boxes and radio buttons).
RECT LabelBounds(HDC dc, HWND window, const RECT& r, UINT format, HFONT font)
{
    std::wstring text = WindowTextOf(window);
    RECT measured = r;
    {
        ScopedHDCState keep(dc);
        SelectObject(dc, font);
        // DT_CALCRECT measures without drawing. The alignment flags are removed because only the
        // width and height are wanted; the position is worked out below.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                  (format & ~(DT_VCENTER | DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
    }
    int width = measured.right - measured.left;
    int height = measured.bottom - measured.top;
    // Centres the measured height in r: text 14 high in a rectangle from 0 to 20 gets top 3 and,
    // below, bottom 17.
    RECT bounds{r.left, r.top + (r.bottom - r.top - height) / 2, r.left + width, 0};
    bounds.bottom = bounds.top + height;
    return bounds;
}

UINT HorizontalFormat(DWORD style, UINT fallback)
{
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask for both bits. With
    // neither set, the caller's fallback decides: centred for push buttons, left for check boxes
    // and radio buttons.
    switch (style & BS_CENTER) {
    case BS_LEFT:
        return DT_LEFT;
    case BS_RIGHT:
        return DT_RIGHT;
    case BS_CENTER:
        return DT_CENTER;
    default:
        return fallback;
    }
}

void PaintOwnerDrawn(HWND window, HDC dc, const ButtonState& s)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    // The parent is asked to draw the whole item every time, with the current state in itemState,
    // rather than only a change of focus or selection.
    item.itemAction = ODA_DRAWENTIRE;
    if (IsPushed(s))
        item.itemState |= ODS_SELECTED;
    if (s.focus)
        item.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(window))
        item.itemState |= ODS_DISABLED;
    item.hwndItem = window;
    item.hDC = dc;
    GetClientRect(window, &item.rcItem);
    // SendMessageW returns only after the parent has drawn, so passing the address of a local and
    // a DC valid only during this paint is sound. Without a parent nothing is drawn.
    if (HWND parent = GetParent(window))
        SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void PaintPush(HWND window, HDC dc, const RECT& client, const ButtonState& s, const TextLook& look)
{
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    int scale = LookScale();
    bool pushed = IsPushed(s);
    RECT r = client;
    FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        // The same colour for both tones makes a plain outline. r then shrinks, so the edge, label
        // and focus frame of a default button all sit one pixel further in.
        FrameTwoTone(dc, r, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
        r = Inset(r, 1);
    }
    DrawControlEdge(dc, r, pushed);
    RECT text = Inset(r, 2 * scale);
    // Only the label moves down and right while pushed; the focus frame is taken from r and stays
    // put.
    if (pushed)
        OffsetRect(&text, scale, scale);
    // DT_VCENTER works only together with DT_SINGLELINE, so a multiline label starts at the top of
    // its rectangle.
    UINT format =
        HorizontalFormat(style, DT_CENTER) | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
    DrawLabel(dc, window, text, format, look);
    if (s.focus)
        DrawFocusFrame(dc, Inset(r, 2 + scale));
}

void PaintCheckOrRadio(HWND window, HDC dc, const RECT& client, const ButtonState& s, const TextLook& look,
                       HBRUSH background)
{
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    bool radio = IsRadioKind(style & BS_TYPEMASK);
    int scale = LookScale();
    FillRect(dc, &client, background);
    int height = client.bottom - client.top;
    // The mark shrinks to fit a low button. At scale 1 a button 20 high gets a 13-pixel mark
    // starting at row 3; at scale 2 the mark is 20 pixels instead of 26.
    int size = std::min(13 * scale, height);
    bool leftText = (style & BS_LEFTTEXT) != 0;
    int top = client.top + (height - size) / 2;
    int left = leftText ? client.right - size : client.left;
    RECT box{left, top, left + size, top + size};
    bool enabled = IsWindowEnabled(window) != FALSE;
    // The grey inside is how these kinds show that they are pressed.
    COLORREF inside = (IsPushed(s) || !enabled) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
    COLORREF mark = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    if (radio) {
        int cx2 = box.left + box.right;
        int cy2 = box.top + box.bottom;
        // The ring is what remains of this disk once the smaller one is drawn over it, so the
        // order matters. In a very low button the inner diameter can reach zero or less, and
        // FillDisk then draws nothing.
        FillDisk(dc, cx2, cy2, size, GetSysColor(COLOR_BTNSHADOW));
        FillDisk(dc, cx2, cy2, size - 2 * scale, inside);
        if (s.check == BST_CHECKED)
            FillDisk(dc, cx2, cy2, std::max(2, size / 2 - scale), mark);
    } else {
        FillSolid(dc, box, inside);
        DrawControlEdge(dc, box, true);
        if (s.check == BST_CHECKED)
            DrawCheckMark(dc, Inset(box, 2), mark);
        else if (s.check == BST_INDETERMINATE)
            DrawCheckMark(dc, Inset(box, 2), GetSysColor(COLOR_BTNSHADOW));
    }
    int gap = 4 * scale;
    RECT text = leftText ? RECT{client.left, client.top, box.left - gap, client.bottom}
                         : RECT{box.right + gap, client.top, client.right, client.bottom};
    UINT format =
        HorizontalFormat(style, DT_LEFT) | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER);
    DrawLabel(dc, window, text, format, look);
    if (s.focus && GetWindowTextLengthW(window) > 0) {
        RECT label = LabelBounds(dc, window, text, format, look.font);
        DrawFocusFrame(dc, {label.left - 1, label.top - 1, label.right + 1, label.bottom + 1});
    }
}

// Only the frame and the label: the inside belongs to the parent and the controls framed.
void PaintGroupBox(HWND window, HDC dc, const RECT& client, const TextLook& look, HBRUSH background)
{
    TEXTMETRICW metrics{};
    {
        ScopedHDCState keep(dc);
        SelectObject(dc, look.font);
        GetTextMetricsW(dc, &metrics);
    }
    int scale = LookScale();
    RECT frame{client.left, client.top + metrics.tmHeight / 2, client.right, client.bottom};
    FrameTwoTone(dc, frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    // A second frame one pixel inside with the colours swapped makes the border look like an
    // engraved groove.
    FrameTwoTone(dc, Inset(frame, 1), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    if (GetWindowTextLengthW(window) > 0) {
        RECT label =
            LabelBounds(dc, window, {client.left + 6 * scale, client.top, client.right, client.top + metrics.tmHeight},
                        DT_SINGLELINE, look.font);
        // This patch wipes out the frame line behind the label, so it must come after the frame
        // and before the text.
        RECT behind{label.left - 2 * scale, label.top, label.right + 2 * scale, label.bottom};
        FillRect(dc, &behind, background);
        DrawLabel(dc, window, label, DT_SINGLELINE | DT_LEFT, look);
    }
}

void Paint(HWND window)
{
    ButtonState* s = StateOf(window);
    ControlPaint paint(window);
    HDC dc = paint.Dc();
    if (!dc || !s)
        return;
    const RECT& client = paint.Client();
    DWORD kind = Kind(window);
    // Owner-drawn buttons leave here, before the colours and font are looked up, as the parent
    // paints everything.
    if (kind == BS_OWNERDRAW) {
        PaintOwnerDrawn(window, dc, *s);
        return;
    }
    // Must precede the next statement, which reads the text colour back from the DC. A disabled
    // button uses the grey text colour instead.
    HBRUSH background = ControlColors(window, dc, WM_CTLCOLORBTN);
    TextLook look{IsWindowEnabled(window) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT),
                  ControlFontOrDefault(s->font)};
    if (IsCheckKind(kind) || IsRadioKind(kind))
        PaintCheckOrRadio(window, dc, client, *s, look, background);
    else if (kind == BS_GROUPBOX)
        PaintGroupBox(window, dc, client, look, background);
    else
        PaintPush(window, dc, client, *s, look); // push buttons keep their face whatever the brush
}

// Turns window messages into state changes and repaints. The state can be missing, for one while
// WM_NCCREATE is still to attach it, so handlers test s before using it.
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ButtonState* s = StateOf(window);
    switch (message) {
    case WM_NCCREATE:
        AttachControlState<ButtonState>(window);
        // A group box is a frame around other controls: they, and its parent, show through it.
        if (Kind(window) == BS_GROUPBOX)
            SetWindowLongW(window, GWL_EXSTYLE, GetWindowLongW(window, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCDESTROY:
        FreeControlState<ButtonState>(window);
        return 0;
    case WM_NCHITTEST:
        // A group box lets taps through to the buttons it frames.
        if (Kind(window) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DialogCode(window);
    case WM_SETFONT:
        if (s)
            s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Redraw(window);
        return 0;
    case WM_GETFONT:
        return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_SETTEXT: {
        LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        Redraw(window);
        return result;
    }
    case WM_ENABLE:
        if (!wParam && s) {
            // Dropping both kinds of press means that a release arriving after the button was
            // disabled does not click.
            s->keyPressed = false;
            s->press.Cancel();
        }
        Redraw(window);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole button
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick taps arrives as a double click;
    // handling it as a press makes two quick taps two clicks.
    case WM_LBUTTONDBLCLK:
        if (!s || Kind(window) == BS_GROUPBOX)
            return 0;
        if (GetFocus() != window)
            SetFocus(window);
        if (s->press.Down(window, 0))
            Redraw(window);
        return 0;
    case WM_MOUSEMOVE:
        if (s && s->press.Move(PressItemAt(window, lParam)))
            Redraw(window);
        return 0;
    case WM_LBUTTONUP:
        // A release without a tracked press, such as one that began in another window, does
        // nothing.
        if (s && s->press.IsPressed()) {
            // The press ends before Click runs, so the parent's handler no longer finds the button
            // held by the pointer.
            PressResult result = s->press.Up(PressItemAt(window, lParam));
            Redraw(window);
            if (result == PressResult::Clicked)
                Click(window);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (s && s->press.Cancel())
            Redraw(window);
        return 0;
    case WM_KEYDOWN:
        // Holding the key repeats WM_KEYDOWN; the keyPressed test ignores the repeats. The click
        // itself waits for the key to come up.
        if (s && wParam == VK_SPACE && !s->keyPressed && Kind(window) != BS_GROUPBOX) {
            s->keyPressed = true;
            Redraw(window);
        }
        return 0;
    case WM_KEYUP:
        // A space key that went down in another window, or before the focus was lost, does not
        // click here.
        if (s && wParam == VK_SPACE && s->keyPressed) {
            s->keyPressed = false;
            Redraw(window);
            Click(window);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        if (s) {
            s->focus = true;
            Redraw(window);
        }
        return 0;
    case WM_KILLFOCUS:
        if (s) {
            s->focus = false;
            // The matching key-up will go to the window that now has the focus, so the press is
            // dropped here or the button would stay pushed.
            s->keyPressed = false;
            s->press.Cancel();
            Redraw(window);
        }
        return 0;
    case BM_GETCHECK:
        return s ? s->check : 0;
    case BM_SETCHECK:
        SetCheck(window, static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE:
        if (!s)
            return 0;
        // The check takes the two lowest bits, BST_PUSHED is 4 and BST_FOCUS is 8: a checked,
        // pushed button with the focus returns 13.
        return s->check | (IsPushed(*s) ? BST_PUSHED : 0) | (s->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes only the look: no check changes and the parent is not notified.
        if (s && s->highlight != (wParam != 0)) {
            s->highlight = wParam != 0;
            Redraw(window);
        }
        return 0;
    case BM_SETSTYLE: {
        // The button's own style bits are replaced; the window's stay.
        DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
        // The low 16 bits belong to the window class, the high 16 hold the WS_ styles. Style
        // 0x50010001 with wParam 0 becomes 0x50010000: a default button turns plain and keeps
        // WS_TABSTOP.
        SetWindowLongW(window, GWL_STYLE, (style & 0xFFFF0000) | (static_cast<DWORD>(wParam) & 0xFFFF));
        if (LOWORD(lParam))
            Redraw(window);
        return 0;
    }
    case BM_CLICK:
        // Takes the same path as a real tap at client point (0, 0), including the focus change and
        // the notification. A disabled button ignores it.
        if (IsWindowEnabled(window)) {
            SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageW(window, WM_LBUTTONUP, 0, 0);
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

// Has to run before the first button is created, since a window cannot be made from an
// unregistered class.
void RegisterButtonClass() { RegisterControlClass(WC_BUTTONW, ButtonProc, CS_DBLCLKS); }

} // namespace platform
