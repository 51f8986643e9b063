// Routes MessageBoxW to whichever presenter the host installed, recording every box.
#include "platform/message_box.h"

#include "platform/message_box/message_box_script.h"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : L"";
    // The platform captions a box without a caption "Error".
    request.caption = caption ? caption : L"Error";
    request.type = type;
    return platform::PresentMessageBox(request);
}
