// The entry points of the GMime module (platform/mime/) and their types, shared by the module and
// the loader in platform/messaging/mime_module.cpp. Both sides are built together by one compiler,
// so the standard library's types cross between them as they are.
#pragma once

#include <string>
#include <vector>

#include "platform/messaging/draft_message.h"

#define SCRIVELARK_MIME_EXPORT __attribute__((visibility("default")))

extern "C" {

// The plain addresses of an address text into *addresses; false when a part is not an address.
using ParseAddressListEntry = bool (*)(const std::string* text, std::vector<std::string>* addresses);
SCRIVELARK_MIME_EXPORT bool scrivelark_parse_address_list(const std::string* text,
                                                          std::vector<std::string>* addresses);

// The whole message into *message; false when an address does not parse or GMime fails.
using BuildDraftMessageEntry = bool (*)(const platform::DraftFields* fields, std::string* message);
SCRIVELARK_MIME_EXPORT bool scrivelark_build_draft_message(const platform::DraftFields* fields, std::string* message);

} // extern "C"
