// The shell's ShellExecuteEx: opens a document or a URL, or starts a program, named by device path.
//
// A URL ("scheme:...") and a document are opened with the desktop's opener; a device file the host
// may execute is started with the parameters as its arguments; the device's mail program
// ("xdg-email.exe", the program the registry's mailto command names) opens the desktop's mail
// composer. Parameters are split into arguments by the platform's command-line rules (spaces and
// tabs separate; double quotes group; backslashes escape only before a double quote) and handed to
// the program as an argument vector: no command interpreter ever reads them.
#pragma once

#include "platform/win32_types.h"

// hInstApp after a failure (after a success it is greater than 32).
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

#ifndef ERROR_NO_ASSOCIATION
#define ERROR_NO_ASSOCIATION 1155L
#endif

struct SHELLEXECUTEINFOW {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb; // null, "" or "open"
    LPCWSTR lpFile; // a device path, or a URL; one pair of surrounding double quotes is taken off
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory; // not used: programs start in the program's own folder
    int nShow;
    HINSTANCE hInstApp; // out
    LPVOID lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
using SHELLEXECUTEINFO = SHELLEXECUTEINFOW;
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFOW*;

// TRUE when the program was started or the document handed to the opener (which does not wait for
// either); FALSE with GetLastError and hInstApp telling why. cbSize is sizeof(SHELLEXECUTEINFOW);
// the device's size of 60 bytes is taken too.
BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW info);
#define ShellExecuteEx ShellExecuteExW
