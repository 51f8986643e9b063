// What a replacement (platform/file_replacement.h) puts its new file in place of, and what the new
// file keeps of the old one.
//
// A user may keep a file elsewhere and leave a symbolic link under the program's name, or set a
// file private, or share it with a group: a replace that dropped any of that would undo what the
// user chose without a word. So the file a link leads to is what gets replaced, and the new file
// takes the old one's owner, group, permission bits and extended attributes (its access control
// list among them) wherever the process may set them. Where it may not, nobody gains a right the
// old file did not give them. On a storage card a link leads the new file only to a place inside
// that card (platform/files/storage_cards.h).
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/file_replacement.h"

namespace platform {

struct ReplacementTarget {
    std::string hostPath; // where the new file goes: the name given, or the file its links lead to
    bool exists = false;  // a regular file is there, described by `info`
    struct stat info {};
};

// What `hostName` stands for as the target of a replacement. False with the last error set when
// it may not be replaced: ERROR_ACCESS_DENIED for what is no regular file (a folder, a named pipe,
// a device, a socket), for a link that leads to no regular file, for a name on a storage card
// that leads out of the card and for a read-only file;
// ERROR_SHARING_VIOLATION for one held open without delete sharing. A name that is missing, or
// whose folder is, resolves to itself as a new file: the create beside it says what is wrong.
bool ResolveReplacementTarget(const std::string& hostName, SymbolicLinks links, ReplacementTarget& target);

// The mode a temporary is made with: private while it may take an existing file's place (its
// own bits come at the end, from that file), the usual mode of a new file otherwise.
mode_t TemporaryCreationMode(const ReplacementTarget& target);

// Gives the temporary open on `fd` what the user set on the target: its owner and group where the
// process may set them, and its permission bits, without the group's bits when the group could
// not be kept and without set-id bits for an owner or group that could not be kept, and then its
// extended attributes and access list (platform/files/extended_attributes.h). A target that does
// not exist gives the usual mode of a new file under the process's umask. Failures leave the
// temporary narrower than the target, never wider.
void KeepWhatTheUserSet(int fd, const ReplacementTarget& target);

} // namespace platform
