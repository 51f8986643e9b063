// Cursors: the system's arrow and wait cursors, the current cursor and its display count. The
// backend shows the current cursor's shape (the real window's pointer); the device itself draws
// none but the wait cursor.
#include <map>
#include <string>

#include "platform/menu/icon_object.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

struct CursorState {
    std::map<WORD, HCURSOR> system;
    HCURSOR current = nullptr;
    bool currentChosen = false;
    int displayCount = 0;
};

CursorState& Cursors()
{
    static CursorState state;
    return state;
}

HCURSOR MakeCursor(CursorShape shape)
{
    auto cursor = std::make_shared<CursorObject>();
    cursor->shape = shape;
    return reinterpret_cast<HCURSOR>(AddHandle(HandleKind::Cursor, std::move(cursor)));
}

std::shared_ptr<CursorObject> FindCursor(HCURSOR cursor)
{
    return FindHandleOf<CursorObject>(HandleValue(cursor), HandleKind::Cursor);
}

// The system cursor with that id; each keeps one handle for the whole run.
HCURSOR SystemCursor(WORD id)
{
    auto& state = Cursors();
    if (auto found = state.system.find(id); found != state.system.end())
        return found->second;
    CursorShape shape;
    switch (id) {
    case 32514: // IDC_WAIT
    case 32650: // IDC_APPSTARTING
        shape = CursorShape::Wait;
        break;
    case 32512: // IDC_ARROW
    case 32513: // IDC_IBEAM
    case 32515: // IDC_CROSS
    case 32516: // IDC_UPARROW
    case 32646: // IDC_SIZEALL
    case 32648: // IDC_NO
    case 32651: // IDC_HELP
        shape = CursorShape::Arrow;
        break;
    default:
        return nullptr;
    }
    HCURSOR cursor = MakeCursor(shape);
    state.system[id] = cursor;
    return cursor;
}

void ShowCurrentShape()
{
    HostBackend* backend = Wm().backend;
    if (!backend)
        return;
    auto cursor = FindCursor(Cursors().current);
    bool shown = Cursors().displayCount >= 0 && cursor;
    backend->ShowCursorShape(shown ? cursor->shape : CursorShape::Arrow);
}

} // namespace
} // namespace platform

using namespace platform;

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    // The module's cursors are shared, as its icons are; they show as the arrow.
    auto system = [](WORD id) { return HandleValue(SystemCursor(id)); };
    return reinterpret_cast<HCURSOR>(LoadSharedGroupPicture(instance, name, false, system));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    auto& state = Cursors();
    if (cursor && !FindCursor(cursor))
        return nullptr;
    HCURSOR previous = GetCursor();
    state.current = cursor;
    state.currentChosen = true;
    ShowCurrentShape();
    return previous;
}

HCURSOR GetCursor()
{
    auto& state = Cursors();
    // Until a program sets one, the arrow is current.
    if (!state.currentChosen)
        return SystemCursor(32512);
    return FindCursor(state.current) ? state.current : nullptr;
}

int ShowCursor(BOOL show)
{
    auto& state = Cursors();
    state.displayCount += show ? 1 : -1;
    ShowCurrentShape();
    return state.displayCount;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    // The system's cursors are shared and stay; other cursors are not made here.
    (void)cursor;
    return FALSE;
}
