// Starting host programs for the shell and the messaging: always with an argument vector, never
// through a command interpreter. Internal to the platform layer.
#pragma once

#include <sys/types.h>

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
// `timeoutMs`, killing it past that. True when it ran and ended with 0.
bool RunHostProgram(const std::vector<std::string>& argv, int timeoutMs);

// The programs StartHostProgram started and nobody has waited for yet (host process ids); each
// start first reaps those that have ended, so a long run leaves no zombies behind.
struct StartedPrograms {
    std::mutex lock;
    std::vector<pid_t> ids;
};
StartedPrograms& ProgramsStarted();

} // namespace platform
