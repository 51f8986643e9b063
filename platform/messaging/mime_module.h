// The GMime module, loaded once on first use. Internal to the platform layer.
#pragma once

#include "platform/messaging/mime_module_entry.h"

namespace platform {

struct MimeModule {
    ParseAddressListEntry parseAddressList = nullptr;
    BuildDraftMessageEntry buildDraftMessage = nullptr;
};

// The module's entry points, or null when it cannot be loaded (said once on standard error).
const MimeModule* LoadMimeModule();

} // namespace platform
