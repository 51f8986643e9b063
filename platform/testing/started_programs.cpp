/*
 * Blocks a test on the layer's own records of host programs, each with its lock and condition
 * variable. The predicate is tested under the lock before sleeping, so a wait with nothing running
 * returns at once.
 */
#include "platform/testing/started_programs.h"

#include "platform/shell/host_programs.h"

namespace platform::testing {

void WaitForStartedPrograms()
{
    StartedPrograms& started = ProgramsStarted();
    std::unique_lock<std::mutex> hold(started.lock);
    started.ended.wait(hold, [&started] { return started.ids.empty(); });
}

void WaitForWaitedPrograms()
{
    WaitedPrograms& waited = ProgramsWaitedFor();
    std::unique_lock<std::mutex> hold(waited.lock);
    waited.changed.wait(hold, [&waited] { return waited.running == 0; });
}

void AllowProcessDescriptors(bool allowed) { ProcessDescriptorsAllowed() = allowed; }

} // namespace platform::testing
