// The extended attributes a replacement (platform/file_replacement.h) carries over from the file it
// takes the place of, the file's access control list among them: the kernel keeps that list as the
// attribute "system.posix_acl_access".
//
// A user who let another group write a file, or shut one person out of it, set that in the access
// list and not in the permission bits; the group bits of a file with a list are its mask, not the
// owning group's rights. So the new file takes every attribute of the old one that it can, the list
// last, after its owner and mode. Where the list cannot be set (a file system without lists, no
// right to set it), the permission bits stand in for it without letting in anyone the list kept
// out: the group keeps no more than the owning group's own entry allowed, and the group and the
// others keep nothing that a person or group named in the list was refused, since those people fall
// into one of them once the list is gone. The people and groups the list named lose what it gave
// them. Attributes only a privileged process may set (security.*, trusted.*) are kept where the
// process may set them and skipped where it may not; the replace goes through either way.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <vector>

namespace platform {

struct ExtendedAttribute {
    std::string name;
    std::string value;
};

// The extended attributes of the file at `hostPath`, not following a link; empty where its file
// system keeps none. An access list that cannot be read is listed with an empty value, which no
// file takes, so that the new file's bits stand in for it.
std::vector<ExtendedAttribute> ReadExtendedAttributes(const std::string& hostPath);

// Whether `attributes` hold an access list.
bool HoldsAccessList(const std::vector<ExtendedAttribute>& attributes);

// Removes the access list the new file open on `fd` took from its folder's default list: a file
// that had none must not come back with one that lets in people it did not.
void DropInheritedAccessList(int fd);

// Gives the new file open on `fd`, whose owner, group and permission bits `mode` are set already,
// the attributes of the file it replaces. When `groupKept` is false the file's group is not the old
// one, and the owning group's entry of the list grants nothing.
void KeepExtendedAttributes(int fd, const std::vector<ExtendedAttribute>& attributes, mode_t mode, bool groupKept);

// True makes every attribute set fail as on a file system without extended attributes (false as
// the layer starts).
std::atomic<bool>& ExtendedAttributesRefused();

} // namespace platform
