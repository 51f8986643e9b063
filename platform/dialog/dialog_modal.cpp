// Modal dialogs: the owner is disabled, the dialog runs in the layer's one message loop with the
// dialog's keyboard interface as its filter, and EndDialog ends it. A modal dialog may open inside
// a command handler of another dialog or window; each runs its own nested loop.
#include "platform/dialog/dialog_manager.h"
#include "platform/message_box.h"
#include "platform/window/modal_loop.h"

namespace platform {
namespace {

HWND TopLevelOwner(HWND window)
{
    while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

void EnableOwnerAgain(DialogState* state)
{
    if (state && state->ownerDisabled) {
        state->ownerDisabled = false;
        if (IsWindow(state->owner))
            EnableWindow(state->owner, TRUE);
    }
}

} // namespace

INT_PTR RunModalDialog(HWND dialog, HWND parent)
{
    DialogState* state = FindDialog(dialog);
    if (!state)
        return -1;
    HWND owner = TopLevelOwner(parent);
    state->modal = true;
    state->owner = owner;
    if (!state->ended) {
        if (owner && owner != dialog && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            state->ownerDisabled = true;
        }
        ShowWindow(dialog, SW_SHOW);
        SetActiveWindow(dialog);
        HWND focus = GetFocus();
        if (!focus || (focus != dialog && !IsChild(dialog, focus)))
            SendMessageW(dialog, WM_SETFOCUS, 0, 0);

        ModalLoopOptions options;
        options.done = [dialog] {
            DialogState* s = FindDialog(dialog);
            return !s || s->ended;
        };
        options.filter = [dialog](MSG* msg) { return IsDialogMessageW(dialog, msg) != FALSE; };
        options.window = dialog;
        ModalLoopEnd end = RunModalLoop(options);
        // A quit that ends the program's loops, or a close of a window below the dialog, ends it as
        // its Cancel button would.
        state = FindDialog(dialog);
        if ((end.quit || end.cancelled) && state && !state->ended) {
            state->ended = true;
            state->result = IDCANCEL;
        }
    }
    state = FindDialog(dialog);
    INT_PTR result = state ? state->result : IDCANCEL;
    EnableOwnerAgain(state);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (owner && IsWindow(owner) && IsWindowVisible(owner))
        SetActiveWindow(owner);
    return result;
}

} // namespace platform

using namespace platform;

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC dialogProc,
                                LPARAM initParam)
{
    DialogTemplate t;
    if (!ParseDialogTemplate(dialogTemplate, kUnsizedTemplateLimit, &t, nullptr))
        return -1;
    HWND dialog = CreateDialogFromTemplate(t, instance, parent, dialogProc, initParam);
    if (!dialog)
        return -1;
    return RunModalDialog(dialog, parent);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = FindDialog(dialog);
    if (!state)
        return FALSE;
    state->ended = true;
    state->result = result;
    // The owner takes activation back before the dialog disappears.
    EnableOwnerAgain(state);
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}
