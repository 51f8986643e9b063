// The registry's tree in memory and its text file format.
//
// The file is UTF-8 text, one item a line:
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Inbox\Svc\SMS]   a key (made with its parents)
//   "Name"=sz:"text"                                        a string value
//   @=sz:"text"                                             the key's default value
//   "Count"=dword:0000002a                                  a 32-bit value in hexadecimal
//   "Blob"=hex(3):01,ff,20                                  any type as bytes
// In quoted texts \\ \" \n \r and \0 are escapes. Lines starting with ';' and blank lines are
// ignored; a line that cannot be read is skipped and counted, never fatal.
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

struct RegistryKey {
    std::map<std::wstring, RegistryKey, NoCaseLess> subKeys;
    std::map<std::wstring, RegistryValue, NoCaseLess> values; // "" is the default value
};

// The four roots, in the file's names.
struct RegistryTree {
    RegistryKey classesRoot, currentUser, localMachine, users;
    RegistryKey* Root(HKEY root);
};

// Path components of "\A\B\" -> {A, B}.
std::vector<std::wstring> SplitKeyPath(const std::wstring& path);

// Reads the text format into `tree` (which it does not clear). Returns the number of lines that
// could not be read.
int ParseRegistryText(const std::string& text, RegistryTree& tree);
std::string FormatRegistryText(const RegistryTree& tree);

// Writes the tree to the file at the device path: beside it first, then over it once the new file
// is complete, so a full card or a failed write keeps the old registry whole. False when the file
// could not be replaced; nothing is left beside it then.
bool WriteRegistryFile(const RegistryTree& tree, const std::wstring& path);

// A REG_SZ value's bytes for a text (terminator included).
RegistryValue StringValue(const std::wstring& text);

} // namespace platform
