// Access control lists and extended attributes of host files, as tests set and read them: through
// the attribute calls, in the kernel's form of a list, never through a command. A list is written
// as short text, one entry after another in the order the kernel keeps them:
// "u::rw-,u:1000:---,g::rw-,g:2000:r--,m::rw-,o::r--" (owner, named people, owning group, named
// groups, mask, others).
#pragma once

#include <string>

namespace test_support {

// Sets the access list `text` on the file at `path`; false with errno set when the file system
// refuses it (ENOTSUP where it keeps no lists).
bool SetAccessList(const std::string& path, const std::string& text);

// Sets the default access list `text` of the folder at `path`, which the files made in it take.
bool SetDefaultAccessList(const std::string& path, const std::string& text);

// Sets the extended attribute `name` of the file at `path`; false with errno set when refused.
bool SetAttribute(const std::string& path, const std::string& name, const std::string& value);

// Every extended attribute of the file at `path` (a link is followed), sorted by name, one
// "name=value" a line; an access list is shown as its text. "" for a file without any.
std::string AttributesOf(const std::string& path);

// Whether the file system of the folder `folder` keeps access lists and user attributes (it is
// tried on a file made and removed there).
bool KeepsAccessLists(const std::string& folder);

} // namespace test_support
