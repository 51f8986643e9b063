// Reading version blocks, and the module's block behind the version calls. The
// module's block is its compiled VERSIONINFO resource, whose UTF-16 texts are rewritten here in
// wchar_t units.
#include <bit>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "platform/device.h"
#include "platform/program_module.h"
#include "platform/resources/resource_module.h"
#include "platform/text/character_locale.h"
#include "platform/version/version_layout.h"
#include "platform/win32_file.h"
#include "platform/win32_version.h"

namespace platform {
namespace {

// The block keeps its keys and texts as the program's wchar_t, which callers of VerQueryValue read
// in place, and its lengths as the words they are; the resource reader reads both as the
// little-endian values they are on every host this layer runs on.
static_assert(std::endian::native == std::endian::little);

struct Node {
    size_t start;
    size_t end;
    WORD valueLength;
    WORD type;
    std::wstring key;
    size_t value; // offset of the value
    size_t valueBytes;
    size_t children; // offset of the first child
};

// The three words that start a node at `at`: its whole length, its value's length and its type.
// False when the node, by its length, does not lie within [at, limit).
bool ReadNodeHeader(const BYTE* block, size_t at, size_t limit, WORD& length, WORD& valueLength, WORD& type)
{
    if (at > limit)
        return false;
    ResourceReader in(block + at, limit - at);
    return in.ReadWord(length) && in.ReadWord(valueLength) && in.ReadWord(type) && length >= kHeader &&
        length <= limit - at;
}

// Reads the node at `offset`, which must lie within [offset, limit). False when it does not fit.
bool ReadNode(const BYTE* block, size_t offset, size_t limit, Node& node)
{
    WORD length, valueLength, type;
    if (!ReadNodeHeader(block, offset, limit, length, valueLength, type))
        return false;
    node.start = offset;
    node.end = offset + length;
    node.valueLength = valueLength;
    node.type = type;
    node.key.clear();
    ResourceReader key(block + offset, length);
    key.Skip(kHeader);
    key.AlignToDword();
    for (;;) {
        DWORD c;
        if (!key.ReadDword(c))
            return false;
        if (c == 0)
            break;
        node.key += static_cast<wchar_t>(c);
    }
    size_t at = offset + key.Offset();
    node.value = Align4(at);
    node.valueBytes = type == kText ? size_t(valueLength) * sizeof(wchar_t) : valueLength;
    if (node.value + node.valueBytes > node.end) {
        // A node without a value may end right after its key, before the padding.
        if (node.valueBytes != 0)
            return false;
        node.value = node.end;
    }
    node.children = Align4(node.value + node.valueBytes);
    return true;
}

// Nodes nest no deeper than this in any block a resource compiler writes.
constexpr int kDeepestNode = 8;

// Rewrites the compiled node at `at` (UTF-16 keys and texts, inside [at, limit)) in this layout.
bool ConvertCompiledNode(const BYTE* compiled, size_t at, size_t limit, std::vector<BYTE>& out, int depth)
{
    WORD length, valueLength, type;
    if (depth > kDeepestNode || !ReadNodeHeader(compiled, at, limit, length, valueLength, type) ||
        (type != kBinary && type != kText))
        return false;
    size_t end = at + length;
    ResourceReader node(compiled + at, length);
    std::wstring key;
    node.Skip(kHeader);
    if (!node.ReadText(key))
        return false;
    node.AlignToDword();
    size_t valueBytes = type == kText ? size_t(valueLength) * 2 : valueLength;
    const BYTE* value = nullptr;
    if (!node.ReadBytes(valueBytes, value)) {
        if (valueBytes != 0)
            return false;
    }
    std::wstring text;
    if (type == kText && valueLength > 0) {
        ResourceReader units(value, valueBytes);
        // A text may fill its value without a terminator; it ends with the value then.
        if (!units.ReadText(text))
            text = WideFromUtf16(value, valueBytes / 2);
    }
    size_t children = Align4(at + node.Offset());
    bool converted = true;
    auto appendChildren = [&](std::vector<BYTE>& block) {
        for (size_t child = children; converted && child + kHeader <= end;) {
            WORD childLength = 0;
            ResourceReader(compiled + child, end - child).ReadWord(childLength);
            converted = ConvertCompiledNode(compiled, child, end, block, depth + 1);
            child = Align4(child + childLength);
        }
    };
    size_t start = Align4(out.size());
    if (type == kText && valueLength > 0)
        AppendNode(out, key, type, text.c_str(), (text.size() + 1) * sizeof(wchar_t),
                   static_cast<WORD>(text.size() + 1), appendChildren);
    else
        AppendNode(out, key, type, value, value ? valueBytes : 0, valueLength, appendChildren);
    // Wide texts take twice the room; a node that no longer fits its 16-bit length is refused.
    return converted && out.size() - start <= 0xFFFF;
}

// The module's VERSIONINFO resource in this layout, or nothing when there is none or it is damaged.
std::optional<std::vector<BYTE>> CompiledModuleBlock()
{
    ResourceData found;
    std::shared_ptr<ResourceModuleBlock> resources;
    if (!FindModuleResource(RT_VERSION, MAKEINTRESOURCE(1), found, resources))
        return std::nullopt;
    std::vector<BYTE> block;
    if (!ConvertCompiledNode(found.data, 0, found.size, block, 0))
        return std::nullopt;
    return block;
}

std::optional<std::vector<BYTE>> CurrentModuleBlock()
{
    {
        ModuleVersion& module = TheModuleVersion();
        std::lock_guard guard(module.lock);
        if (module.replaced)
            return module.block;
    }
    return CompiledModuleBlock();
}

bool IsModuleFile(LPCWSTR file)
{
    if (!file)
        return false;
    std::wstring name = file;
    for (wchar_t& c : name) {
        if (c == L'/')
            c = L'\\';
    }
    std::wstring module = InstalledProgramModule().fileName;
    return !module.empty() && LowerCaseText(name) == LowerCaseText(module);
}

} // namespace

ModuleVersion& TheModuleVersion()
{
    static ModuleVersion module;
    return module;
}

// Walks a query path through the block; exposed to the reader below.
bool QueryVersionBlock(const BYTE* block, const std::wstring& path, size_t& value, size_t& valueBytes,
                       WORD& valueLength, WORD& type)
{
    Node node;
    WORD rootLength = 0;
    ResourceReader(block, 2).ReadWord(rootLength);
    if (!ReadNode(block, 0, rootLength, node))
        return false;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos)
            end = path.size();
        std::wstring part = LowerCaseText(path.substr(start, end - start));
        start = end + 1;
        if (part.empty())
            continue;
        bool found = false;
        Node child;
        for (size_t at = node.children; at + kHeader <= node.end;) {
            if (!ReadNode(block, at, node.end, child))
                return false;
            if (LowerCaseText(child.key) == part) {
                found = true;
                break;
            }
            at = Align4(child.end);
        }
        if (!found)
            return false;
        node = child;
    }
    value = node.value;
    valueBytes = node.valueBytes;
    valueLength = node.valueLength;
    type = node.type;
    return true;
}

} // namespace platform

DWORD GetFileVersionInfoSizeW(LPCWSTR file, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    if (!platform::IsModuleFile(file)) {
        SetLastError(file && GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES ? ERROR_RESOURCE_TYPE_NOT_FOUND
                                                                                 : ERROR_FILE_NOT_FOUND);
        return 0;
    }
    auto block = platform::CurrentModuleBlock();
    if (!block || block->empty()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    return static_cast<DWORD>(block->size());
}

BOOL GetFileVersionInfoW(LPCWSTR file, DWORD, DWORD size, LPVOID data)
{
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!platform::IsModuleFile(file)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    auto block = platform::CurrentModuleBlock();
    if (!block || block->empty()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    if (size < block->size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block->data(), block->size());
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* buffer, PUINT length)
{
    if (!block || !subBlock || !buffer)
        return FALSE;
    const auto* bytes = static_cast<const BYTE*>(block);
    size_t value = 0, valueBytes = 0;
    WORD valueLength = 0, type = 0;
    if (!platform::QueryVersionBlock(bytes, subBlock, value, valueBytes, valueLength, type))
        return FALSE;
    if (valueBytes == 0 && std::wcscmp(subBlock, L"\\") != 0 && std::wcslen(subBlock) > 0) {
        // A node without a value (a table itself) has nothing to give.
        *buffer = nullptr;
        if (length)
            *length = 0;
        return FALSE;
    }
    *buffer = const_cast<BYTE*>(bytes + value);
    if (length)
        *length = valueLength;
    return TRUE;
}
