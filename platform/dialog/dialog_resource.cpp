// Dialogs whose templates are the program's resources: found, checked against their block's size
// and made as the indirect calls make them.
#include "platform/dialog/dialog_manager.h"
#include "platform/win32_resource.h"

// Finds a dialog template in a module's resources and makes a modeless or modal dialog from it.
// Both calls go through LoadDialogTemplate, then CreateDialogFromTemplate; the modal one goes on
// to RunModalDialog. Failure gives null for the modeless call and -1 for the modal one.
bool platform::LoadDialogTemplate(HINSTANCE instance, LPCWSTR name, DialogTemplate* out)
{
    HRSRC found = FindResourceW(instance, name, RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    // The && keeps SizeofResource from running unless the resource was found and locked; its size
    // is the bound for the parser's reads.
    return data && platform::ParseDialogTemplate(data, SizeofResource(instance, found), out, nullptr);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc, LPARAM initParam)
{
    platform::DialogTemplate t;
    if (!platform::LoadDialogTemplate(instance, templateName, &t))
        return nullptr;
    return platform::CreateDialogFromTemplate(t, instance, parent, dialogProc, initParam);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc, LPARAM initParam)
{
    platform::DialogTemplate t;
    if (!platform::LoadDialogTemplate(instance, templateName, &t))
        return -1;
    HWND dialog = platform::CreateDialogFromTemplate(t, instance, parent, dialogProc, initParam);
    return dialog ? platform::RunModalDialog(dialog, parent) : -1;
}
