// The OBEX sender's device picker: a dialog built in memory, its controls laid out from the
// screen's size, and a 400 ms timer that steps radio start, discovery and the list's refresh.
#include <cstdlib>
#include <cwctype>
#include <string>

#include "controls/WaitCursor.h"
#include "lib/cwstrext.h"
#include "sending/ObexConnection.h"
#include "sending/ObexSender.h"

namespace {

// The sender whose picker runs; one picker at a time.
ObexSender* g_pickerSender = nullptr;

// The DLGTEMPLATE header takes 18 bytes and the three empty 16-bit fields after it another 6,
// which makes 24.
constexpr size_t kTemplateSize = 24; // the template with an empty menu, class and title

// A null text gives an empty string, so a null BSTR can be passed in.
std::wstring LowerCase(const wchar_t* text)
{
    std::wstring lower;
    for (const wchar_t* c = text; c && *c; ++c)
        lower.push_back(static_cast<wchar_t>(std::towlower(*c)));
    return lower;
}

// The list's line for a peer: its name, then its service tag. A name too long for the list gives
// up its end to "...", so that the tag, which tells whether the peer takes a sketch, stays in view.
std::wstring ListLabel(HWND list, const std::wstring& name, const std::wstring& tag)
{
    RECT client{};
    GetClientRect(list, &client);
    // The list draws a line a few pixels in from its left edge; as much is kept free at the right.
    int room = client.right - client.left - 6;
    HDC dc = GetDC(list);
    // The text must be measured in the list's own font. A null answer means the system font, which
    // a fresh device context already has.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0)));
    auto width = [dc](const std::wstring& text) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    std::wstring label = name + tag;
    if (width(label) > room) {
        std::wstring shortened = name;
        // The width is measured with the dots and the tag in place, so the result fits as a whole:
        // "Living room" may become "Livin... (ObexPush)". If even the dots and tag are too wide,
        // the loop ends at the empty name.
        while (!shortened.empty() && width(shortened + L"..." + tag) > room)
            shortened.pop_back();
        label = shortened + L"..." + tag;
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return label;
}

} // namespace

// Runs the modal picker and then binds the choice. The caller owns the connection returned.
// m_chosen has no reference of its own and lives on the one in m_listed, so binding must come
// before ReleaseListed.
ObexConnection* ObexSender::ChooseDevice(HINSTANCE instance, HWND parent)
{
    // The zeroed memory supplies the empty menu, class and title and a control count of 0;
    // OnPickerInit creates the controls.
    auto* dialogTemplate = static_cast<DLGTEMPLATE*>(std::calloc(1, kTemplateSize));
    if (!dialogTemplate)
        return nullptr;
    dialogTemplate->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER;
    dialogTemplate->cx = 100;
    dialogTemplate->cy = 64;

    INT_PTR ended = DialogBoxIndirectParamW(instance, dialogTemplate, parent, &ObexSender::PickerProc,
                                            reinterpret_cast<LPARAM>(this));
    ObexConnection* connection = nullptr;
    // A line without a bag, such as a status text or a peer tagged "(N/A)", leaves m_chosen null,
    // and the result is null without a message.
    if (ended == IDOK && m_chosen && _pIObex) {
        IObexDevice* device = nullptr;
        HRESULT hr = _pIObex->BindToDevice(m_chosen, &device);
        if (FAILED(hr) || !device)
            MessageBoxW(nullptr, L"Can't connect", L"ObexConnect", MB_OK);
        else
            connection = new ObexConnection(device);
    }
    m_chosen = nullptr;
    ReleaseListed();
    m_picker = nullptr;
    std::free(dialogTemplate);
    return connection;
}

INT_PTR ObexSender::PickerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The sender arrives with this message alone. Messages sent before it fall to the default
        // case, which does not touch the pointer.
        g_pickerSender = reinterpret_cast<ObexSender*>(lParam);
        g_pickerSender->OnPickerInit(dialog);
        return TRUE;
    case WM_COMMAND:
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        if (LOWORD(wParam) == IDOK) {
            g_pickerSender->OnPickerOk(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            g_pickerSender->OnPickerCancel(dialog);
            return TRUE;
        }
        return FALSE;
    case WM_TIMER:
        g_pickerSender->OnPickerTimer(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

// Lays out the list and the buttons and starts the timer that does the rest. On a 480 by 640
// screen with base units 8 and 16, the dialog is 384 by 320 at (48, 106), with buttons of 64 by
// 24.
BOOL ObexSender::OnPickerInit(HWND dialog)
{
    m_picker = dialog;
    m_chosen = nullptr;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    LONG units = GetDialogBaseUnits();
    int bx = LOWORD(units);
    int by = HIWORD(units);
    int buttonWidth = bx * 32 / 4;
    int lineHeight = by * 12 / 8;

    int width = screenWidth * 4 / 5;
    int height = screenHeight / 2;
    SetWindowPos(dialog, nullptr, (screenWidth - width) / 2, (screenHeight - height) / 3, width, height, SWP_NOZORDER);

    // The list gets eight tenths of the height left by the button row: (320 - 24) * 8 / 10 = 236,
    // and the gap is (320 - 260) / 3 = 20.
    int listHeight = (height - lineHeight) * 8 / 10;
    int listWidth = width * 8 / 10;
    int listX = (width - listWidth) / 2;
    int gap = (height - (listHeight + lineHeight)) / 3;
    HWND list = CreateWindowExW(0, L"LISTBOX", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, listX, gap,
                                listWidth, listHeight, dialog, reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Initialize..."));

    // The list rounds its height to whole lines: lay out around the height it took.
    RECT listRect{};
    GetWindowRect(list, &listRect);
    listHeight = listRect.bottom - listRect.top;
    gap = (height - (listHeight + lineHeight)) / 3;
    SetWindowPos(list, nullptr, listX, gap, 0, 0, SWP_NOZORDER | SWP_NOSIZE);

    // If the list shrank from 236 to 226, the gap has become 23 and the buttons start at 23 + 226
    // + 23 = 272.
    int buttonY = gap + listHeight + gap;
    int buttonGap = (width - 2 * buttonWidth) / 3;
    HWND ok =
        CreateWindowExW(0, L"BUTTON", L"Ok", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, buttonGap, buttonY,
                        buttonWidth, lineHeight, dialog, reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
    // Ok stays disabled until RebuildList finds a device that can be chosen.
    EnableWindow(ok, FALSE);
    CreateWindowExW(0, L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                    buttonGap + buttonWidth + buttonGap, buttonY, buttonWidth, lineHeight, dialog,
                    reinterpret_cast<HMENU>(IDCANCEL), nullptr, nullptr);

    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    {
        WaitCursor wait(IDC_WAIT);
        // The first step waits for the first tick, so the dialog is already drawn when the radio
        // is switched on.
        SetTimer(dialog, kPickerTimer, kPickerPeriod, nullptr);
    }
    return TRUE;
}

void ObexSender::OnPickerTimer(HWND dialog)
{
    // The timer keeps firing while a step's message box is open; the step is not started again
    // on top of its own box.
    if (m_inTimerStep)
        return;
    m_inTimerStep = true;
    HWND list = GetDlgItem(dialog, kListId);
    DWORD now = GetTickCount();
    switch (m_state) {
    case kCheckRadio:
        // The list holds a single status line until devices are shown, so replacing item 0
        // replaces the status.
        SendMessageW(list, LB_DELETESTRING, 0, 0);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Turning on Bluetooth..."));
        if (TurnOnRadio())
            InitObex();
        break;
    case kWaitForRadio: {
        DWORD elapsed = now >= m_tick ? now - m_tick : m_tick - now;
        // A radio just switched on gets 10000 ms, about 25 ticks, before the OBEX object is
        // created. No tick blocks during the wait, so Cancel keeps working.
        if (elapsed >= kRadioWait)
            InitObex();
        break;
    }
    case kObexReady:
        SendMessageW(list, LB_DELETESTRING, 0, 0);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Searching..."));
        StartDiscovery();
        break;
    case kDiscovering: {
        // The lock covers both the rebuild and the clearing of the flag. A notification that comes
        // in meanwhile waits and sets the flag afterwards, so its change is shown at the next
        // tick.
        std::lock_guard guard(m_devicesLock);
        if (m_changed) {
            RebuildList(dialog, list);
            m_changed = false;
        }
        break;
    }
    default:
        break;
    }
    m_inTimerStep = false;
}

// The caller must hold m_devicesLock. It is not taken here, because std::mutex cannot be locked
// twice by one thread. A rebuild also loses the user's selection.
void ObexSender::RebuildList(HWND dialog, HWND list)
{
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The items are gone by now, so none still carries a bag released here; those still in
    // m_devices live on by that list's reference.
    ReleaseListed();

    wchar_t pushText[39];
    StringFromGUID2(CLSID_OBEXObjectPushServiceClass_UUID, pushText, 39);
    // Both sides of the comparison below are put in lower case, since the hex digits of a GUID may
    // be written either way.
    std::wstring push = LowerCase(pushText);

    for (IPropertyBag* bag : m_devices) {
        // Stands when the name cannot be read at all. A name of another type shows its type number
        // instead: a VT_I4 value, type 3, gives "[Unknown 3]".
        std::wstring label = L"N/A";
        bool listed = false;
        IPropertyBag* itemData = nullptr;

        VARIANT value;
        VariantInit(&value);
        if (SUCCEEDED(bag->Read(L"Name", &value, nullptr))) {
            if (value.vt == VT_BSTR) {
                label = value.bstrVal ? value.bstrVal : L"";
            } else {
                wchar_t unknown[32];
                wsprintfW(unknown, L"[Unknown %d]", static_cast<int>(value.vt));
                label = unknown;
            }
        }
        VariantClear(&value);

        // A blank name would leave a line the user cannot tell apart, so the address takes its
        // place when it can be read as text.
        if (WcsIsBlank(label.c_str())) {
            VariantInit(&value);
            if (SUCCEEDED(bag->Read(L"Address", &value, nullptr)) && value.vt == VT_BSTR)
                label = value.bstrVal ? value.bstrVal : L"";
            VariantClear(&value);
        }

        std::wstring tag;
        VariantInit(&value);
        // Three outcomes: a service that cannot be read lists the peer without a bag, so it is
        // seen but cannot be bound; a text naming object push lists it with its bag; any other
        // service leaves it out.
        if (FAILED(bag->Read(L"ServiceUUID", &value, nullptr))) {
            listed = true;
            tag = L" (N/A)";
        } else if (value.vt == VT_BSTR) {
            // A service that is not a text names no service the picker knows: not listed.
            std::wstring service = LowerCase(value.bstrVal);
            // A substring search finds the push service even when the text holds more than its
            // GUID.
            if (std::wcsstr(service.c_str(), push.c_str())) {
                listed = true;
                tag = L" (ObexPush)";
                itemData = bag;
                // One usable device is enough to enable Ok, whichever line is selected.
                EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
            }
        }
        VariantClear(&value);

        if (listed) {
            label = ListLabel(list, label, tag);
            LRESULT index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
            // Both list box errors are negative. A reference is taken only for a bag that an item
            // really carries, so m_listed matches the list.
            if (index >= 0) {
                SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(itemData));
                if (itemData) {
                    itemData->AddRef();
                    m_listed.push_back(itemData);
                }
            }
        }
    }
}

// Call this once the items are gone or no longer read, and after the last use of m_chosen.
void ObexSender::ReleaseListed()
{
    for (IPropertyBag* bag : m_listed)
        bag->Release();
    m_listed.clear();
}

void ObexSender::OnPickerOk(HWND dialog)
{
    WaitCursor wait(IDC_WAIT);
    // Discovery ends before the selection is read and before ChooseDevice binds the device. The
    // chosen bag stays valid through its reference in m_listed.
    StopDiscovery();
    m_chosen = nullptr;
    if (HWND list = GetDlgItem(dialog, kListId)) {
        LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (selected != LB_ERR)
            m_chosen = reinterpret_cast<IPropertyBag*>(SendMessageW(list, LB_GETITEMDATA, selected, 0));
    }
    EndDialog(dialog, IDOK);
}

// Discovery is stopped here as well, but the radio keeps its mode until the sender is destroyed.
// Ending with IDCANCEL makes ChooseDevice skip the binding.
void ObexSender::OnPickerCancel(HWND dialog)
{
    WaitCursor wait(IDC_WAIT);
    StopDiscovery();
    m_chosen = nullptr;
    EndDialog(dialog, IDCANCEL);
}
