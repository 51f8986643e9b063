// CDialog: framework dialogs from a template resource or one in memory, modal or modeless.
#include <algorithm>
#include <vector>

#include "platform/afx_dialog.h"
#include "platform/aygshell.h"
#include "platform/dialog/dialog_manager.h"

#include "platform/resources/dialog_init.h"
#include "platform/win32_resource.h"

namespace {

// The initial strings of the template's list and combo boxes (its DLGINIT resource), added in
// order. False when that resource is damaged or a box refuses a string.
bool FillFromDialogInit(HWND dialog, LPCTSTR templateName)
{
    constexpr UINT kListBoxAddString = 0x0180;  // LB_ADDSTRING
    constexpr UINT kComboBoxAddString = 0x0143; // CB_ADDSTRING
    std::vector<platform::DialogInitItem> items;
    if (!platform::LoadDialogInit(AfxGetInstanceHandle(), templateName, items))
        return false;
    for (const platform::DialogInitItem& item : items) {
        // The resource has its own numbers for the two add-string messages, which are translated
        // here. Any other message is sent as stored.
        UINT message = item.message;
        if (message == platform::kDialogInitListBoxAddString)
            message = kListBoxAddString;
        else if (message == platform::kDialogInitComboBoxAddString)
            message = kComboBoxAddString;
        // LB_ERR / CB_ERR (-1) and LB_ERRSPACE / CB_ERRSPACE (-2).
        LRESULT added = ::SendDlgItemMessageW(dialog, static_cast<short>(item.controlId), message, 0,
                                              reinterpret_cast<LPARAM>(item.text.c_str()));
        if (added == -1 || added == -2)
            return false;
    }
    return true;
}

} // namespace

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

// The id travels as a resource name in pointer form. Only its low 16 bits are kept, and the
// pointer must never be read as a string.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(nIDTemplate)))),
      m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd)
{
}

// Only the pointer is kept, so a real string must stay valid until the window has been created and
// filled.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    // A modeless dialog whose object goes first takes its window along.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

// Prepares a later DoModal from a template in memory, which must remain valid until then. Clearing
// the name keeps FindTemplate and OnInitDialog from looking for resources.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return lpDialogTemplate != nullptr;
}

bool CDialog::FindTemplate(platform::DialogTemplate* out) const
{
    // A template in memory wins over a name. Its size is not known, so the parser gets a fixed
    // limit instead.
    if (m_lpDialogTemplate)
        return platform::ParseDialogTemplate(m_lpDialogTemplate, platform::kUnsizedTemplateLimit, out, nullptr);
    return m_lpszTemplateName && platform::LoadDialogTemplate(AfxGetInstanceHandle(), m_lpszTemplateName, out);
}

// Common to modal and modeless dialogs. Returns null when there is no usable template or the
// window cannot be made.
HWND CDialog::CreateDialogWindow(CWnd* pParentWnd)
{
    platform::DialogTemplate t;
    if (!FindTemplate(&t))
        return nullptr;
    // The hook ties this object to the window while it is being created. AfxDlgProc looks the
    // object up by handle and would not find it at WM_INITDIALOG otherwise. It is removed straight
    // after creation so that no other window picks it up.
    AfxHookWindowCreate(this);
    HWND dialog =
        platform::CreateDialogFromTemplate(t, AfxGetInstanceHandle(), pParentWnd ? pParentWnd->m_hWnd : nullptr,
                                           &CDialog::AfxDlgProc, reinterpret_cast<LPARAM>(this));
    AfxUnhookWindowCreate();
    return dialog;
}

// Prefers the parent given by the caller, then the main window, then the active window. The first
// two are used only while their windows exist, and the result can be null.
HWND CDialog::ParentForModal() const
{
    if (m_pParentWnd && ::IsWindow(m_pParentWnd->m_hWnd))
        return m_pParentWnd->m_hWnd;
    CWnd* main = AfxGetMainWnd();
    if (main && ::IsWindow(main->m_hWnd))
        return main->m_hWnd;
    return ::GetActiveWindow();
}

// The window is created first, then the modal loop runs on it. A return of -1 means it could not
// be created; otherwise the loop's result is returned.
INT_PTR CDialog::DoModal()
{
    HWND parent = ParentForModal();
    HWND dialog = CreateDialogWindow(CWnd::FromHandle(parent));
    if (!dialog)
        return -1;
    return platform::RunModalDialog(dialog, parent);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(reinterpret_cast<LPCTSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(nIDTemplate))), pParentWnd);
}

// Modeless: returns once the window exists, without waiting for an answer. The object must outlive
// its use, since its destructor destroys the window.
BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // FindTemplate prefers a template in memory, so one left from an earlier call would hide the
    // name.
    m_lpDialogTemplate = nullptr;
    m_pParentWnd = pParentWnd;
    return CreateDialogWindow(pParentWnd) != nullptr;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    m_lpDialogInit = lpDialogInit;
    m_pParentWnd = pParentWnd;
    return CreateDialogWindow(pParentWnd) != nullptr;
}

INT_PTR CALLBACK CDialog::AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    // Only initialisation is handled here. FALSE tells the dialog manager that the other messages
    // were not handled by this procedure.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    return dialog ? dialog->OnInitDialog() : TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // The boxes are filled before UpdateData, because selecting a combo box item by index or text
    // needs the items to be there. A template in memory has no resource name, so this step is
    // skipped.
    if (m_lpszTemplateName && !m_lpDialogTemplate && !FillFromDialogInit(m_hWnd, m_lpszTemplateName)) {
        EndDialog(-1);
        return FALSE;
    }
    UpdateData(FALSE);
    if (m_bFullScreen && !(GetStyle() & WS_CHILD)) {
        // The handheld's framework: the whole screen below the task bar, OK on the task bar.
        SHINITDLGINFO info{SHIDIM_FLAGS, m_hWnd, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLGFULLSCREEN};
        ::SHInitDialog(&info);
    }
    // TRUE lets the dialog manager set the initial focus. An override that sets the focus itself
    // should return FALSE.
    return TRUE;
}

void CDialog::OnOK()
{
    // A refused entry has already been reported and given the focus, so the dialog just stays
    // open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

// Leaves without UpdateData, so values in the controls are not copied to the members.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

// WM_NEXTDLGCTL with TRUE takes a window handle and, unlike SetFocus alone, also keeps the default
// button's look in step.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl)
        ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // A dialog inside another (a property page) leaves the keys to the outer one.
    if (!m_hWnd || (GetStyle() & WS_CHILD) || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // Keys for windows outside this dialog are left to others.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    // TRUE means the key was handled as dialog navigation and must not be dispatched again.
    return ::IsDialogMessageW(m_hWnd, pMsg);
}
