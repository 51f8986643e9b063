/*
 * Sets the shared flag that makes the file layer refuse extended attributes.
 */
#include "platform/testing/extended_attributes.h"

#include "platform/files/extended_attributes.h"

namespace platform::testing {

void RefuseExtendedAttributes(bool refused) { ExtendedAttributesRefused().store(refused); }

} // namespace platform::testing
