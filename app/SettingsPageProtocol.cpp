/*
 * Guards the two steps shared by the settings pages: the exchange turns framework exceptions into
 * FALSE, and the leaving step stores only after a successful exchange.
 */
#include "app/SettingsPageProtocol.h"

BOOL RunPageDataExchange(CWnd* page, BOOL save, const std::function<void(CDataExchange*)>& exchange)
{
    CDataExchange dx(page, save);
    TRY
    {
        exchange(&dx);
        return TRUE;
    }
    // Framework exceptions caught by pointer must be deleted by the handler.
    CATCH(CUserException, e) { e->Delete(); }
    AND_CATCH_ALL(e)
    {
        e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
        e->Delete();
    }
    END_CATCH_ALL
    return FALSE;
}

BOOL RunKillActiveStep(int& depth, const std::function<BOOL()>& updatePageData, const std::function<void()>& store)
{
    if (depth != 0)
        return FALSE;
    ++depth;
    if (!updatePageData()) {
        --depth;
        return FALSE;
    }
    // The depth stays raised during the store, so a request arriving meanwhile is refused.
    store();
    --depth;
    return TRUE;
}
