/*
 * Turns registry text into a tree of keys and values and back again. Reading goes line by line: a
 * heading in brackets picks the current key, and the value lines after it are stored there.
 * Writing walks the tree from each root in turn and emits the same kinds of line. Both directions
 * share one table of roots and a matching pair of quoting routines, so a change to one side's
 * syntax needs the same change on the other.
 */
#include "platform/registry/registry_store.h"

#include <cstdio>
#include <cstring>
#include <cwctype>

#include "platform/text/character_locale.h"
#include "platform/text/utf8.h"
#include "platform/win32_file.h"
#include "platform/win32_registry.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

struct RootEntry {
    const char* name;
    RegistryKey RegistryTree::*member;
    HKEY handle;
};

// Output follows this order, so moving a row changes the order of the written text.
const RootEntry kRoots[] = {
    {"HKEY_CLASSES_ROOT", &RegistryTree::classesRoot, HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", &RegistryTree::currentUser, HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", &RegistryTree::localMachine, HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", &RegistryTree::users, HKEY_USERS},
};

// Line breaks have to be escaped because ParseRegistryText cuts the text at each newline before
// any quote is looked at. The text a"b comes out as "a\"b".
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
    // On success `pos` ends just past the closing quote, so the caller can check what follows it.
    // `text` is set only then.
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
            // An unknown escape rejects the whole text instead of being kept as it stands.
            default:
                return false;
            }
            continue;
        }
        raw += c;
    }
    return false;
}

} // namespace

// Names that differ only in case compare as equal, so as map keys they are one entry, and that
// entry keeps the spelling it was first inserted with. When one name is the start of the other,
// the shorter sorts first.
bool NoCaseLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        wint_t ca = UpperCase(a[i]), cb = UpperCase(b[i]);
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

// The pointer leads into this tree and lives no longer than it does. A handle that is none of the
// four roots gives null.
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

const char* RootName(HKEY root)
{
    for (const RootEntry& known : kRoots) {
        if (known.handle == root)
            return known.name;
    }
    return nullptr;
}

// Left to the members' own destructors, a deep tree would recurse once for each level and could
// exhaust the stack. Here the waiting maps sit in a vector instead.
RegistryKey::~RegistryKey()
{
    // Each level's keys give up their own sub-keys before they go, so no destructor ever runs on
    // a key that still has any.
    if (subKeys.empty())
        return;
    std::vector<std::map<std::wstring, RegistryKey, NoCaseLess>> pending;
    pending.push_back(std::move(subKeys));
    // A moved-from map is only promised to be valid, not empty, so it is emptied explicitly.
    subKeys.clear();
    while (!pending.empty()) {
        // The map is taken out of `pending` first, because the pushes in the loop below may move
        // the vector's elements.
        std::map<std::wstring, RegistryKey, NoCaseLess> level = std::move(pending.back());
        pending.pop_back();
        for (auto& [name, key] : level) {
            if (!key.subKeys.empty()) {
                pending.push_back(std::move(key.subKeys));
                key.subKeys.clear();
            }
        }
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

// `value` is assigned only once the whole line has proved good, but `name` may already have
// changed when this returns false.
bool ParseValueLine(const std::string& line, std::wstring& name, RegistryValue& value)
{
    if (line.empty())
        return false;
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
        // Anything after the closing quote makes the line unreadable.
        if (!Unquote(rest, at, text) || at != rest.size())
            return false;
        value = StringValue(text);
        return true;
    }
    if (rest.rfind("dword:", 0) == 0) {
        std::string digits = rest.substr(6);
        // Eight hex digits are exactly 32 bits, so the sum below cannot overflow. For 1f it goes
        // 1, then 1 * 16 + 15 = 31.
        if (digits.empty() || digits.size() > 8)
            return false;
        DWORD number = 0;
        for (char c : digits) {
            int digit = HexDigitValue(static_cast<unsigned char>(c));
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
        // The type starts at index 4, so these bounds allow one to eight decimal digits, and the
        // largest, 99999999, still fits a DWORD.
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
        // Each pass takes two digits and, if more follows, one comma. With 0a,ff the index goes 0,
        // 3, 5 and the bytes are 10 and 255. An empty list is a value of no bytes.
        for (size_t i = 0; i < list.size();) {
            if (i + 1 >= list.size())
                return false;
            int high = HexDigitValue(static_cast<unsigned char>(list[i]));
            int low = HexDigitValue(static_cast<unsigned char>(list[i + 1]));
            if (high < 0 || low < 0)
                return false;
            bytes.push_back(static_cast<BYTE>(high * 16 + low));
            i += 2;
            if (i < list.size()) {
                if (list[i] != ',')
                    return false;
                ++i;
                // A comma at the very end promises a byte that never comes.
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

// The short forms are used only where reading them back gives the same bytes. Whatever does not
// fit them, such as a string without its terminator or a DWORD that is not four bytes long, is
// written as hex with its type number.
std::string FormatValueLine(const std::wstring& name, const RegistryValue& value)
{
    std::string out = name.empty() ? std::string("@") : Quote(name);
    out += "=";
    bool text = value.type == REG_SZ && value.data.size() % sizeof(wchar_t) == 0 && !value.data.empty();
    std::wstring chars;
    if (text) {
        chars.resize(value.data.size() / sizeof(wchar_t));
        std::memcpy(chars.data(), value.data.data(), value.data.size());
        // The terminator is left out of the quoted text, since StringValue puts it back on
        // reading. If the last character is something else, `chars` is not used and the hex form
        // takes the untouched data.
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
    return out;
}

// The terminator counts as part of the data, so a text of two characters takes three wchar_t.
RegistryValue StringValue(const std::wstring& text)
{
    RegistryValue value;
    value.type = REG_SZ;
    value.data.resize((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(value.data.data(), text.c_str(), value.data.size());
    return value;
}

// The root's name must match exactly, case included, unlike the sub-keys below it.
// [HKEY_USERS\A\B] gives that root and the path A, B; a bare root gives an empty path.
bool ParseKeyLine(const std::string& line, HKEY& root, std::vector<std::wstring>& path)
{
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return false;
    std::vector<std::wstring> parts = SplitKeyPath(WideFromNarrow(line.substr(1, line.size() - 2)));
    if (parts.empty())
        return false;
    for (const RootEntry& known : kRoots) {
        if (parts[0] == WideFromNarrow(known.name)) {
            root = known.handle;
            path.assign(parts.begin() + 1, parts.end());
            return true;
        }
    }
    return false;
}

std::string FormatKeyLine(HKEY root, const std::vector<std::wstring>& path)
{
    const char* name = RootName(root);
    std::string out = "[";
    out += name ? name : "";
    for (const std::wstring& part : path)
        out += "\\" + NarrowFromWide(part);
    return out + "]";
}

// Returns how many lines could not be read, or kRegistryTooDeep as soon as a heading nests too
// far, with `tree` then holding what came before it. `firstUnread` counts lines from 1 and stays 0
// when no line was unreadable.
int ParseRegistryText(const std::string& text, RegistryTree& tree, size_t* firstUnread)
{
    int bad = 0;
    size_t lineNumber = 0;
    if (firstUnread)
        *firstUnread = 0;
    auto unread = [&] {
        if (bad++ == 0 && firstUnread)
            *firstUnread = lineNumber;
    };
    RegistryKey* current = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        ++lineNumber;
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
            // Cleared before the heading is parsed, so values under an unreadable heading count as
            // unread instead of landing in the key above.
            current = nullptr;
            HKEY root = nullptr;
            std::vector<std::wstring> path;
            if (!ParseKeyLine(line, root, path)) {
                unread();
                continue;
            }
            // Checked before any key is made. The root is not counted, and a path of exactly the
            // limit is accepted.
            if (path.size() > kDeepestRegistryKey)
                return kRegistryTooDeep;
            current = tree.Root(root);
            // Missing keys are created on the way down, so a heading with no values still leaves
            // its key in the tree.
            for (const std::wstring& part : path)
                current = &current->subKeys[part];
            continue;
        }
        std::wstring name;
        RegistryValue value;
        if (!current || !ParseValueLine(line, name, value)) {
            unread();
            continue;
        }
        // When a name is repeated under a key, the last line wins.
        current->values[name] = std::move(value);
    }
    return bad;
}

// Walks depth first with its own stack of levels, so the nesting of the keys does not deepen the
// call stack.
std::string FormatRegistryText(const RegistryTree& tree)
{
    std::string out = "; The device's registry. Keys in [brackets]; values as \"name\"=type:data.\n";
    using KeyMap = std::map<std::wstring, RegistryKey, NoCaseLess>;
    struct Level {
        const RegistryKey* key;
        KeyMap::const_iterator next;
        size_t pathLength; // of the key's own path in `path`
    };
    for (const RootEntry& root : kRoots) {
        std::string path = root.name;
        std::vector<Level> levels;
        auto enter = [&](const RegistryKey& key, bool isRoot) {
            // A key that only holds sub-keys gets no heading, because their headings create it
            // again on reading. An empty key without sub-keys would be lost without one, so it is
            // written, except for a root, which the tree has anyway.
            if (!key.values.empty() || (!isRoot && key.subKeys.empty())) {
                out += "[" + path + "]\n";
                for (const auto& [name, value] : key.values)
                    out += FormatValueLine(name, value) + "\n";
            }
            levels.push_back({&key, key.subKeys.begin(), path.size()});
        };
        enter(tree.*root.member, true);
        while (!levels.empty()) {
            Level& top = levels.back();
            if (top.next == top.key->subKeys.end()) {
                levels.pop_back();
                continue;
            }
            // The iterator moves on before `enter` runs, since its push may move the levels and
            // leave `top` dangling. `name` and `sub` refer into the map itself and stay valid.
            const auto& [name, sub] = *top.next++;
            // Cuts off whatever an earlier sibling's branch left behind. After HKEY_USERS\A\B,
            // going back to the root shortens the path to 10 characters before \C is added.
            path.resize(top.pathLength);
            path += "\\" + NarrowFromWide(name);
            enter(sub, false);
        }
    }
    return out;
}

} // namespace platform
