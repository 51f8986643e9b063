#include "platform/testing/started_programs.h"

#include <sys/wait.h>

#include <cerrno>

#include "platform/shell/host_programs.h"

namespace platform::testing {

void WaitForStartedPrograms()
{
    StartedPrograms& started = ProgramsStarted();
    std::lock_guard<std::mutex> hold(started.lock);
    for (pid_t pid : started.ids) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }
    started.ids.clear();
}

void WaitForWaitedPrograms()
{
    WaitedPrograms& waited = ProgramsWaitedFor();
    std::unique_lock<std::mutex> hold(waited.lock);
    waited.changed.wait(hold, [&waited] { return waited.running == 0; });
}

} // namespace platform::testing
