// Starting host programs for the shell and the messaging: always with an argument vector, never
// through a command interpreter. Internal to the platform layer.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Splits a parameter text into arguments by the platform's command-line rules: spaces and tabs
// outside double quotes separate; 2n backslashes and a double quote give n backslashes and open or
// close a quoted part; 2n+1 backslashes and a double quote give n backslashes and a literal double
// quote; backslashes before anything else stay as they are; inside a quoted part two double quotes
// give one literal double quote.
std::vector<std::wstring> SplitCommandLine(const std::wstring& text);

// What a program stands for, named when it cannot be started or ends with a failure (the line on
// standard error says this much to the user, who would otherwise see nothing happen).
constexpr const char* kMailComposer = "the mail composer";

// Starts the program argv[0] (looked up on the host's PATH when it names no folder) with these
// arguments, its input from /dev/null and no other file of ours open, and does not wait for it:
// a thread of the layer does, so that it is reaped as soon as it ends. With a `role`, a program
// that cannot be started or ends with a failure is reported on standard error in one line.
// 0 when it runs, else the errno that stopped it (ENOENT when there is no such program).
int StartHostProgram(const std::vector<std::string>& argv, const char* role = nullptr);

// Milliseconds on the clock a time limit runs on.
using LimitClock = std::function<std::uint64_t()>;

// Runs the program as StartHostProgram does, its output also to /dev/null and in a process group
// of its own, and waits for it and for every process it left running in that group, up to
// `timeoutMs` on `clock`; past that the whole group is killed. The wait is on a thread of the
// layer so that the calling thread can go on meanwhile: `meanwhile` runs on the calling thread
// with a test that answers true once the wait is over, and `ended` is called on the waiting thread
// as soon as it is (to wake the caller's wait for messages). Should `meanwhile` return earlier,
// the program is waited for all the same before this returns. True when it ran and ended with 0,
// and its group ended within the limit.
bool RunHostProgram(const std::vector<std::string>& argv, int timeoutMs, const LimitClock& clock,
                    const std::function<void(const std::function<bool()>& hasEnded)>& meanwhile,
                    const std::function<void()>& ended);

// How many programs RunHostProgram waits for now; `changed` is told whenever one ends.
struct WaitedPrograms {
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
};
WaitedPrograms& ProgramsWaitedFor();

// The programs StartHostProgram started that have not ended yet (host process ids); `ended` is
// told whenever one ends and is reaped.
struct StartedPrograms {
    std::mutex lock;
    std::condition_variable ended;
    std::vector<pid_t> ids;
};
StartedPrograms& ProgramsStarted();

// Whether the wait for a program may use a process file descriptor where the kernel offers one
// (true as the layer starts); without one it looks at the program in short turns.
std::atomic<bool>& ProcessDescriptorsAllowed();

} // namespace platform
