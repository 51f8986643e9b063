// The system's control classes, registered with the screen's other classes when it starts.
#include "platform/system_controls/register_controls.h"

#include "platform/system_controls/button.h"
#include "platform/system_controls/edit.h"
#include "platform/system_controls/scroll_bar_control.h"
#include "platform/system_controls/static_control.h"

namespace platform {

void RegisterSystemControlClasses()
{
    RegisterButtonClass();
    RegisterStaticClass();
    RegisterEditClass();
    RegisterScrollBarClass();
}

} // namespace platform
