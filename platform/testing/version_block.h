// The program module's version block. Part of platform/testing/, the seams only tests use: no code of the
// layer or the program includes it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32_types.h"

namespace platform::testing {

struct VersionStringTable {
    std::wstring name; // language and code page in hexadecimal, "040904E4"
    std::vector<std::pair<std::wstring, std::wstring>> strings;
};

struct VersionInfo {
    WORD fileVersion[4] = {};
    WORD productVersion[4] = {};
    std::vector<VersionStringTable> tables;
    std::vector<std::pair<WORD, WORD>> translations; // language, code page
};

// The binary block for a description, laid out as a compiled VERSIONINFO resource reads.
std::vector<BYTE> BuildVersionBlock(const VersionInfo& info);

// Gives the module this block in place of its compiled VERSIONINFO resource (std::nullopt: no
// block at all); ResetModuleVersionBlock brings back the resource's.
void SetModuleVersionBlock(std::optional<std::vector<BYTE>> block);
void ResetModuleVersionBlock();

} // namespace platform::testing
