/*
 * Builds a version resource as nested nodes and swaps the block that the module reports. Each
 * AppendNode call takes a callback that appends the children inside their parent, so the nesting
 * of the lambdas is the nesting of the block. The setter and the reset change the flag and the
 * block under one lock.
 */
#include "platform/testing/version_block.h"

#include "platform/version/version_layout.h"
#include "platform/win32_version.h"

namespace platform::testing {

std::vector<BYTE> BuildVersionBlock(const VersionInfo& info)
{
    VS_FIXEDFILEINFO fixed{};
    fixed.dwSignature = 0xFEEF04BD;
    fixed.dwStrucVersion = 0x00010000;
    fixed.dwFileVersionMS = (DWORD(info.fileVersion[0]) << 16) | info.fileVersion[1];
    fixed.dwFileVersionLS = (DWORD(info.fileVersion[2]) << 16) | info.fileVersion[3];
    fixed.dwProductVersionMS = (DWORD(info.productVersion[0]) << 16) | info.productVersion[1];
    fixed.dwProductVersionLS = (DWORD(info.productVersion[2]) << 16) | info.productVersion[3];
    fixed.dwFileFlagsMask = 0x3F;
    fixed.dwFileOS = 0x00050004; // the handheld's system, 32-bit
    fixed.dwFileType = 1;        // an application

    std::vector<BYTE> out;
    AppendNode(out, L"VS_VERSION_INFO", kBinary, &fixed, sizeof fixed, sizeof fixed, [&](std::vector<BYTE>& block) {
        if (!info.tables.empty()) {
            AppendNode(block, L"StringFileInfo", kText, nullptr, 0, 0, [&](std::vector<BYTE>& files) {
                for (const VersionStringTable& table : info.tables) {
                    AppendNode(files, table.name, kText, nullptr, 0, 0, [&](std::vector<BYTE>& strings) {
                        // A text value has two sizes: bytes for the copy and characters for the
                        // length field, both counting the terminator, so "1.0" is recorded as 4.
                        for (const auto& [name, text] : table.strings)
                            AppendNode(strings, name, kText, text.c_str(), (text.size() + 1) * sizeof(wchar_t),
                                       static_cast<WORD>(text.size() + 1), NoChildren);
                    });
                }
            });
        }
        if (!info.translations.empty()) {
            std::vector<DWORD> pairs;
            // The language takes the low word: 0x0409 with code page 0x04E4 makes 0x04E40409.
            for (const auto& [language, codePage] : info.translations)
                pairs.push_back(DWORD(language) | (DWORD(codePage) << 16));
            AppendNode(block, L"VarFileInfo", kText, nullptr, 0, 0, [&](std::vector<BYTE>& vars) {
                // A binary value records its length in bytes, unlike the strings above: two pairs
                // give 8.
                AppendNode(vars, L"Translation", kBinary, pairs.data(), pairs.size() * sizeof(DWORD),
                           static_cast<WORD>(pairs.size() * sizeof(DWORD)), NoChildren);
            });
        }
    });
    return out;
}

void SetModuleVersionBlock(std::optional<std::vector<BYTE>> block)
{
    ModuleVersion& module = TheModuleVersion();
    std::lock_guard guard(module.lock);
    // Set even for an empty optional, which is how "no block at all" differs from "not replaced".
    module.replaced = true;
    module.block = std::move(block);
}

void ResetModuleVersionBlock()
{
    ModuleVersion& module = TheModuleVersion();
    std::lock_guard guard(module.lock);
    module.replaced = false;
    module.block.reset();
}

} // namespace platform::testing
