// Making a dialog from its template: the font and its dialog units, the window, the controls
// (WM_SETFONT to each), then WM_INITDIALOG and its focus rule.
#include <string>

#include "platform/dialog/dialog_manager.h"
#include "platform/scoped_hdc_state.h"

namespace platform {
namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv does.
int ScaleRounded(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is formed in 64 bits so that it cannot overflow. Half the divisor is added to
    // the magnitude and the sign put back last: 7 * 6 / 4 is 10.5 and gives 11, and -7 * 6 / 4
    // gives -11.
    long long product = static_cast<long long>(a) * b;
    long long divisor = c;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    long long magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

// The predefined control classes that a template names by ordinal.
const wchar_t* PredefinedClass(WORD ordinal)
{
    switch (ordinal) {
    case 0x80:
        return L"BUTTON";
    case 0x81:
        return L"EDIT";
    case 0x82:
        return L"STATIC";
    case 0x83:
        return L"LISTBOX";
    case 0x84:
        return L"SCROLLBAR";
    case 0x85:
        return L"COMBOBOX";
    default:
        return nullptr;
    }
}

// Four horizontal units make one base width and eight vertical units one base height. Width and
// height are scaled apart from the position, so equal controls get equal sizes wherever they
// stand: with baseX 6, x 1 and cx 1 give left 2 and right 4, while scaling the edge at 2 directly
// would give 3.
RECT MapUnits(const DialogState& state, int x, int y, int cx, int cy)
{
    RECT r;
    r.left = ScaleRounded(x, state.baseX, 4);
    r.top = ScaleRounded(y, state.baseY, 8);
    r.right = r.left + ScaleRounded(cx, state.baseX, 4);
    r.bottom = r.top + ScaleRounded(cy, state.baseY, 8);
    return r;
}

// Tells the caller through owned whether the font must be deleted later; a stock font is not
// owned. A null answer means the template names no font or the creation failed, and then units are
// measured with the system font and no WM_SETFONT is sent.
HFONT CreateTemplateFont(const DialogTemplate& t, bool* owned)
{
    *owned = false;
    if (!t.hasFont)
        return nullptr;
    // A point size of 0x7FFF asks for the font of message boxes.
    if (t.pointSize == 0x7FFF)
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A negative height asks for the character height without internal leading: 9 points at 96 dpi
    // give -12.
    int height = -ScaleRounded(t.pointSize, dpi, 72);
    HFONT font = CreateFontW(height, 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic, FALSE, FALSE, t.charset,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             t.typeface.c_str());
    *owned = font != nullptr;
    return font;
}

// Where the dialog's window goes, in the coordinates CreateWindowEx takes for it.
RECT PlaceDialog(const DialogTemplate& t, const DialogState& state, HWND parent, DWORD style)
{
    RECT client = MapUnits(state, t.x, t.y, t.cx, t.cy);
    RECT frame = {0, 0, client.right - client.left, client.bottom - client.top};
    // The template's size is for the client area, so the frame and caption are added around it
    // before the window's width and height are taken.
    AdjustWindowRectEx(&frame, style, FALSE, t.exStyle);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    // The template places the window's top-left corner; its size is the client area's.
    POINT at{client.left, client.top};
    if (style & DS_CENTER) {
        at.x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        at.y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        // A child's position counts from its parent's client area, so it is centred there and not
        // on the screen.
        if (style & WS_CHILD) {
            RECT parentClient{};
            GetClientRect(parent, &parentClient);
            at.x = (parentClient.right - width) / 2;
            at.y = (parentClient.bottom - height) / 2;
        }
    } else if (!(style & WS_CHILD) && !(style & DS_ABSALIGN) && parent) {
        // A pop-up's position counts from its owner's client area.
        ClientToScreen(parent, &at);
    }
    return {at.x, at.y, at.x + width, at.y + height};
}

// An ordinal outside the predefined set falls back just as a missing name does.
std::wstring ClassNameOf(const TemplateName& name, const wchar_t* fallback)
{
    if (name.isOrdinal) {
        const wchar_t* predefined = PredefinedClass(name.ordinal);
        return predefined ? predefined : fallback;
    }
    return name.text.empty() ? fallback : name.text;
}

} // namespace

SIZE MeasureBaseUnits(HFONT font)
{
    static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    HDC dc = GetDC(nullptr);
    TEXTMETRICW metrics{};
    SIZE extent{};
    {
        // The inner scope ends keep before ReleaseDC hands the device context back.
        ScopedHDCState keep(dc);
        SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
        GetTextMetricsW(dc, &metrics);
        GetTextExtentPoint32W(dc, kLetters, 52, &extent);
    }
    ReleaseDC(nullptr, dc);
    // Averages the 52 letters with rounding: an extent of 338 gives 338 / 26 = 13, then (13 + 1) /
    // 2 = 7 for a true mean of 6.5. The minimum of 1 below keeps a failed measurement from
    // collapsing every control to nothing.
    SIZE units{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
    if (units.cx < 1)
        units.cx = 1;
    if (units.cy < 1)
        units.cy = 1;
    return units;
}

// Returns null when the parent is not a window, when the dialog or a required control cannot be
// made, or when the dialog is destroyed along the way. Until AddDialog succeeds this function must
// delete an owned font itself; after that WM_NCDESTROY does it.
HWND CreateDialogFromTemplate(const DialogTemplate& t, HINSTANCE instance, HWND parent, DLGPROC dialogProc,
                              LPARAM initParam, const RECT* givenPlace)
{
    if (parent && !IsWindow(parent))
        return nullptr;
    EnsureDialogClass();
    DialogState state;
    state.font = CreateTemplateFont(t, &state.ownsFont);
    SIZE units = MeasureBaseUnits(state.font);
    state.baseX = units.cx;
    state.baseY = units.cy;

    // Created hidden and shown at the end, so that the user does not see the controls appear one
    // by one or change during WM_INITDIALOG.
    DWORD style = t.style & ~WS_VISIBLE;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        // A dialog inside another (a property page) is one of its parent's controls.
        style &= ~(WS_CAPTION | WS_SYSMENU | WS_POPUP);
        // This style makes DialogControlsInOrder enter the page, so its controls join the parent's
        // order.
        exStyle |= WS_EX_CONTROLPARENT;
    }
    RECT place = givenPlace ? *givenPlace : PlaceDialog(t, state, parent, style);
    std::wstring className = ClassNameOf(t.windowClass, WC_DIALOG);
    HWND dialog =
        CreateWindowExW(exStyle, className.c_str(), t.title.c_str(), style, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, parent, nullptr, instance, nullptr);
    if (!dialog) {
        if (state.ownsFont)
            DeleteObject(state.font);
        return nullptr;
    }
    HFONT font = state.font;
    // The record must hold the font before WM_SETFONT goes out below, since DefDlgProcW compares
    // the two to keep the ownership.
    if (DialogState* added = AddDialog(dialog))
        *added = state;
    // Set only now, so the messages sent during CreateWindowExW do not reach the dialog procedure.
    SetWindowLongW(dialog, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(dialogProc));
    if (font)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    for (const DialogItemTemplate& item : t.items) {
        std::wstring itemClass = ClassNameOf(item.windowClass, L"");
        // A title given by ordinal (an icon or a bitmap of a static) reaches the control as the
        // platform passes it: 0xFFFF followed by the number.
        std::wstring title = item.title.text;
        if (item.title.isOrdinal)
            title = std::wstring{wchar_t(0xFFFF), wchar_t(item.title.ordinal)};
        RECT r = MapUnits(state, item.x, item.y, item.cx, item.cy);
        void* creationData = item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data());
        // Every item is forced to be a child window whatever its style says; for a child, the menu
        // argument carries the control's id.
        HWND control =
            CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, itemClass.c_str(), title.c_str(),
                            (item.style | WS_CHILD) & ~WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, creationData);
        // Creating a control runs code that may destroy the dialog; its handle must not be used
        // after that.
        if (!IsWindow(dialog))
            return nullptr;
        if (!control) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            // Destroying the dialog also destroys the controls made so far, and WM_NCDESTROY frees
            // the font and the record.
            DestroyWindow(dialog);
            return nullptr;
        }
        if (font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    // WM_INITDIALOG names the first control that takes Tab; a TRUE answer gives it the keyboard.
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT setFocus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    if (!IsWindow(dialog))
        return nullptr;
    // The procedure may have destroyed the first control while handling WM_INITDIALOG. When it
    // answers FALSE, the focus stays where it put it.
    if (setFocus && first && IsWindow(first))
        FocusDialogControl(first);
    // Looked up afresh, because the local state is only the copy made before the messages ran. A
    // dialog already marked as ended is not shown.
    DialogState* live = FindDialog(dialog);
    if ((t.style & WS_VISIBLE) && live && !live->ended)
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

} // namespace platform

using namespace platform;

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC dialogProc,
                                LPARAM initParam)
{
    DialogTemplate t;
    // The caller passes a bare pointer without a size, so a fixed limit bounds the parse.
    if (!ParseDialogTemplate(dialogTemplate, kUnsizedTemplateLimit, &t, nullptr))
        return nullptr;
    return CreateDialogFromTemplate(t, instance, parent, dialogProc, initParam);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogState* state = FindDialog(dialog);
    if (!state || !rect)
        return FALSE;
    // Each edge is scaled on its own, unlike in MapUnits, so a width can come out a pixel
    // different: with baseX 6, edges 1 and 2 become 2 and 3.
    rect->left = ScaleRounded(rect->left, state->baseX, 4);
    rect->right = ScaleRounded(rect->right, state->baseX, 4);
    rect->top = ScaleRounded(rect->top, state->baseY, 8);
    rect->bottom = ScaleRounded(rect->bottom, state->baseY, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // Measured with the system font, so these units do not fit a dialog with a font of its own;
    // MapDialogRect uses that dialog's units.
    SIZE units = MeasureBaseUnits(nullptr);
    return MAKELONG(units.cx, units.cy);
}
