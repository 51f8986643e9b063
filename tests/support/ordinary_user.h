// Work done as an ordinary user rather than root, who may write into any folder and any file: a
// folder or a file the user may not write only refuses someone else. Where the tests run as root
// the work runs in a child that has become user and group 65534 ("nobody"); run by an ordinary
// user it runs in the test's own process.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace test_support {

constexpr uid_t kNobody = 65534;

// Whether the work runs in a child that becomes "nobody".
inline bool RunsAsNobody() { return ::geteuid() == 0; }

// What `work` returns (a process exit status, 0..255), or -1 when the child could not become
// "nobody" or did not end normally.
inline int AsOrdinaryUser(const std::function<int()>& work)
{
    if (!RunsAsNobody())
        return work();
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t nogroup = kNobody;
        const bool ordinary = ::setgroups(1, &nogroup) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        ::_exit(ordinary ? work() : 255);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

// Gives `path`, and all under it, to the user AsOrdinaryUser works as (nothing to do when that is
// the test's own user).
inline void GiveToOrdinaryUser(const std::string& path)
{
    if (!RunsAsNobody())
        return;
    std::error_code ignored;
    ::lchown(path.c_str(), kNobody, kNobody);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored))
        ::lchown(entry.path().c_str(), kNobody, kNobody);
}

} // namespace test_support
