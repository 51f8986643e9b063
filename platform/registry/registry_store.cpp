#include "platform/registry/registry_store.h"

#include <cstdio>
#include <cstring>
#include <cwctype>

#include "platform/text/utf8.h"
#include "platform/win32_file.h"
#include "platform/win32_registry.h"

namespace platform {
namespace {

struct RootName {
    const char* name;
    RegistryKey RegistryTree::*member;
};

const RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", &RegistryTree::classesRoot},
    {"HKEY_CURRENT_USER", &RegistryTree::currentUser},
    {"HKEY_LOCAL_MACHINE", &RegistryTree::localMachine},
    {"HKEY_USERS", &RegistryTree::users},
};

std::string Quote(const std::wstring& text)
{
    std::string out = "\"";
    for (char c : NarrowFromWide(text)) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Reads a quoted text at `pos`; false when it is not one.
bool Unquote(const std::string& line, size_t& pos, std::wstring& text)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    std::string raw;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            text = WideFromNarrow(raw);
            return true;
        }
        if (c == '\\') {
            if (++pos >= line.size())
                return false;
            switch (line[pos]) {
            case 'n':
                raw += '\n';
                break;
            case 'r':
                raw += '\r';
                break;
            case '0':
                raw += '\0';
                break;
            case '\\':
            case '"':
                raw += line[pos];
                break;
            default:
                return false;
            }
            continue;
        }
        raw += c;
    }
    return false;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool ParseValue(const std::string& line, std::wstring& name, RegistryValue& value)
{
    size_t pos = 0;
    if (line[0] == '@') {
        name.clear();
        pos = 1;
    } else if (!Unquote(line, pos, name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=')
        return false;
    std::string rest = line.substr(pos + 1);
    if (rest.rfind("sz:", 0) == 0) {
        size_t at = 3;
        std::wstring text;
        if (!Unquote(rest, at, text) || at != rest.size())
            return false;
        value = StringValue(text);
        return true;
    }
    if (rest.rfind("dword:", 0) == 0) {
        std::string digits = rest.substr(6);
        if (digits.empty() || digits.size() > 8)
            return false;
        DWORD number = 0;
        for (char c : digits) {
            int digit = HexValue(c);
            if (digit < 0)
                return false;
            number = number * 16 + static_cast<DWORD>(digit);
        }
        value.type = REG_DWORD;
        value.data.resize(4);
        std::memcpy(value.data.data(), &number, 4);
        return true;
    }
    if (rest.rfind("hex(", 0) == 0) {
        size_t close = rest.find("):");
        if (close == std::string::npos || close <= 4 || close > 12)
            return false;
        DWORD type = 0;
        for (size_t i = 4; i < close; ++i) {
            if (rest[i] < '0' || rest[i] > '9')
                return false;
            type = type * 10 + static_cast<DWORD>(rest[i] - '0');
        }
        std::vector<BYTE> bytes;
        std::string list = rest.substr(close + 2);
        for (size_t i = 0; i < list.size();) {
            if (i + 1 >= list.size())
                return false;
            int high = HexValue(list[i]), low = HexValue(list[i + 1]);
            if (high < 0 || low < 0)
                return false;
            bytes.push_back(static_cast<BYTE>(high * 16 + low));
            i += 2;
            if (i < list.size()) {
                if (list[i] != ',')
                    return false;
                ++i;
                if (i == list.size())
                    return false;
            }
        }
        value.type = type;
        value.data = std::move(bytes);
        return true;
    }
    return false;
}

void FormatKey(const RegistryKey& key, const std::string& path, std::string& out)
{
    out += "[" + path + "]\n";
    for (const auto& [name, value] : key.values) {
        out += name.empty() ? std::string("@") : Quote(name);
        out += "=";
        bool text = value.type == REG_SZ && value.data.size() % sizeof(wchar_t) == 0 && !value.data.empty();
        std::wstring chars;
        if (text) {
            chars.resize(value.data.size() / sizeof(wchar_t));
            std::memcpy(chars.data(), value.data.data(), value.data.size());
            text = chars.back() == L'\0';
            chars.pop_back();
        }
        if (text) {
            out += "sz:" + Quote(chars);
        } else if (value.type == REG_DWORD && value.data.size() == 4) {
            DWORD number;
            std::memcpy(&number, value.data.data(), 4);
            char digits[16];
            std::snprintf(digits, sizeof digits, "dword:%08x", number);
            out += digits;
        } else {
            out += "hex(" + std::to_string(value.type) + "):";
            for (size_t i = 0; i < value.data.size(); ++i) {
                char pair[4];
                std::snprintf(pair, sizeof pair, i ? ",%02x" : "%02x", value.data[i]);
                out += pair;
            }
        }
        out += "\n";
    }
    for (const auto& [name, sub] : key.subKeys)
        FormatKey(sub, path + "\\" + NarrowFromWide(name), out);
}

} // namespace

bool NoCaseLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        wint_t ca = std::towupper(a[i]), cb = std::towupper(b[i]);
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

RegistryKey* RegistryTree::Root(HKEY root)
{
    switch (reinterpret_cast<ULONG_PTR>(root)) {
    case 0x80000000UL:
        return &classesRoot;
    case 0x80000001UL:
        return &currentUser;
    case 0x80000002UL:
        return &localMachine;
    case 0x80000003UL:
        return &users;
    default:
        return nullptr;
    }
}

std::vector<std::wstring> SplitKeyPath(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

RegistryValue StringValue(const std::wstring& text)
{
    RegistryValue value;
    value.type = REG_SZ;
    value.data.resize((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(value.data.data(), text.c_str(), value.data.size());
    return value;
}

int ParseRegistryText(const std::string& text, RegistryTree& tree)
{
    int bad = 0;
    RegistryKey* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            current = nullptr;
            if (line.back() != ']') {
                ++bad;
                continue;
            }
            std::wstring path = WideFromNarrow(line.substr(1, line.size() - 2));
            std::vector<std::wstring> parts = SplitKeyPath(path);
            for (const RootName& root : kRoots) {
                if (!parts.empty() && parts[0] == WideFromNarrow(root.name)) {
                    current = &(tree.*root.member);
                    break;
                }
            }
            if (!current) {
                ++bad;
                continue;
            }
            for (size_t i = 1; i < parts.size(); ++i)
                current = &current->subKeys[parts[i]];
            continue;
        }
        std::wstring name;
        RegistryValue value;
        if (!current || !ParseValue(line, name, value)) {
            ++bad;
            continue;
        }
        current->values[name] = std::move(value);
    }
    return bad;
}

std::string FormatRegistryText(const RegistryTree& tree)
{
    std::string out = "; The device's registry. Keys in [brackets]; values as \"name\"=type:data.\n";
    for (const RootName& root : kRoots)
        FormatKey(tree.*root.member, root.name, out);
    return out;
}

bool WriteRegistryFile(const RegistryTree& tree, const std::wstring& path)
{
    const std::string text = FormatRegistryText(tree);
    const std::wstring partial = path + L".new";
    HANDLE file =
        CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool whole =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) && written == text.size();
    whole = CloseHandle(file) && whole;
    if (whole && MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(partial.c_str());
    return false;
}

} // namespace platform
