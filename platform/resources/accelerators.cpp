// Accelerator tables: LoadAcceleratorsW reads an ACCELERATORS resource (entries of flags, key and
// command, 8 bytes each, the last flagged 0x80) and TranslateAcceleratorW turns a matching key
// message into WM_COMMAND.
#include <vector>

#include "platform/handles/handle_table.h"
#include "platform/resources/resource_module.h"
#include "platform/win32_file.h"

namespace platform {
namespace {

constexpr WORD kVirtualKey = 0x01;
constexpr WORD kShift = 0x04;
constexpr WORD kControl = 0x08;
constexpr WORD kAlt = 0x10;
constexpr WORD kLastEntry = 0x80;
constexpr size_t kEntrySize = 8;

// The key is a virtual key code or a character, depending on kVirtualKey in the flags.
struct Accelerator {
    WORD flags;
    WORD key;
    WORD command;
};

struct AcceleratorTable : HandleObject {
    std::vector<Accelerator> entries;
};

bool ReadAccelerators(const BYTE* data, size_t size, std::vector<Accelerator>& entries)
{
    ResourceReader reader(data, size);
    // A whole entry is known to be left before its four words are read, so the results of the
    // reads need no check. Bytes after the flagged entry are ignored.
    while (reader.Left() >= kEntrySize) {
        Accelerator entry;
        WORD padding;
        reader.ReadWord(entry.flags);
        reader.ReadWord(entry.key);
        reader.ReadWord(entry.command);
        reader.ReadWord(padding);
        // The flagged entry is a real one, so it is stored before its flag ends the loop.
        entries.push_back(entry);
        if (entry.flags & kLastEntry)
            return true;
    }
    // Without its last-entry flag the table is cut short.
    return false;
}

// The high bit is the pressed state; the low bit, the toggle of keys such as Caps Lock, must not
// count.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The modifiers must be exactly the entry's, no more: flags 0x09 ask for Control with Shift and
// Alt up, so Ctrl+Shift does not match.
bool ModifiersMatch(WORD flags, bool altDown)
{
    return ((flags & kShift) != 0) == KeyDown(VK_SHIFT) && ((flags & kControl) != 0) == KeyDown(VK_CONTROL) &&
        ((flags & kAlt) != 0) == altDown;
}

} // namespace
} // namespace platform

HACCEL LoadAcceleratorsW(HINSTANCE, LPCWSTR name)
{
    platform::ResourceData found;
    std::shared_ptr<platform::ResourceModuleBlock> block;
    if (!platform::FindModuleResource(RT_ACCELERATOR, name, found, block))
        return nullptr;
    // Held from the search to the insertion, so that two threads loading one table get the same
    // handle. A table that cannot be read or gets no handle is not recorded, and a later call
    // tries again.
    std::lock_guard guard(block->lock);
    auto known = block->acceleratorHandles.find(found.entry);
    if (known != block->acceleratorHandles.end())
        return reinterpret_cast<HACCEL>(known->second);
    auto table = std::make_shared<platform::AcceleratorTable>();
    if (!platform::ReadAccelerators(found.data, found.size, table->entries)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::uintptr_t handle = platform::AddHandle(platform::HandleKind::Accelerators, table);
    if (handle == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->acceleratorHandles[found.entry] = handle;
    return reinterpret_cast<HACCEL>(handle);
}

int TranslateAcceleratorW(HWND window, HACCEL table, MSG* message)
{
    if (window == nullptr || message == nullptr)
        return 0;
    auto accelerators = platform::FindHandleOf<platform::AcceleratorTable>(platform::HandleValue(table),
                                                                           platform::HandleKind::Accelerators);
    if (!accelerators) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    bool virtualKey;
    bool altDown;
    switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        virtualKey = true;
        // F10 sends WM_SYSKEYDOWN without Alt, so the key state decides here and not the message.
        altDown = platform::KeyDown(VK_MENU);
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        virtualKey = false;
        altDown = message->message == WM_SYSCHAR;
        break;
    default:
        return 0;
    }
    // The first match in table order wins. Key 0x41 with kVirtualKey answers the A key in
    // WM_KEYDOWN; without the flag it answers the character 'A' in WM_CHAR.
    for (const platform::Accelerator& entry : accelerators->entries) {
        if (((entry.flags & platform::kVirtualKey) != 0) != virtualKey || entry.key != message->wParam)
            continue;
        // A character entry names its character; only Alt is a modifier of its own for it.
        bool matches = virtualKey ? platform::ModifiersMatch(entry.flags, altDown)
                                  : ((entry.flags & platform::kAlt) != 0) == altDown;
        if (!matches)
            continue;
        // The 1 in the high word tells the window that the command came from an accelerator and
        // not a menu. The window has handled it when this call returns, and the result 1 tells the
        // message loop not to translate or dispatch the key as well.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry.command, 1), 0);
        return 1;
    }
    return 0;
}
