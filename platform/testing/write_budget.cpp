/*
 * Folds each negative amount into -1, the one stored form of "no limit".
 */
#include "platform/testing/write_budget.h"

#include "platform/files/host_files.h"

namespace platform::testing {

void SetWriteBudget(long long bytes) { WriteBudget().store(bytes < 0 ? -1 : bytes); }

} // namespace platform::testing
