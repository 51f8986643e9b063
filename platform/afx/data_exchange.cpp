// Dialog data exchange and validation, the framework's exceptions and its message texts.
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <string>
#include <vector>

#include "platform/afx_dialog.h"
#include "platform/win32.h"

// The combo box messages that data exchange sends, as the list controls' header names them.
#ifndef CB_GETCURSEL
#define CB_ERR (-1)
#define CB_GETCURSEL 0x0147
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#endif

namespace {

// Returns a static text, or null for an id not listed, so callers must handle null unless they
// pass a listed id. The %1 and %2 in the range text are filled in by FailMinMax.
const wchar_t* FrameworkText(UINT id)
{
    switch (id) {
    case AFX_IDP_INTERNAL_FAILURE:
        return L"Internal application error.";
    case AFX_IDP_PARSE_INT:
        return L"Please enter an integer.";
    case AFX_IDP_PARSE_REAL:
        return L"Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE:
        return L"Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_UINT:
        return L"Please enter a positive integer.";
    default:
        return nullptr;
    }
}

std::wstring WindowText(HWND window)
{
    int length = ::GetWindowTextLengthW(window);
    // One more element than the length leaves room for the terminator, and the zero fill makes a
    // failed read come out as an empty string.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, 0);
    ::GetWindowTextW(window, buffer.data(), length + 1);
    return buffer.data();
}

// Sets a control's text only when it changes, so that an unchanged control does not flicker.
void SetTextIfChanged(HWND window, const std::wstring& text)
{
    if (WindowText(window) != text)
        ::SetWindowTextW(window, text.c_str());
}

// The whole text is one number: blanks around it, an optional sign, digits. False otherwise or
// when the number lies outside [low, high].
bool ParseWhole(const std::wstring& text, long long low, long long high, long long* value)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    long long parsed = std::wcstoll(begin, &end, 10);
    // end stays at begin when there are no digits at all, as with an empty box.
    if (end == begin || errno == ERANGE)
        return false;
    // wcstoll skips leading blanks itself; only blanks may follow the digits.
    while (*end && std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    // Anything left over fails the whole text: " 42 " gives 42, but "4 2" stops at the 2 and
    // "12.5" at the point. On failure *value is left untouched.
    if (*end || parsed < low || parsed > high)
        return false;
    *value = parsed;
    return true;
}

// Shared by the integer DDX_Text overloads. The limits of T become the accepted range, so a BYTE
// takes "255" and refuses "256", and long long is wide enough to hold the bounds of each type used
// here.
template <typename T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, UINT failMessage)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        // A BYTE or short is promoted to int here, so 65 shows as "65" and not as a letter.
        SetTextIfChanged(control, std::to_wstring(value));
        return;
    }
    long long parsed = 0;
    std::wstring text = WindowText(control);
    bool isUnsigned = !std::numeric_limits<T>::is_signed;
    // An unsigned number takes no minus sign.
    if ((isUnsigned && text.find(L'-') != std::wstring::npos) ||
        !ParseWhole(text, static_cast<long long>(std::numeric_limits<T>::min()),
                    static_cast<long long>(std::numeric_limits<T>::max()), &parsed)) {
        AfxMessageBox(failMessage);
        // Fail throws, so the assignment below is reached only with a parsed number and a refused
        // text leaves value as it was.
        pDX->Fail();
    }
    value = static_cast<T>(parsed);
}

// Takes long long so that int and UINT bounds both print correctly. Bounds 1 and 100 give "Please
// enter an integer between 1 and 100." The message comes first, because Fail moves the focus and
// throws.
void FailMinMax(CDataExchange* pDX, long long minVal, long long maxVal)
{
    std::wstring prompt = FrameworkText(AFX_IDP_PARSE_INT_RANGE);
    prompt.replace(prompt.find(L"%1"), 2, std::to_wstring(minVal));
    prompt.replace(prompt.find(L"%2"), 2, std::to_wstring(maxVal));
    AfxMessageBox(prompt.c_str(), MB_ICONEXCLAMATION, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}

// The framework's failure for a control the template does not have: a programming error,
// reported as an internal one by UpdateData.
class CMissingControlException : public CException {};

} // namespace

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CUserException, CException)

void CException::Delete()
{
    // An exception without the flag is left alone, so handlers can call Delete on either kind.
    // They must not touch the object afterwards.
    if (m_bAutoDelete)
        delete this;
}

// The base class has no text of its own: it returns FALSE and blanks the caller's buffer and help
// context so that neither is read uninitialised.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError)
        *lpszError = 0;
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) const
{
    wchar_t message[256];
    if (GetErrorMessage(message, 256))
        return AfxMessageBox(message, nType);
    // The exception had no text, so the caller's message id is used, and 0 falls back to the
    // internal error.
    if (nMessageID == 0)
        nMessageID = AFX_IDP_INTERNAL_FAILURE;
    return AfxMessageBox(nMessageID, nType);
}

// The exception is allocated on the heap, so whoever catches it must call Delete, as UpdateData
// does.
void AfxThrowUserException() { throw new CUserException; }

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    // The box belongs to the active window, or else to the main window. With neither it has no
    // owner.
    HWND owner = ::GetActiveWindow();
    if (!owner) {
        if (CWnd* main = AfxGetMainWnd())
            owner = main->m_hWnd;
    }
    return ::MessageBoxW(owner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT)
{
    const wchar_t* text = FrameworkText(nIDPrompt);
    // An id without a text shows an empty box instead of passing null on.
    return AfxMessageBox(text ? text : L"", nType);
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// Finds the control and remembers it as the one Fail returns the focus to. The DDV routines take
// no control id, so each must directly follow the DDX call for the same value. A missing control
// throws an exception that is not a CUserException, which UpdateData treats as an internal error.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!control)
        throw new CMissingControlException;
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND control = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Focus moves only when saving. An edit control also gets its whole text selected (0 to -1),
    // so that typing replaces the bad entry.
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(control).c_str();
    else
        SetTextIfChanged(control, value.Str());
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_INT); }
// Unsigned targets use the message that asks for a positive integer, although 0 is accepted too.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeInteger(pDX, nIDC, value, AFX_IDP_PARSE_UINT); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        wchar_t text[64];
        // Fifteen significant digits hide binary rounding: 0.1 shows as "0.1", not
        // "0.10000000000000001".
        std::swprintf(text, 64, L"%.15g", value);
        SetTextIfChanged(control, text);
        return;
    }
    std::wstring text = WindowText(control);
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    // end is left at the first character that is not part of the number, so "2.5kg" stops at the k
    // and is refused below.
    double parsed = std::wcstod(begin, &end);
    while (end && *end && std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    if (end == begin || *end) {
        AfxMessageBox(AFX_IDP_PARSE_REAL);
        pDX->Fail();
    }
    value = parsed;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // DoDataExchange runs on every UpdateData, but a control can be attached only once, so later
    // passes do nothing.
    if (rControl.m_hWnd)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(control))
        throw new CMissingControlException;
}

// The value is the button's state: 0 unchecked, 1 checked, 2 indeterminate. Any other number is
// shown as unchecked.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// Exchanges the zero-based position of the checked button in its group: with the second of three
// checked, value is 1. Saving with none checked gives -1, and showing -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from nIDC to the next control that starts a group; only radio buttons count.
    int index = 0;
    for (HWND h = control; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // The first button normally carries WS_GROUP itself, so it must not end the walk.
        if (h != control && (::GetWindowLongW(h, GWL_STYLE) & WS_GROUP))
            break;
        // Skipping before the increment keeps labels and other controls between the buttons from
        // shifting the index.
        if (!(::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageW(h, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
                value = index;
        } else {
            ::SendMessageW(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(control).c_str();
        return;
    }
    // The first item that begins with the text is selected; an editable box without one shows
    // the text itself.
    if (::SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR)
        SetTextIfChanged(control, value.Str());
}

// With nothing selected the box reports CB_ERR, so index becomes -1, and sending -1 back clears
// the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Both bounds are allowed values. Nothing is checked while showing, so an out-of-range starting
// value still appears.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, minVal, maxVal);
}

// Compares unsigned, so values above the int range are judged and printed correctly.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, minVal, maxVal);
}
