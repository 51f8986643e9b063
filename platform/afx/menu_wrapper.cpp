// CMenu and the map from menu handles to their wrappers.
#include <unordered_map>

#include "platform/afx_menu.h"
#include "platform/afx_wnd.h"
#include "platform/menu/menu_object.h"

namespace {

struct MenuMaps {
    std::unordered_map<HMENU, CMenu*> permanent;
    std::unordered_map<HMENU, CMenu*> temporary;
};

void ForgetMenu(HMENU menu);

MenuMaps& Maps()
{
    static MenuMaps maps;
    static bool hooked = false;
    if (!hooked) {
        platform::SetMenuDestroyedHook(ForgetMenu);
        hooked = true;
    }
    return maps;
}

// The menu is going: its temporary wrapper goes too, and an owning CMenu lets go of the handle.
void ForgetMenu(HMENU menu)
{
    auto& maps = Maps();
    if (auto found = maps.temporary.find(menu); found != maps.temporary.end()) {
        CMenu* wrapper = found->second;
        maps.temporary.erase(found);
        wrapper->m_hMenu = nullptr;
        delete wrapper;
    }
    if (auto found = maps.permanent.find(menu); found != maps.permanent.end()) {
        found->second->m_hMenu = nullptr;
        maps.permanent.erase(found);
    }
}

} // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!::IsMenu(menu))
        return nullptr;
    auto& maps = Maps();
    if (auto found = maps.permanent.find(menu); found != maps.permanent.end())
        return found->second;
    if (auto found = maps.temporary.find(menu); found != maps.temporary.end())
        return found->second;
    auto* wrapper = new CMenu;
    wrapper->m_hMenu = menu;
    maps.temporary[menu] = wrapper;
    return wrapper;
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !::IsMenu(menu))
        return FALSE;
    auto& maps = Maps();
    if (maps.permanent.count(menu))
        return FALSE;
    m_hMenu = menu;
    maps.permanent[menu] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    if (menu)
        Maps().permanent.erase(menu);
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

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->GetSafeHwnd() : nullptr, lpRect);
}
