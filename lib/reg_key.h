// Owner of one registry key: a root (predefined or an open parent) and a sub-key path. Made on the
// stack, opened, read, closed by the destructor.
#pragma once

#include <string>

#include "platform/win32_registry.h"

class RegKey {
public:
    RegKey(HKEY root, const wchar_t* path);
    ~RegKey();
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;

    void Close();
    bool Open();
    bool Create();
    bool EnumSubKey(int index, std::wstring& name);
    // A null or empty value name reads the key's default value. The value's data is taken as text.
    bool QueryString(const wchar_t* valueName, std::wstring& text);

private:
    HKEY root;
    HKEY key;
    std::wstring path;
};
