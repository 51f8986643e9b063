// The table the system's controls fill in for the window manager.
#include "platform/window/control_services.h"

namespace platform {
namespace {

SystemControlServices& Table()
{
    static SystemControlServices services;
    return services;
}

} // namespace

void SetSystemControlServices(const SystemControlServices& services) { Table() = services; }

const SystemControlServices& SystemControls() { return Table(); }

} // namespace platform
