// The registry's tree in memory and its text file format.
//
// The file is UTF-8 text, one item a line:
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Inbox\Svc\SMS]   a key (made with its parents)
//   "Name"=sz:"text"                                        a string value
//   @=sz:"text"                                             the key's default value
//   "Count"=dword:0000002a                                  a 32-bit value in hexadecimal
//   "Blob"=hex(3):01,ff,20                                  any type as bytes
// In quoted texts \\ \" \n \r and \0 are escapes. Lines starting with ';' and blank lines are
// ignored; a line that cannot be read is skipped and counted, never fatal. Keys nest at most
// kDeepestRegistryKey levels below their root, as on the device; a file with a deeper key is
// refused as a whole.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/win32_types.h"

namespace platform {

struct NoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

struct RegistryValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};

constexpr size_t kDeepestRegistryKey = 512;

// A key and everything below it. Nothing that walks a tree recurses on its depth, its destructor
// included; a tree is moved, never copied.
struct RegistryKey {
    RegistryKey() = default;
    RegistryKey(RegistryKey&&) noexcept = default;
    RegistryKey& operator=(RegistryKey&&) noexcept = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    ~RegistryKey();

    std::map<std::wstring, RegistryKey, NoCaseLess> subKeys;
    std::map<std::wstring, RegistryValue, NoCaseLess> values; // "" is the default value
};

// The four roots, in the file's names.
struct RegistryTree {
    RegistryKey classesRoot, currentUser, localMachine, users;
    RegistryKey* Root(HKEY root);
};

// The file's name of a root ("HKEY_LOCAL_MACHINE"); null for a handle that is not one.
const char* RootName(HKEY root);

// Path components of "\A\B\" -> {A, B}.
std::vector<std::wstring> SplitKeyPath(const std::wstring& path);

// The lines of the format one at a time. A key line gives its root and path below it (false when
// it is not a key line that can be read); a value line its name and value.
bool ParseKeyLine(const std::string& line, HKEY& root, std::vector<std::wstring>& path);
bool ParseValueLine(const std::string& line, std::wstring& name, RegistryValue& value);
std::string FormatKeyLine(HKEY root, const std::vector<std::wstring>& path);
std::string FormatValueLine(const std::wstring& name, const RegistryValue& value);

constexpr int kRegistryTooDeep = -1;

// Reads the text format into `tree` (which it does not clear). Returns the number of lines that
// could not be read, and gives the number of the first (from 1) in `firstUnread`; or
// kRegistryTooDeep for a text with a key deeper than kDeepestRegistryKey (the tree then holds part
// of the text and is to be dropped).
int ParseRegistryText(const std::string& text, RegistryTree& tree, size_t* firstUnread = nullptr);
// The whole tree in the text format. A key gets a line of its own when it has values or nothing
// below it; the others are made by the lines of the keys below them.
std::string FormatRegistryText(const RegistryTree& tree);

// A REG_SZ value's bytes for a text (terminator included).
RegistryValue StringValue(const std::wstring& text);

} // namespace platform
