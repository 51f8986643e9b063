// The system's control classes, registered with the screen's other classes when it starts, and
// the standard scroll bars, filled into the window manager's table.
#include "platform/system_controls/register_controls.h"

#include "platform/system_controls/button.h"
#include "platform/system_controls/edit.h"
#include "platform/system_controls/list_support.h"
#include "platform/system_controls/scroll_bar_control.h"
#include "platform/system_controls/scroll_tracking.h"
#include "platform/system_controls/static_control.h"
#include "platform/window/control_services.h"

namespace platform {
namespace {

void RegisterControlClasses()
{
    RegisterListClasses();
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterScrollBarClass();
}

} // namespace

void InstallSystemControls()
{
    SystemControlServices services;
    services.registerClasses = RegisterControlClasses;
    services.paintStandardScrollBars = PaintStandardScrollBars;
    services.trackStandardScrollBar = TrackStandardScrollBar;
    SetSystemControlServices(services);
}

} // namespace platform
