// The registry file as the user wrote it: its lines, each with its own line end. A change to the
// registry changes the lines of the values and keys it touches and nothing else, so comments,
// blank lines, lines the reader cannot take and the order of everything stay as they were.
#pragma once

#include <string>
#include <vector>

#include "platform/registry/registry_store.h"

namespace platform {

struct RegistryKeyPath {
    HKEY root = nullptr;
    std::vector<std::wstring> path; // below the root, as the tree spells it
};

class RegistryDocument {
public:
    RegistryDocument() = default;
    explicit RegistryDocument(const std::string& text);

    std::string Text() const;

    // The value's line, in place of the last line that sets it in the key (keeping that line's
    // spelling of the name); else after the key's last line; else in a new key at the end.
    void SetValue(const RegistryKeyPath& key, const std::wstring& name, const RegistryValue& value);
    // Every line that sets the value in the key.
    void DeleteValue(const RegistryKeyPath& key, const std::wstring& name);
    // A line for a key that has none, at the end; nothing for a key that has one.
    void AddKey(const RegistryKeyPath& key);
    // The lines of the key and of every key below it, with the values they set.
    void DeleteKey(const RegistryKeyPath& key);

private:
    struct Line {
        std::string text; // without its line end
        std::string end;  // "\n", "\r\n", or "" for a last line without one
    };
    enum class Kind { Other, Key, Value };
    struct Reading {
        Kind kind = Kind::Other;
        bool inKey = false;       // the line belongs to the key asked about (or below it)
        std::wstring valueName;   // of a value line
    };
    // How each line reads, relative to `key` (and, with `below`, the keys under it).
    std::vector<Reading> Read(const RegistryKeyPath& key, bool below) const;
    void Insert(size_t at, const std::string& text);
    void Append(const std::string& text);

    std::vector<Line> m_lines;
    std::string m_lineEnd = "\n"; // the file's own, for new lines
};

} // namespace platform
