/*
 * Sets and reads POSIX access lists and other extended attributes through the attribute calls.
 * Encoded turns a list's text into the kernel's little-endian form, a version header followed by
 * entries of fixed size, and Decoded turns it back; both go by kKinds, so letters and tags agree
 * in both directions. KeepsAccessLists tries the setters on a temporary file, so a test can find
 * out first whether a folder supports them.
 */
#include "tests/support/access_lists.h"

#include <endian.h>
#include <fcntl.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace test_support {
namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

// A letter alone does not settle the tag: "u::" is the owner and "u:1000:" a named user, so
// `named` tells them apart.
struct Kind {
    char letter;
    bool named;
    std::uint16_t tag;
};

constexpr Kind kKinds[] = {
    {'u', false, ACL_USER_OBJ}, {'u', true, ACL_USER},  {'g', false, ACL_GROUP_OBJ},
    {'g', true, ACL_GROUP},     {'m', false, ACL_MASK}, {'o', false, ACL_OTHER},
};

// Entries are written in the order given, without sorting, and each needs both colons. In
// "g:2000:r--" the colons are at 1 and 6, which gives the id "2000", the permissions "r--" and the
// tag ACL_GROUP.
std::string Encoded(const std::string& text)
{
    posix_acl_xattr_header header{htole32(POSIX_ACL_XATTR_VERSION)};
    std::string value(reinterpret_cast<const char*>(&header), sizeof header);
    std::stringstream entries(text);
    for (std::string entry; std::getline(entries, entry, ',');) {
        // "k:id:rwx"
        const std::size_t first = entry.find(':');
        const std::size_t second = entry.find(':', first + 1);
        const std::string id = entry.substr(first + 1, second - first - 1);
        const std::string perms = entry.substr(second + 1);
        posix_acl_xattr_entry raw{};
        for (const Kind& kind : kKinds) {
            if (kind.letter == entry[0] && kind.named == !id.empty())
                raw.e_tag = htole16(kind.tag);
        }
        std::uint16_t perm = 0;
        perm |= perms.find('r') != std::string::npos ? ACL_READ : 0;
        perm |= perms.find('w') != std::string::npos ? ACL_WRITE : 0;
        perm |= perms.find('x') != std::string::npos ? ACL_EXECUTE : 0;
        raw.e_perm = htole16(perm);
        // An entry without an id gets the kernel's "undefined" marker; converting the empty text
        // would give 0, which is root's id.
        raw.e_id = htole32(id.empty() ? static_cast<std::uint32_t>(ACL_UNDEFINED_ID)
                                      : static_cast<std::uint32_t>(std::strtoul(id.c_str(), nullptr, 10)));
        value.append(reinterpret_cast<const char*>(&raw), sizeof raw);
    }
    return value;
}

std::string Decoded(const std::string& value)
{
    constexpr std::size_t header = sizeof(posix_acl_xattr_header);
    std::string text;
    // Stops before an incomplete entry, and a value no longer than the header gives "".
    for (std::size_t at = header; at + sizeof(posix_acl_xattr_entry) <= value.size();
         at += sizeof(posix_acl_xattr_entry)) {
        posix_acl_xattr_entry raw{};
        // Copied out because an entry's bytes in a string need not be aligned for the struct.
        std::memcpy(&raw, value.data() + at, sizeof raw);
        const unsigned tag = le16toh(raw.e_tag);
        const unsigned perm = le16toh(raw.e_perm);
        for (const Kind& kind : kKinds) {
            if (kind.tag != tag)
                continue;
            text += text.empty() ? "" : ",";
            text += std::string(1, kind.letter) + ":" + (kind.named ? std::to_string(le32toh(raw.e_id)) : "") + ":";
            text += (perm & ACL_READ) ? 'r' : '-';
            text += (perm & ACL_WRITE) ? 'w' : '-';
            text += (perm & ACL_EXECUTE) ? 'x' : '-';
        }
    }
    return text;
}

} // namespace

bool SetAccessList(const std::string& path, const std::string& text)
{
    const std::string value = Encoded(text);
    // Flags of 0 create the attribute or replace the one already there.
    return ::setxattr(path.c_str(), kAccessList, value.data(), value.size(), 0) == 0;
}

bool SetDefaultAccessList(const std::string& path, const std::string& text)
{
    const std::string value = Encoded(text);
    return ::setxattr(path.c_str(), "system.posix_acl_default", value.data(), value.size(), 0) == 0;
}

bool SetAttribute(const std::string& path, const std::string& name, const std::string& value)
{
    return ::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) == 0;
}

std::string AttributesOf(const std::string& path)
{
    char names[4096];
    const ssize_t length = ::listxattr(path.c_str(), names, sizeof names);
    std::vector<std::string> lines;
    // The names lie end to end, each closed by a NUL that the extra 1 steps over: "user.a" at 0
    // puts the next name at 7. A failed listing gives -1, so the loop does not run and the result
    // is "".
    for (ssize_t at = 0; at < length;) {
        const std::string name(names + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        char value[4096];
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value, sizeof value);
        // A failed read gives -1, which as a size would be enormous; it is raised to 0 and the
        // line shows an empty value.
        const std::string bytes(value, static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
        lines.push_back(name + "=" + (name == kAccessList ? Decoded(bytes) : bytes));
    }
    // The system promises no order for the names, so sorting makes results comparable.
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

bool KeepsAccessLists(const std::string& folder)
{
    std::string pattern = folder + "/.access-list-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::close(fd);
    // The named group and the mask matter: a list of owner, group and others alone says no more
    // than the file's mode bits.
    const bool kept =
        SetAccessList(pattern, "u::rw-,g::---,g:2000:r--,m::r--,o::---") && SetAttribute(pattern, "user.probe", "1");
    ::unlink(pattern.c_str());
    return kept;
}

} // namespace test_support
