// The target of a replacement and what its new file keeps of it.
#include "platform/files/replacement_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/files/extended_attributes.h"
#include "platform/files/host_files.h"
#include "platform/files/storage_cards.h"

namespace platform {
namespace {

// The process's umask. The kernel shows it among the process's status; reading it there leaves it
// alone, where setting it to read it back would briefly change it for every thread.
mode_t CurrentUmask()
{
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask & 0777);
    }
    static std::mutex asking;
    std::lock_guard guard(asking);
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

mode_t NewFileMode() { return 0666 & ~CurrentUmask(); }

} // namespace

bool ResolveReplacementTarget(const std::string& hostName, SymbolicLinks links, ReplacementTarget& target)
{
    target = ReplacementTarget{};
    target.hostPath = hostName;
    // On a storage card the new file may go only where the card's own folder holds it. A link that
    // gives way to the new file leads nowhere that matters: only its folder does.
    const std::string written =
        links == SymbolicLinks::ReplaceTheLink ? hostName.substr(0, hostName.rfind('/')) : hostName;
    if (!StaysOnItsCard(written))
        return FailWith(ERROR_ACCESS_DENIED);
    struct stat info {};
    if (::lstat(hostName.c_str(), &info) != 0)
        return true;
    if (S_ISLNK(info.st_mode)) {
        // The link itself goes, as a name with no file behind it would.
        if (links == SymbolicLinks::ReplaceTheLink)
            return true;
        // Every link of the chain is followed, so that the new file is made beside the file that
        // will be replaced, in its own folder, and the rename stays within one file system.
        target.hostPath = RealHostPath(hostName);
        if (target.hostPath.empty())
            return FailWith(ERROR_ACCESS_DENIED);
        if (::lstat(target.hostPath.c_str(), &info) != 0)
            return FailWith(ERROR_ACCESS_DENIED);
    }
    // Only a regular file is ever replaced: a pipe, a device or a socket would be swapped for a
    // file and whatever reads it cut off, and a folder cannot take a file's place.
    if (!S_ISREG(info.st_mode) || IsHostReadOnly(info))
        return FailWith(ERROR_ACCESS_DENIED);
    if (IsOpenWithoutDeleteShare(info))
        return FailWith(ERROR_SHARING_VIOLATION);
    target.exists = true;
    target.info = info;
    return true;
}

mode_t TemporaryCreationMode(const ReplacementTarget& target) { return target.exists ? 0600 : 0666; }

void KeepWhatTheUserSet(int fd, const ReplacementTarget& target)
{
    struct stat mine {};
    if (::fstat(fd, &mine) != 0)
        return;
    if (!target.exists) {
        const mode_t mode = NewFileMode();
        if ((mine.st_mode & 07777) != mode)
            ::fchmod(fd, mode);
        return;
    }
    const struct stat& old = target.info;
    bool ownerKept = mine.st_uid == old.st_uid;
    bool groupKept = mine.st_gid == old.st_gid;
    if (!ownerKept || !groupKept) {
        if (::fchown(fd, old.st_uid, old.st_gid) == 0)
            ownerKept = groupKept = true;
        else if (!groupKept && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0)
            groupKept = true; // a group the process's user is a member of
    }
    // Owner and group are set first: a change of owner clears the set-id bits.
    mode_t mode = old.st_mode & 07777;
    // The process's user takes the owner's place, and may not hand its own rights to a program.
    if (!ownerKept)
        mode &= ~S_ISUID;
    // The group's bits were meant for the old group; given to the new one they would let in
    // people the user never let in.
    if (!groupKept)
        mode &= ~(S_ISGID | S_IRWXG);
    // The old file's access list, if any, comes last: setting it sets the group bits to its mask.
    // A list the new file took from its folder goes first, before the bits are set.
    const std::vector<ExtendedAttribute> attributes = ReadExtendedAttributes(target.hostPath);
    if (!HoldsAccessList(attributes))
        DropInheritedAccessList(fd);
    ::fchmod(fd, mode);
    KeepExtendedAttributes(fd, attributes, mode, groupKept);
}

} // namespace platform
