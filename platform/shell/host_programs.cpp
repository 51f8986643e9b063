#include "platform/shell/host_programs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Never destroyed: a thread that reaps a program may outlive the program's own end.
StartedPrograms& Started()
{
    static StartedPrograms* started = new StartedPrograms;
    return *started;
}

WaitedPrograms g_waited;

// How often a wait looks at the limit's clock (and, without a process descriptor, at the program):
// from 1 ms, so that a quick program is seen to end at once, up to this.
constexpr int kLongestLookMs = 50;

// Starts argv[0] with its input (and, when `quiet`, its output) from /dev/null, in a process group
// of its own when `ownGroup`. The program and whatever it starts (a browser, a mail program) get
// none of our other files, sockets or the display connection. 0 or the errno that stopped it.
int Spawn(const std::vector<std::string>& argv, bool quiet, bool ownGroup, pid_t* pid)
{
    if (argv.empty() || argv[0].empty())
        return ENOENT;
    std::vector<char*> vector;
    for (const std::string& argument : argv)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    int failure = ::posix_spawnp(pid, vector[0], &actions, &attributes, vector.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failure;
}

// Waits for the child to end without reaping it, up to `lookMs`. True once it has ended.
bool EndsWithin(pid_t child, int pidfd, int lookMs)
{
    if (pidfd >= 0) {
        pollfd ready{pidfd, POLLIN, 0};
        return ::poll(&ready, 1, lookMs) > 0;
    }
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child)
        return true;
    ::poll(nullptr, 0, lookMs);
    return false;
}

// Reaps the child, waiting for it. Its wait status, or -1.
int Reap(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

// Whether a process of the group `group` other than its leader still runs (a zombie has ended).
// The kernel names a group's members nowhere but in /proc: a signal to the group also counts its
// leader while that is a zombie. Without a /proc to read, none is seen. The look reads the ids in
// rising order, the order the kernel hands them out in, so a process that a member starts just as
// it ends is seen in the same look; only as the ids wrap round could one be passed over.
bool OthersOfGroupRun(pid_t group)
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == group)
            continue;
        char path[32];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // ended meanwhile
        char line[512];
        ssize_t got = ::read(fd, line, sizeof line - 1);
        ::close(fd);
        if (got <= 0)
            continue;
        line[got] = '\0';
        // "pid (name) state ppid pgrp ...": the name may hold anything, ')' included.
        const char* close = std::strrchr(line, ')');
        char state = 0;
        long processGroup = 0;
        if (close && std::sscanf(close + 1, " %c %*d %ld", &state, &processGroup) == 2 &&
            processGroup == group && state != 'Z' && state != 'X') {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

// Waits for the child, which leads a process group of its own, and for every other process of
// that group (what it started and left running, which may still write what the child was asked
// to write), up to the time limit on the clock; past that the whole group is killed. The limit is
// looked at in short turns, so it holds on a clock that a test moves as well as on the host's.
// The child is reaped only once the wait is over: until then its zombie keeps its process id,
// which names the group, from going to another process, so the group looked at and killed is
// always its own. A process that left the group (a new session of its own) is not waited for.
// True when the child ended with 0 and its group within the limit.
bool WaitWithTimeLimit(pid_t child, std::uint64_t deadline, const LimitClock& clock)
{
    int pidfd = ProcessDescriptorsAllowed() ? static_cast<int>(::syscall(SYS_pidfd_open, child, 0)) : -1;
    bool childEnded = false;
    bool inTime = true;
    for (int lookMs = 1;; lookMs = std::min(lookMs * 2, kLongestLookMs)) {
        if (!childEnded)
            childEnded = EndsWithin(child, pidfd, lookMs);
        else
            ::poll(nullptr, 0, lookMs);
        if (childEnded && !OthersOfGroupRun(child))
            break;
        if (clock() >= deadline) {
            ::kill(-child, SIGKILL);
            inTime = false;
            break;
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    int status = Reap(child);
    return inTime && status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ReportFailure(const char* role, const std::string& program, const std::string& why)
{
    std::fprintf(stderr, "scrivelark: %s could not be started: %s %s\n", role, program.c_str(), why.c_str());
}

// Reaps a started program as soon as it ends, and says so when one with a role failed.
void ReapWhenEnded(pid_t pid, std::string program, const char* role)
{
    int status = Reap(pid);
    if (role != nullptr && status >= 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        ReportFailure(role, program,
                      WIFEXITED(status) ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                        : "was ended by signal " + std::to_string(WTERMSIG(status)));
    }
    StartedPrograms& started = Started();
    {
        std::lock_guard<std::mutex> hold(started.lock);
        started.ids.erase(std::remove(started.ids.begin(), started.ids.end(), pid), started.ids.end());
    }
    started.ended.notify_all();
}

} // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& text)
{
    std::vector<std::wstring> arguments;
    std::wstring current;
    bool inArgument = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        wchar_t c = text[i];
        if (c == L'\\') {
            std::size_t count = 0;
            while (i < text.size() && text[i] == L'\\') {
                ++count;
                ++i;
            }
            inArgument = true;
            if (i < text.size() && text[i] == L'"') {
                current.append(count / 2, L'\\');
                if (count % 2 == 1) {
                    current += L'"';
                    ++i;
                }
                // An even count leaves the double quote to open or close a quoted part below.
            } else {
                current.append(count, L'\\');
            }
            continue;
        }
        if (c == L'"') {
            inArgument = true;
            if (quoted && i + 1 < text.size() && text[i + 1] == L'"') {
                current += L'"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if ((c == L' ' || c == L'\t') && !quoted) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        current += c;
        inArgument = true;
        ++i;
    }
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

int StartHostProgram(const std::vector<std::string>& argv, const char* role)
{
    StartedPrograms& started = Started();
    std::lock_guard<std::mutex> hold(started.lock);
    pid_t pid = 0;
    int failure = Spawn(argv, /*quiet=*/false, /*ownGroup=*/false, &pid);
    if (failure != 0) {
        if (role != nullptr)
            ReportFailure(role, argv.empty() ? std::string() : argv[0],
                          failure == ENOENT ? "is not installed" : std::string("failed: ") + std::strerror(failure));
        return failure;
    }
    started.ids.push_back(pid);
    try {
        std::thread(ReapWhenEnded, pid, argv[0], role).detach();
    } catch (const std::system_error&) {
        started.ids.pop_back(); // no thread to be had: the program runs on unwatched
    }
    return 0;
}

bool RunHostProgram(const std::vector<std::string>& argv, int timeoutMs, const LimitClock& clock,
                    const std::function<void(const std::function<bool()>& hasEnded)>& meanwhile,
                    const std::function<void()>& ended)
{
    pid_t pid = 0;
    if (Spawn(argv, /*quiet=*/true, /*ownGroup=*/true, &pid) != 0)
        return false;
    {
        std::lock_guard<std::mutex> hold(g_waited.lock);
        ++g_waited.running;
    }
    // The limit counts from the start, whenever the waiting thread gets to run.
    const std::uint64_t deadline = clock() + static_cast<std::uint64_t>(timeoutMs);
    std::atomic<bool> hasEnded{false};
    bool succeeded = false; // read once the waiting thread is joined
    std::thread waiter([&] {
        succeeded = WaitWithTimeLimit(pid, deadline, clock);
        hasEnded = true;
        ended();
        {
            std::lock_guard<std::mutex> hold(g_waited.lock);
            --g_waited.running;
        }
        g_waited.changed.notify_all();
    });
    meanwhile([&hasEnded] { return hasEnded.load(); });
    waiter.join();
    return succeeded;
}

StartedPrograms& ProgramsStarted() { return Started(); }

std::atomic<bool>& ProcessDescriptorsAllowed()
{
    static std::atomic<bool> allowed{true};
    return allowed;
}

WaitedPrograms& ProgramsWaitedFor() { return g_waited; }

} // namespace platform
