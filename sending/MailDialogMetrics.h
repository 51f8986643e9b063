// The measures both mail dialogs lay themselves out with, in pixels: the screen's size, the dialog
// base units, and the button width and line height made from them (every division truncates).
#pragma once

#include "platform/win32.h"

struct MailDialogMetrics {
    int screenWidth;
    int screenHeight;
    int bx; // horizontal dialog base unit
    int by; // vertical dialog base unit
    int buttonWidth;
    int lineHeight;
};

inline MailDialogMetrics GetMailDialogMetrics()
{
    LONG units = ::GetDialogBaseUnits();
    int bx = LOWORD(units);
    int by = HIWORD(units);
    return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), bx, by, bx * 30 / 4, by * 12 / 8};
}
