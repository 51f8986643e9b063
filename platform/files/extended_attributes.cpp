// Extended attributes and the access list kept in one of them: the glibc attribute calls and the
// kernel's form of the list (linux/posix_acl_xattr.h) meet the file layer here.
#include "platform/files/extended_attributes.h"

#include <endian.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

// Reads what `call` fills, growing the buffer while the attribute grows between the size asked and
// the read. False with errno set when it cannot be read.
template <typename Call>
bool ReadGrowing(Call call, std::string& bytes)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        ssize_t size = call(nullptr, 0);
        if (size < 0)
            return false;
        bytes.resize(static_cast<size_t>(size));
        ssize_t read = call(bytes.data(), bytes.size());
        if (read >= 0) {
            bytes.resize(static_cast<size_t>(read));
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
    errno = ERANGE;
    return false;
}

struct AccessEntry {
    unsigned tag = 0;
    unsigned perm = 0;
    size_t offset = 0; // of the entry in the attribute's value
};

// The entries of an access list in the kernel's form; false for a value of no valid form.
bool DecodeAccessList(const std::string& value, std::vector<AccessEntry>& entries)
{
    entries.clear();
    constexpr size_t header = sizeof(posix_acl_xattr_header);
    constexpr size_t entry = sizeof(posix_acl_xattr_entry);
    if (value.size() < header || (value.size() - header) % entry != 0)
        return false;
    posix_acl_xattr_header version{};
    std::memcpy(&version, value.data(), header);
    if (le32toh(version.a_version) != POSIX_ACL_XATTR_VERSION)
        return false;
    for (size_t at = header; at < value.size(); at += entry) {
        posix_acl_xattr_entry raw{};
        std::memcpy(&raw, value.data() + at, entry);
        entries.push_back({le16toh(raw.e_tag), le16toh(raw.e_perm) & 07u, at});
    }
    return true;
}

// The list with the owning group's entry granting nothing, for a file whose group is not the one
// the entry was meant for. Entries for named people and groups stay: they name them wherever the
// file goes.
std::string WithoutOwningGroupEntry(std::string value)
{
    std::vector<AccessEntry> entries;
    if (!DecodeAccessList(value, entries))
        return value;
    for (const AccessEntry& e : entries) {
        if (e.tag != ACL_GROUP_OBJ)
            continue;
        posix_acl_xattr_entry raw{};
        std::memcpy(&raw, value.data() + e.offset, sizeof raw);
        raw.e_perm = htole16(0);
        std::memcpy(value.data() + e.offset, &raw, sizeof raw);
    }
    return value;
}

// The permission bits that stand in for the access list `value` on a file whose bits are `mode`:
// the owner keeps its bits; the group gets the owning group's entry within the mask; both the group
// and the others lose what any named person was refused (that person may be in the owning group),
// and the others what any named group was refused. A list that cannot be read leaves the group
// and the others nothing.
mode_t ModeWithoutTheAccessList(const std::string& value, mode_t mode)
{
    const mode_t owner = mode & ~mode_t(S_IRWXG | S_IRWXO);
    std::vector<AccessEntry> entries;
    if (!DecodeAccessList(value, entries))
        return owner;
    unsigned mask = 07;
    unsigned group = 0;
    unsigned others = 0;
    for (const AccessEntry& e : entries) {
        if (e.tag == ACL_MASK)
            mask = e.perm;
        else if (e.tag == ACL_GROUP_OBJ)
            group = e.perm;
        else if (e.tag == ACL_OTHER)
            others = e.perm;
    }
    group &= mask & ((mode >> 3) & 07);
    others &= mode & 07;
    for (const AccessEntry& e : entries) {
        if (e.tag == ACL_USER)
            group &= e.perm & mask;
        if (e.tag == ACL_USER || e.tag == ACL_GROUP)
            others &= e.perm & mask;
    }
    return owner | static_cast<mode_t>(group << 3) | static_cast<mode_t>(others);
}

bool SetAttribute(int fd, const ExtendedAttribute& attribute, const std::string& value)
{
    if (ExtendedAttributesRefused().load()) {
        errno = ENOTSUP;
        return false;
    }
    return ::fsetxattr(fd, attribute.name.c_str(), value.data(), value.size(), 0) == 0;
}

} // namespace

std::vector<ExtendedAttribute> ReadExtendedAttributes(const std::string& hostPath)
{
    std::vector<ExtendedAttribute> attributes;
    std::string names;
    const char* path = hostPath.c_str();
    if (!ReadGrowing([path](char* out, size_t size) { return ::llistxattr(path, out, size); }, names))
        return attributes;
    for (size_t at = 0; at < names.size();) {
        std::string name(names.c_str() + at);
        at += name.size() + 1;
        if (name.empty())
            continue;
        ExtendedAttribute attribute{name, {}};
        const char* key = attribute.name.c_str();
        bool read = ReadGrowing([path, key](char* out, size_t size) { return ::lgetxattr(path, key, out, size); },
                                attribute.value);
        if (read || attribute.name == kAccessList) {
            if (!read)
                attribute.value.clear();
            attributes.push_back(std::move(attribute));
        }
    }
    return attributes;
}

bool HoldsAccessList(const std::vector<ExtendedAttribute>& attributes)
{
    for (const ExtendedAttribute& attribute : attributes) {
        if (attribute.name == kAccessList)
            return true;
    }
    return false;
}

void DropInheritedAccessList(int fd) { ::fremovexattr(fd, kAccessList); }

void KeepExtendedAttributes(int fd, const std::vector<ExtendedAttribute>& attributes, mode_t mode, bool groupKept)
{
    for (const ExtendedAttribute& attribute : attributes) {
        if (attribute.name != kAccessList) {
            SetAttribute(fd, attribute, attribute.value);
            continue;
        }
        // Setting the list sets the group bits to its mask, and the others' bits to its entry.
        const std::string value = groupKept ? attribute.value : WithoutOwningGroupEntry(attribute.value);
        if (!SetAttribute(fd, attribute, value))
            ::fchmod(fd, ModeWithoutTheAccessList(value, mode));
    }
}

std::atomic<bool>& ExtendedAttributesRefused()
{
    static std::atomic<bool> refused{false};
    return refused;
}

} // namespace platform
