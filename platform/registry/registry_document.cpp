/*
 * Keeps the text as lines with their own ends, so that joining them gives the same bytes back, and
 * edits it line by line. Each edit has Read classify every line afresh against the key in
 * question, then replaces, inserts or drops lines by index. Readings run parallel to m_lines, so
 * they no longer match once a line is inserted or removed.
 */
#include "platform/registry/registry_document.h"

#include "platform/win32_registry.h"

namespace platform {
namespace {

bool SameName(const std::wstring& a, const std::wstring& b)
{
    // Names are equal when neither orders before the other, so differences that NoCaseLess ignores
    // do not count.
    NoCaseLess less;
    return !less(a, b) && !less(b, a);
}

// Whether `path` is `key` itself, or (with `below`) a key under it.
bool Names(const RegistryKeyPath& key, HKEY root, const std::vector<std::wstring>& path, bool below)
{
    // For a key path of two parts, a path of three matches only with `below` and a path of one
    // never does. The length check also keeps path[i] in range below.
    if (root != key.root || path.size() < key.path.size() || (!below && path.size() != key.path.size()))
        return false;
    for (size_t i = 0; i < key.path.size(); ++i) {
        if (!SameName(path[i], key.path[i]))
            return false;
    }
    return true;
}

} // namespace

RegistryDocument::RegistryDocument(const std::string& text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        Line line;
        // "a\r\nb" becomes "a" with end "\r\n" and "b" with an empty end. Text that ends in a
        // newline gets no extra empty line after it.
        if (newline == std::string::npos) {
            line.text = text.substr(start);
            start = text.size();
        } else {
            line.text = text.substr(start, newline - start);
            line.end = "\n";
            start = newline + 1;
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.end = "\r\n";
            }
        }
        m_lines.push_back(std::move(line));
    }
    // In a file with mixed line ends the first one found is used for new lines.
    for (const Line& line : m_lines) {
        if (!line.end.empty()) {
            m_lineEnd = line.end;
            break;
        }
    }
}

std::string RegistryDocument::Text() const
{
    std::string text;
    for (const Line& line : m_lines)
        text += line.text + line.end;
    return text;
}

std::vector<RegistryDocument::Reading> RegistryDocument::Read(const RegistryKeyPath& key, bool below) const
{
    std::vector<Reading> readings(m_lines.size());
    bool readable = false; // the key line above was read
    bool inKey = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const std::string& text = m_lines[i].text;
        Reading& reading = readings[i];
        if (text.empty() || text[0] == ';') {
            reading.inKey = inKey;
            continue;
        }
        if (text[0] == '[') {
            HKEY root = nullptr;
            std::vector<std::wstring> path;
            // An unreadable key line ends the key above it: the lines that follow belong to no key
            // and are not taken as values until a key line reads again.
            readable = ParseKeyLine(text, root, path);
            inKey = readable && Names(key, root, path, below);
            reading.kind = readable ? Kind::Key : Kind::Other;
            reading.inKey = inKey;
            continue;
        }
        RegistryValue value;
        reading.inKey = inKey;
        if (readable && ParseValueLine(text, reading.valueName, value))
            reading.kind = Kind::Value;
    }
    return readings;
}

void RegistryDocument::Insert(size_t at, const std::string& text)
{
    // A last line without an end gets one first, or the new text would run on in the same line.
    if (at > 0 && m_lines[at - 1].end.empty())
        m_lines[at - 1].end = m_lineEnd;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{text, m_lineEnd});
}

void RegistryDocument::Append(const std::string& text)
{
    if (!m_lines.empty() && !m_lines.back().text.empty())
        Insert(m_lines.size(), ""); // a blank line before a new key
    Insert(m_lines.size(), text);
}

void RegistryDocument::SetValue(const RegistryKeyPath& key, const std::wstring& name, const RegistryValue& value)
{
    std::vector<Reading> readings = Read(key, false);
    // The line count stands for "not found", as no index reaches it.
    size_t lastSetting = m_lines.size();
    size_t lastOfKey = m_lines.size();
    for (size_t i = 0; i < readings.size(); ++i) {
        const Reading& reading = readings[i];
        if (!reading.inKey)
            continue;
        if (reading.kind == Kind::Value && SameName(reading.valueName, name))
            lastSetting = i;
        // Blank lines and comments do not move the insertion point, but the key line and
        // unreadable lines do. With the key at 0, a value at 1, a blank at 2 and the next key at
        // 3, a new value goes in at 2, ahead of the blank.
        const std::string& text = m_lines[i].text;
        if (!text.empty() && text[0] != ';')
            lastOfKey = i;
    }
    if (lastSetting < m_lines.size()) {
        m_lines[lastSetting].text = FormatValueLine(readings[lastSetting].valueName, value);
    } else if (lastOfKey < m_lines.size()) {
        Insert(lastOfKey + 1, FormatValueLine(name, value));
    } else {
        Append(FormatKeyLine(key.root, key.path));
        Insert(m_lines.size(), FormatValueLine(name, value));
    }
}

void RegistryDocument::DeleteValue(const RegistryKeyPath& key, const std::wstring& name)
{
    std::vector<Reading> readings = Read(key, false);
    std::vector<Line> kept;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Reading& reading = readings[i];
        // Drops every duplicate, because an earlier setting left behind would give the value again
        // at the next read.
        if (!(reading.inKey && reading.kind == Kind::Value && SameName(reading.valueName, name)))
            kept.push_back(std::move(m_lines[i]));
    }
    m_lines = std::move(kept);
}

void RegistryDocument::AddKey(const RegistryKeyPath& key)
{
    // A line for a key further down does not count, so a key that the file names only through its
    // sub-keys still gets its own line.
    for (const Reading& reading : Read(key, false)) {
        if (reading.kind == Kind::Key && reading.inKey)
            return;
    }
    Append(FormatKeyLine(key.root, key.path));
}

void RegistryDocument::DeleteKey(const RegistryKeyPath& key)
{
    std::vector<Reading> readings = Read(key, true);
    std::vector<Line> kept;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Reading& reading = readings[i];
        // Comments, blank lines and unreadable lines are of kind Other, so they stay even inside a
        // deleted key.
        if (!(reading.inKey && reading.kind != Kind::Other))
            kept.push_back(std::move(m_lines[i]));
    }
    m_lines = std::move(kept);
}

} // namespace platform
