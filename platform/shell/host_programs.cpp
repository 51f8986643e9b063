#include "platform/shell/host_programs.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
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

StartedPrograms g_started;
WaitedPrograms g_waited;

// Called under the list's lock.
void ReapEnded()
{
    std::vector<pid_t> running;
    for (pid_t pid : g_started.ids) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == 0)
            running.push_back(pid);
    }
    g_started.ids.swap(running);
}

// Starts argv[0] with its input (and, when `quiet`, its output) from /dev/null. The program and
// whatever it starts (a browser, a mail program) get none of our other files, sockets or the
// display connection. 0 or the errno that stopped it.
int Spawn(const std::vector<std::string>& argv, bool quiet, pid_t* pid)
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
    int failure = ::posix_spawnp(pid, vector[0], &actions, nullptr, vector.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failure;
}

// Waits for the child up to the time limit and kills it past that. True when it ended with 0.
bool WaitWithTimeLimit(pid_t child, int timeoutMs)
{
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (pidfd >= 0) {
        pollfd ready{pidfd, POLLIN, 0};
        int polled;
        do {
            polled = ::poll(&ready, 1, timeoutMs);
        } while (polled < 0 && errno == EINTR);
        ::close(pidfd);
        if (polled == 0)
            ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

int StartHostProgram(const std::vector<std::string>& argv)
{
    std::lock_guard<std::mutex> hold(g_started.lock);
    ReapEnded();
    pid_t pid = 0;
    int failure = Spawn(argv, /*quiet=*/false, &pid);
    if (failure != 0)
        return failure;
    g_started.ids.push_back(pid);
    return 0;
}

bool RunHostProgram(const std::vector<std::string>& argv, int timeoutMs,
                             const std::function<void(const std::function<bool()>& hasEnded)>& meanwhile,
                             const std::function<void()>& ended)
{
    pid_t pid = 0;
    if (Spawn(argv, /*quiet=*/true, &pid) != 0)
        return false;
    {
        std::lock_guard<std::mutex> hold(g_waited.lock);
        ++g_waited.running;
    }
    std::atomic<bool> hasEnded{false};
    bool succeeded = false; // read once the waiting thread is joined
    std::thread waiter([&] {
        succeeded = WaitWithTimeLimit(pid, timeoutMs);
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

StartedPrograms& ProgramsStarted() { return g_started; }

WaitedPrograms& ProgramsWaitedFor() { return g_waited; }

} // namespace platform
