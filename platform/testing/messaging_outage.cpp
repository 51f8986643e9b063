/*
 * Writes both failure switches into the messaging layer's shared outage record, so each call
 * replaces the earlier setting.
 */
#include "platform/testing/messaging_outage.h"

#include "platform/messaging/message_stores.h"

namespace platform::testing {

void SetMessagingFailures(bool initializeFails, bool logonFails)
{
    MessagingOutage& outage = CurrentMessagingOutage();
    outage.initializeFails = initializeFails;
    outage.logonFails = logonFails;
}

} // namespace platform::testing
