// CCommandBar: the handheld framework's bar for a frame's menu, adornments and toolbar buttons.
// The program keeps it hidden, so it draws nothing; it holds what it loaded and fails, as the
// framework's does, when a resource is missing.
#include "platform/afx_docview.h"
#include "platform/resources/toolbar_resource.h"
#include "platform/win32_menu.h"
#include "platform/win32_resource.h"

IMPLEMENT_DYNAMIC(CCommandBar, CWnd)

namespace {

// The bar styles live beside the window style in one argument.
constexpr DWORD kBarStyles = 0x0040FFFF;

LPCWSTR ResourceName(UINT id) { return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id))); }

} // namespace

CCommandBar::~CCommandBar()
{
    if (m_hMenu)
        ::DestroyMenu(m_hMenu);
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
}

BOOL CCommandBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    m_dwStyle = dwStyle & kBarStyles;
    CRect client;
    pParentWnd->GetClientRect(&client);
    return CWnd::Create(nullptr, nullptr, (dwStyle & ~kBarStyles) | WS_CHILD, CRect(0, 0, client.Width(), kHeight),
                        pParentWnd, nID);
}

BOOL CCommandBar::InsertMenuBar(UINT nIDResource, int)
{
    if (!m_hWnd)
        return FALSE;
    HMENU menu = ::LoadMenuW(AfxGetInstanceHandle(), ResourceName(nIDResource));
    if (!menu)
        return FALSE;
    if (m_hMenu)
        ::DestroyMenu(m_hMenu);
    m_hMenu = menu;
    return TRUE;
}

BOOL CCommandBar::AddAdornments(DWORD dwFlags)
{
    if (!m_hWnd)
        return FALSE;
    m_dwAdornments = dwFlags;
    return TRUE;
}

BOOL CCommandBar::LoadToolBar(UINT nIDResource) { return LoadToolBar(ResourceName(nIDResource)); }

BOOL CCommandBar::LoadToolBar(LPCTSTR lpszResourceName)
{
    if (!m_hWnd)
        return FALSE;
    platform::ToolbarResource toolbar;
    if (!platform::LoadToolbarResource(AfxGetInstanceHandle(), lpszResourceName, toolbar))
        return FALSE;
    // The buttons' pictures are the bitmap of the same name.
    HBITMAP bitmap = ::LoadBitmapW(AfxGetInstanceHandle(), lpszResourceName);
    if (!bitmap)
        return FALSE;
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = bitmap;
    m_commands = toolbar.commands;
    m_buttonSize = SIZE{toolbar.buttonWidth, toolbar.buttonHeight};
    return TRUE;
}
