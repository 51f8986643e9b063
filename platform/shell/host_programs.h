// Starting host programs for the shell and the messaging: always with an argument vector, never
// through a command interpreter. Internal to the platform layer.
#pragma once

#include <sys/types.h>

#include <condition_variable>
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

// Starts the program argv[0] (looked up on the host's PATH when it names no folder) with these
// arguments, its input from /dev/null and no other file of ours open, and does not wait for it.
// 0 when it runs, else the errno that stopped it (ENOENT when there is no such program).
int StartHostProgram(const std::vector<std::string>& argv);

// Runs the program as StartHostProgram does, its output also to /dev/null, and waits for it up to
// `timeoutMs`, killing it past that. The wait is on a thread of the layer so that the calling
// thread can go on meanwhile: `meanwhile` runs on the calling thread with a test that answers true
// once the program has ended, and `ended` is called on the waiting thread as soon as it has (to
// wake the caller's wait for messages). Should `meanwhile` return earlier, the program is waited
// for all the same before this returns. True when it ran and ended with 0.
bool RunHostProgram(const std::vector<std::string>& argv, int timeoutMs,
                             const std::function<void(const std::function<bool()>& hasEnded)>& meanwhile,
                             const std::function<void()>& ended);

// How many programs RunHostProgram waits for now; `changed` is told whenever one ends.
struct WaitedPrograms {
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
};
WaitedPrograms& ProgramsWaitedFor();

// The programs StartHostProgram started and nobody has waited for yet (host process ids); each
// start first reaps those that have ended, so a long run leaves no zombies behind.
struct StartedPrograms {
    std::mutex lock;
    std::vector<pid_t> ids;
};
StartedPrograms& ProgramsStarted();

} // namespace platform
