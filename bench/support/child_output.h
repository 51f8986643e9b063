// Starts a program with its standard output into a pipe this process reads, as the launchers of
// the whole-program benchmarks do to read the lines the program prints about itself.
#pragma once

#include <spawn.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace bench {

// Starts argv[0] (a path) with argv; its output can be read from `*output` until it ends. The
// child's id, or -1 when it could not be started.
inline pid_t StartWithOutput(char** argv, std::FILE** output)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    int failure = ::posix_spawn(&child, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (failure != 0) {
        ::close(pipeEnds[0]);
        return -1;
    }
    *output = ::fdopen(pipeEnds[0], "r");
    return child;
}

} // namespace bench
