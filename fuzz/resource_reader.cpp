// Fuzz target: arbitrary blocks through the resource reader, and every resource of a block that
// reads through the loader of its type (icon and cursor groups with the pictures they pick). A block the reader accepts must keep every loader inside
// it; a block it refuses must leave the module as it was.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/menu/icon_object.h"
#include "platform/program_module.h"
#include "platform/resources/dialog_init.h"
#include "platform/resources/resource_block.h"
#include "platform/resources/toolbar_resource.h"
#include "platform/win32.h"

namespace {

// The argument form of an entry's name for the loaders.
std::wstring NameText(const platform::ResourceId& id)
{
    return id.isOrdinal ? L"#" + std::to_wstring(id.ordinal) : id.name;
}

void Touch(const void* data, size_t size)
{
    volatile BYTE sink = 0;
    for (size_t i = 0; i < size; ++i)
        sink = sink ^ static_cast<const BYTE*>(data)[i];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<platform::ResourceEntry> entries;
    std::string problem;
    bool reads = platform::ParseResourceBlock(data, size, entries, problem);
    if (platform::InstallResources(data, size) != reads)
        std::abort();
    if (!reads) {
        if (problem.empty())
            std::abort();
        return 0;
    }
    for (const platform::ResourceEntry& entry : entries) {
        if (entry.offset + entry.size > size)
            std::abort();
        // A text name that starts with '#' is read as a number by the calls, so only numbered types
        // and names that calls can give are looked up.
        if (!entry.type.isOrdinal || (!entry.name.isOrdinal && entry.name.name.rfind(L'#', 0) == 0))
            continue;
        std::wstring name = NameText(entry.name);
        HRSRC found = FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCE(entry.type.ordinal));
        if (found == nullptr)
            std::abort();
        Touch(LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found));
        switch (entry.type.ordinal) {
        case 1:
        case 3: {
            // An icon or cursor picture on its own, in a block of exactly its size.
            std::vector<BYTE> picture(data + entry.offset, data + entry.offset + entry.size);
            if (HICON icon = CreateIconFromResourceEx(picture.data(), entry.size, entry.type.ordinal == 3, 0x30000, 0,
                                                      0, 0))
                DestroyIcon(icon);
            break;
        }
        case 12:
        case 14: {
            // The group and the picture it picks, read afresh (LoadIconW and LoadCursorW keep what
            // they loaded once by name).
            platform::IconImage image;
            platform::LoadGroupPicture(nullptr, name.c_str(), entry.type.ordinal == 14, &image);
            break;
        }
        case 2:
            if (HBITMAP bitmap = LoadBitmapW(nullptr, name.c_str()))
                DeleteObject(bitmap);
            break;
        case 6:
            if (entry.name.isOrdinal && entry.name.ordinal > 0) {
                for (UINT i = 0; i < 16; ++i) {
                    wchar_t buffer[8];
                    LoadStringW(nullptr, (UINT(entry.name.ordinal) - 1) * 16 + i, buffer, 8);
                }
            }
            break;
        case 9:
            LoadAcceleratorsW(nullptr, name.c_str());
            break;
        case 16: {
            DWORD handle;
            DWORD length = GetFileVersionInfoSizeW(platform::InstalledProgramModule().fileName.c_str(), &handle);
            std::vector<BYTE> block(length);
            if (length && GetFileVersionInfoW(platform::InstalledProgramModule().fileName.c_str(), 0, length, block.data())) {
                void* value;
                UINT valueLength;
                VerQueryValueW(block.data(), L"\\StringFileInfo\\040904E4\\ProductVersion", &value, &valueLength);
            }
            break;
        }
        case 240: {
            std::vector<platform::DialogInitItem> items;
            platform::LoadDialogInit(nullptr, name.c_str(), items);
            break;
        }
        case 241: {
            platform::ToolbarResource toolbar;
            platform::LoadToolbarResource(nullptr, name.c_str(), toolbar);
            break;
        }
        default:
            break;
        }
    }
    platform::ResetResources();
    return 0;
}
