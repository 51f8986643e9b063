/*
 * Finds the shell's button by window class; when there is none, nothing happens.
 */
#include "app/SipButton.h"

#include "platform/win32.h"

void ShowSipButton(int nCmdShow)
{
    if (HWND button = FindWindowW(L"MS_SIPBUTTON", nullptr))
        ShowWindow(button, nCmdShow);
}

SipButtonGuard::SipButtonGuard() { ShowSipButton(SW_SHOW); }

SipButtonGuard::~SipButtonGuard() { ShowSipButton(SW_HIDE); }
