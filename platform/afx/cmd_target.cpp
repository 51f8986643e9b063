// CCmdTarget: command routing through message maps, and CCmdUI.
#include "platform/afx_wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root of every chain that reaches this class: no entries but the end mark and no base
    // map, which is where the walk in OnCmdMsg ends.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {}}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Goes from the object's own map towards its bases and takes the first match, so a derived
    // entry hides a base one. An entry covers nID to nLastID, both included.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != WM_COMMAND || e->nCode != static_cast<UINT>(nCode) || nID < e->nID || nID > e->nLastID)
                continue;
            // With pHandlerInfo the call is only a question: the handler is reported but not run.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pmf = e->handler;
                return TRUE;
            }
            switch (e->nSig) {
            case AfxSig_cmd_ui:
                (this->*e->handler.cmd_ui)(static_cast<CCmdUI*>(pExtra));
                return TRUE;
            case AfxSig_cmd_range:
                (this->*e->handler.cmd_range)(nID);
                return TRUE;
            case AfxSig_cmd_v:
                (this->*e->handler.cmd_v)();
                return TRUE;
            // Leaves just the switch; the search goes on with the next entry.
            default:
                break;
            }
        }
    }
    return FALSE;
}

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target)
        return;
    m_bEnableChanged = FALSE;
    target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    // If no update handler decided the state, the item is enabled exactly when some target would
    // handle its command. Passing info keeps that command from being carried out.
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
}
