// What every settings page does when it is left. The property sheet runs a page's kill-active step
// when the user taps another tab or OK; the step exchanges the page's data, stores it in the
// settings record and tells the sheet whether the page may be left. A depth counter refuses a
// second request for the same page while its step still runs (a message box inside the step runs
// a message loop, so a tap can ask again).
#pragma once

#include <functional>

#include "platform/mfc.h"

// Runs the page's data exchange inside the framework's exception frame. A routine that failed has
// told the user and moved the focus already (FALSE); any other framework exception is reported as
// the framework's internal error (FALSE).
BOOL RunPageDataExchange(CWnd* page, BOOL save, const std::function<void(CDataExchange*)>& exchange);

// The kill-active step: refused while the same page's step runs (depth not 0), refused when the
// data exchange fails, otherwise the page's values are stored. TRUE lets the page be left.
BOOL RunKillActiveStep(int& depth, const std::function<BOOL()>& updatePageData, const std::function<void()>& store);
