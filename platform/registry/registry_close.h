// The registry's last look as the program ends.
#pragma once

namespace platform {

// Writes the changes the registry file could not take yet and carries in what went late into a
// file the program replaced, so that neither is lost when the program ends before its next
// registry call. Waits for another program's lock only as long as a change does.
void WriteRegistryAtClose();

} // namespace platform
