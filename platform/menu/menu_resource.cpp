// Loaders of the module's menu, icon and cursor resources.
//
// A group resource (RT_GROUP_ICON, RT_GROUP_CURSOR) is a directory: three WORDs (0, the kind: 1
// icons, 2 cursors, the count) and one 14-byte entry per picture, whose last WORD is the id of the
// picture's own RT_ICON or RT_CURSOR resource. An icon's entry starts with its width and height
// as bytes (0 meaning 256), a cursor's with its width and twice its height as WORDs; both have
// the bits per pixel at offset 6. The loaders take the picture nearest the system's icon size,
// the deepest among equals.
#include <cstdlib>
#include <map>
#include <utility>

#include "platform/menu/icon_object.h"
#include "platform/resources/resource_text.h"
#include "platform/text/character_locale.h"
#include "platform/win32_menu.h"

namespace platform {
namespace {

struct ResourceBytes {
    const BYTE* data = nullptr;
    std::size_t size = 0;
};

ResourceBytes FindBytes(HINSTANCE instance, LPCWSTR name, LPCWSTR type)
{
    HRSRC found = FindResourceW(instance, name, type);
    if (!found)
        return {};
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    if (!data)
        return {};
    return {data, SizeofResource(instance, found)};
}

constexpr std::size_t kGroupEntrySize = 14;

// The id of the group's picture nearest `side` pixels wide; 0 when the group is malformed (a group
// whose entries do not all fit is refused whole, rather than picked from in part).
WORD PickFromGroup(const ResourceBytes& group, bool icon, int side)
{
    if (!group.data)
        return 0;
    ResourceReader in(group.data, group.size);
    WORD reserved = 0;
    WORD kind = 0;
    WORD count = 0;
    if (!in.ReadWord(reserved) || !in.ReadWord(kind) || !in.ReadWord(count) || reserved != 0 || kind != (icon ? 1 : 2) ||
        in.Left() / kGroupEntrySize < count)
        return 0;
    WORD best = 0;
    int bestDistance = 0;
    int bestDepth = 0;
    for (WORD i = 0; i < count; ++i) {
        WORD size = 0; // an icon's width and height as bytes, a cursor's width as a word
        WORD depth = 0;
        WORD id = 0;
        if (!in.ReadWord(size) || !in.Skip(4) || !in.ReadWord(depth) || !in.Skip(4) || !in.ReadWord(id))
            return 0;
        int width = icon ? ((size & 0xFF) ? (size & 0xFF) : 256) : size;
        int distance = std::abs(width - side);
        if (!best || distance < bestDistance || (distance == bestDistance && depth > bestDepth)) {
            best = id;
            bestDistance = distance;
            bestDepth = depth;
        }
    }
    return best;
}

} // namespace

std::wstring ResourceKey(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return UpperCaseText(name);
}

bool LoadGroupPicture(HINSTANCE instance, LPCWSTR name, bool icon, IconImage* out)
{
    ResourceBytes group = FindBytes(instance, name, icon ? RT_GROUP_ICON : RT_GROUP_CURSOR);
    WORD id = PickFromGroup(group, icon, GetSystemMetrics(SM_CXICON));
    if (!id)
        return false;
    ResourceBytes picture = FindBytes(instance, MAKEINTRESOURCEW(id), icon ? RT_ICON : RT_CURSOR);
    return picture.data && ReadIconBits(picture.data, picture.size, icon, out);
}

std::uintptr_t LoadSharedGroupPicture(HINSTANCE instance, LPCWSTR name, bool icon,
                                      std::uintptr_t (*systemPicture)(WORD id))
{
    if (!name)
        return 0;
    if (!instance && IS_INTRESOURCE(name)) {
        if (std::uintptr_t system = systemPicture(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name))))
            return system;
    }
    HandleKind kind = icon ? HandleKind::Icon : HandleKind::Cursor;
    static std::map<std::pair<HandleKind, std::wstring>, std::uintptr_t> loaded;
    auto key = std::make_pair(kind, ResourceKey(name));
    if (auto found = loaded.find(key); found != loaded.end() && FindHandle(found->second, kind))
        return found->second;
    IconImage image;
    if (!LoadGroupPicture(instance, name, icon, &image))
        return 0;
    std::shared_ptr<HandleObject> object;
    if (icon) {
        auto iconObject = std::make_shared<IconObject>();
        iconObject->image = std::move(image);
        iconObject->shared = true;
        object = std::move(iconObject);
    } else {
        auto cursorObject = std::make_shared<CursorObject>();
        cursorObject->image = std::move(image);
        object = std::move(cursorObject);
    }
    std::uintptr_t handle = AddHandle(kind, std::move(object));
    loaded[key] = handle;
    return handle;
}

} // namespace platform

using namespace platform;

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    ResourceBytes menu = FindBytes(instance, name, RT_MENU);
    return menu.data ? LoadMenuIndirectBytes(menu.data, menu.size) : nullptr;
}
