// Reaching a dialog's controls by id: texts, numbers, check boxes and radio buttons.
#include <cwctype>
#include <limits>
#include <string>

#include "platform/dialog/dialog_manager.h"
#include "platform/win32.h"

using namespace platform;

// Reaches a dialog's controls through their ids: each call finds the control with GetDlgItem,
// directly or through a sibling function, then reads its text or sends it a message. The number
// functions are built on the text: GetDlgItemInt parses it, and SetDlgItemInt formats a number and
// hands it to SetDlgItemTextW. A missing control gives 0 or FALSE, except in CheckRadioButton,
// which skips it.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size)
{
    if (text && size > 0)
        text[0] = 0;
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return 0;
    return static_cast<UINT>(GetWindowTextW(control, text, size));
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

// The number in a control's text: blanks around it are allowed, a sign only when signed; anything
// else, or a number out of range, is not translated and gives 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Cleared first so that every early return below reports failure; the returned 0 alone could
    // also be a real number.
    if (translated)
        *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return 0;
    int length = GetWindowTextLengthW(control);
    // One extra character leaves room for the terminator that GetWindowTextW writes; the resize
    // below drops it again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));

    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    if (isSigned && i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
        negative = text[i] == L'-';
        ++i;
    }
    std::size_t digitsStart = i;
    unsigned long long value = 0;
    unsigned long long limit = isSigned ? (negative ? 2147483648ull : 2147483647ull) : 4294967295ull;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        value = value * 10 + static_cast<unsigned>(text[i] - L'0');
        // Checked after each digit, so value is at most 4294967295 before the next multiplication
        // and cannot overflow 64 bits.
        if (value > limit)
            return 0;
        ++i;
    }
    // Catches an empty text, a lone sign, and a sign with a blank after it.
    if (i == digitsStart)
        return 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    if (i != text.size())
        return 0;
    if (translated)
        *translated = TRUE;
    // The negative number travels in the unsigned result as two's complement: "-5" returns
    // 4294967291, which the caller casts back to int.
    if (negative)
        return static_cast<UINT>(-static_cast<long long>(value));
    return static_cast<UINT>(value);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    std::wstring text = isSigned ? std::to_wstring(static_cast<int>(value)) : std::to_wstring(value);
    return SetDlgItemTextW(dialog, id, text.c_str());
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (!IsWindow(dialog))
        return FALSE;
    // Both ends are included. A checkId outside the range clears every button found in it.
    for (int id = firstId; id <= lastId; ++id) {
        if (HWND control = GetDlgItem(dialog, id))
            SendMessageW(control, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}
