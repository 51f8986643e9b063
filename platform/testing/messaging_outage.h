// A device whose messaging system is out of service. Part of platform/testing/, the seams only tests use:
// no code of the layer or the program includes it.
#pragma once

namespace platform::testing {

// From now on MAPIInitialize fails (E_FAIL) while `initializeFails`, and MAPILogonEx
// (MAPI_E_LOGON_FAILED) while `logonFails`; (false, false) puts the service back.
void SetMessagingFailures(bool initializeFails, bool logonFails);

} // namespace platform::testing
