// The layout of a version block (see platform/win32_version.h) and the module's block behind the
// version calls. Internal to the platform layer.
#pragma once

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32_types.h"

namespace platform {

constexpr WORD kBinary = 0;
constexpr WORD kText = 1;
constexpr size_t kHeader = 6;

inline size_t Align4(size_t offset) { return (offset + 3) & ~size_t(3); }

inline void PadTo4(std::vector<BYTE>& out) { out.resize(Align4(out.size()), 0); }

inline void PutWord(std::vector<BYTE>& out, size_t at, WORD value) { std::memcpy(out.data() + at, &value, 2); }

// Appends one node; `children` appends the nodes below it. Lengths are filled in at the end.
template <typename Children>
void AppendNode(std::vector<BYTE>& out, const std::wstring& key, WORD type, const void* value, size_t valueBytes,
                WORD valueLength, Children children)
{
    PadTo4(out);
    size_t start = out.size();
    out.resize(start + kHeader, 0);
    PutWord(out, start + 2, valueLength);
    PutWord(out, start + 4, type);
    PadTo4(out);
    const auto* keyBytes = reinterpret_cast<const BYTE*>(key.c_str());
    out.insert(out.end(), keyBytes, keyBytes + (key.size() + 1) * sizeof(wchar_t));
    PadTo4(out);
    const auto* valueData = static_cast<const BYTE*>(value);
    if (valueBytes)
        out.insert(out.end(), valueData, valueData + valueBytes);
    children(out);
    PutWord(out, start, static_cast<WORD>(out.size() - start));
}

inline void NoChildren(std::vector<BYTE>&) {}

// The block the version calls give for the program's module: its compiled VERSIONINFO resource
// until another block is put in its place (`replaced`; no value: the module has none).
struct ModuleVersion {
    std::mutex lock;
    bool replaced = false;
    std::optional<std::vector<BYTE>> block;
};
ModuleVersion& TheModuleVersion();

} // namespace platform
