// The framework's dialogs: CDialog (from a template resource or one built in memory, modal or
// modeless), dialog data exchange and validation (CDataExchange, DDX_*, DDV_*), the exceptions
// that data exchange uses internally, and property sheets with their pages.
//
// Data exchange runs inside CWnd::UpdateData's exception frame: a DDX or DDV routine that fails
// shows the framework's message, gives the failing control the keyboard and throws a
// CUserException, which UpdateData (or a caller's own TRY frame) catches. Program code catches
// these; it throws nothing itself.
//
// A property sheet here has the handheld's layout: the caption across the top and OK on the task
// bar (the shell's done button), the pages' tabs across the bottom, the active page between. A page's
// window is made the first time its tab is shown. OK runs the active page's kill-active step
// (OnKillActive) and closes the sheet only when the page accepts; commands that the sheet does not
// handle itself go on to the active page.
#pragma once

#include <vector>

#include "platform/afx_wnd.h"
#include "platform/win32_dialog.h"

// The framework's own message texts, by id.
#define AFX_IDP_INTERNAL_FAILURE 0xF108
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_UINT 0xF116

// Exceptions. The framework throws pointers to these and the catcher calls Delete.
class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    void Delete();
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    // Shows the exception's message, or the framework message nMessageID when it has none.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0) const;
    BOOL m_bAutoDelete;
};

// Thrown after the user has been told what is wrong: catching it shows nothing more.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};

[[noreturn]] void AfxThrowUserException();

#define TRY try
#define CATCH(class_name, e) catch (class_name * e)
#define AND_CATCH(class_name, e) catch (class_name * e)
#define END_CATCH
#define CATCH_ALL(e) catch (CException * e)
#define AND_CATCH_ALL(e) catch (CException * e)
#define END_CATCH_ALL
#define THROW_LAST() throw

// The framework's message box: the text with the application's name as caption, owned by the
// active window. The second form shows one of the framework's own texts (AFX_IDP_*).
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// One pass of data exchange between a window's controls and its members.
class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    BOOL m_bSaveAndValidate; // TRUE: controls to members (and validation); FALSE: members to controls
    CWnd* m_pDlgWnd;

    // The control that the next routines work on; it takes the keyboard if a routine fails.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Gives the last prepared control the keyboard (an edit with its text selected) and throws.
    [[noreturn]] void Fail();

    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

class CComboBox;
namespace platform {
struct DialogTemplate;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value); // DWORD too: both are 32-bit unsigned here
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// Binds a framework object to the dialog's control (once; later passes leave it bound).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// value: the index of the checked radio button of the group that starts at nIDC, or -1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// A combo box's text (saving) and the item that begins with the text (loading).
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // A modal dialog from a template in memory, which must stay valid until DoModal returns.
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);
    // Runs the dialog; its result is EndDialog's (IDOK, IDCANCEL, ...) or -1 when it could not be made.
    virtual INT_PTR DoModal();
    // A modeless dialog.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                void* lpDialogInit = nullptr);

    // Fills the lists from the template's DLGINIT strings and the controls from the members
    // (UpdateData(FALSE)); on the handheld a top-level dialog with m_bFullScreen then takes the
    // whole screen below the task bar and shows OK on the task bar (SHInitDialog). TRUE: the dialog manager
    // gives the first control the keyboard.
    virtual BOOL OnInitDialog();
    // OK: UpdateData(TRUE), and EndDialog(IDOK) when it succeeds. Cancel: EndDialog(IDCANCEL).
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);

    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
    void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The handheld's framework sizes a top-level dialog to the screen unless this is cleared.
    BOOL m_bFullScreen = TRUE;

    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    void* m_lpDialogInit = nullptr;
    CWnd* m_pParentWnd = nullptr;

    // The dialog procedure of every framework dialog: WM_INITDIALOG reaches OnInitDialog.
    static INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
    // Makes the dialog window (attached to this object); null on failure.
    HWND CreateDialogWindow(CWnd* pParentWnd);
    // The template named by id or name in the program's resources, or the one given in memory.
    bool FindTemplate(platform::DialogTemplate* out) const;
    HWND ParentForModal() const;
};

// Property sheets.
#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_MODELESS 0x00000400

#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USETITLE 0x00000008

struct PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;      // the template's resource name or id
    LPCDLGTEMPLATE pResource; // with PSP_DLGINDIRECT: a template in memory
    LPCWSTR pszTitle;         // with PSP_USETITLE: the tab's text
    DLGPROC pfnDlgProc;
    LPARAM lParam;
};
using PROPSHEETPAGE = PROPSHEETPAGEW;

struct PROPSHEETHEADERW {
    DWORD dwSize;
    DWORD dwFlags;
    HWND hwndParent;
    HINSTANCE hInstance;
    LPCWSTR pszCaption;
    UINT nPages;
    UINT nStartPage;
};
using PROPSHEETHEADER = PROPSHEETHEADERW;

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, UINT nSize = sizeof(PROPSHEETPAGE));
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0, UINT nSize = sizeof(PROPSHEETPAGE));

    // Activation: the first only clears m_bFirstSetActive, each later one refills the controls
    // (UpdateData(FALSE)). Leaving: UpdateData(TRUE); FALSE keeps the page.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // OK reached every page that has a window: OnApply calls OnOK, which does nothing here.
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;

    PROPSHEETPAGE m_psp{};
    BOOL m_bFirstSetActive = TRUE;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
    // The tab's text: PSP_USETITLE's, else the template's caption.
    CString m_strCaption;
    friend class CPropertySheet;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Leaves the active page (its kill-active step may refuse) and shows another, making its window
    // the first time.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
    void SetTitle(LPCTSTR lpszText);

    virtual INT_PTR DoModal();
    // Makes the start page and lays the sheet out; TRUE.
    virtual BOOL OnInitDialog();
    void EndDialog(int nEndID);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    PROPSHEETHEADER m_psh{};

    // The sheet's parts, in its client coordinates.
    RECT TitleRect() const;
    RECT TabRect(int nPage) const;
    RECT PageRect() const;

    static INT_PTR CALLBACK SheetDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
    void OnPaint();
    void OnLButtonUp(UINT nFlags, CPoint point);

private:
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    bool ShowPage(int nPage);
    bool PressOk();
    void PressCancel();

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    int m_active = -1;
    int m_nResult = IDCANCEL;
};
