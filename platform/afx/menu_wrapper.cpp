// CMenu and the map from menu handles to their wrappers (platform/afx/handle_map.h).
#include "platform/afx/handle_map.h"
#include "platform/afx_menu.h"
#include "platform/afx_wnd.h"

namespace {

// Sets the handle directly, since Attach would enter the wrapper in the map as the menu's
// permanent owner.
CMenu* MakeTemporary(HMENU menu)
{
    auto* wrapper = new CMenu;
    wrapper->m_hMenu = menu;
    return wrapper;
}

// A temporary never destroys the menu it wrapped; an owner whose menu was destroyed with its
// parent lets go of the handle.
void LetGo(CMenu* wrapper) { wrapper->m_hMenu = nullptr; }

CHandleMap<HMENU, CMenu>& Maps()
{
    // Allocated and never deleted, so a CMenu destroyed during program exit can still remove
    // itself from the map.
    static auto* map = new CHandleMap<HMENU, CMenu>(platform::HandleKind::Menu, {&MakeTemporary, &LetGo, true});
    return *map;
}

} // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

// A null or already destroyed handle gives nullptr, never a wrapper.
CMenu* CMenu::FromHandle(HMENU menu) { return ::IsMenu(menu) ? Maps().FromHandle(menu) : nullptr; }

BOOL CMenu::Attach(HMENU menu)
{
    // Also catches a failed create or load, whose null handle is no menu.
    if (m_hMenu || !::IsMenu(menu))
        return FALSE;
    // A menu has one permanent wrapper at most; a second would destroy the same handle again.
    if (Maps().LookupPermanent(menu))
        return FALSE;
    m_hMenu = menu;
    Maps().SetPermanent(menu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    if (menu)
        Maps().RemovePermanent(menu, this);
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) { return Attach(::LoadMenuW(AfxGetInstanceHandle(), lpszResourceName)); }

BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCEW(nIDResource)); }

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) { return Attach(::LoadMenuIndirectW(lpMenuTemplate)); }

BOOL CMenu::DestroyMenu()
{
    // The map entry goes before the menu does, so the map never names a destroyed handle the
    // system could reuse.
    HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

// Replacing an item that opens a submenu destroys that submenu.
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

// With TPM_RETURNCMD in nFlags the result is the chosen command's identifier, or 0 for none,
// rather than success.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}
