/*
 * Stores a test's two settings in objects that the replacement helper owns; nothing is kept here.
 */
#include "platform/testing/replacement_temporaries.h"

#include "platform/files/replacement_temporaries.h"

namespace platform::testing {

void AllowUnnamedTemporaries(bool allowed) { UnnamedTemporariesAllowed().store(allowed); }

void SetTemporaryNamedHook(void (*hook)()) { TemporaryNamedHook().store(hook); }

} // namespace platform::testing
