// SHCameraCapture: the shell's camera dialog, which takes a still picture and names the file it
// wrote.
//
// The device's camera takes its still from a source set in the registry, under
// HKEY_LOCAL_MACHINE\Hardware\Camera:
//   "Command"  a capture command: a program and its arguments split by the platform's
//              command-line rules and started without a shell. In each argument {file} becomes
//              the host path of the JPEG file to write, {width} and {height} the resolution asked
//              for. It must end with status 0 and leave a non-empty file behind.
//   "Picture"  a picture file (device path) that the camera hands out as its shot.
// "Command" wins when both are set.
#pragma once

#include "platform/win32_types.h"

enum CAMERACAPTURE_STILLQUALITY {
    CAMERACAPTURE_STILLQUALITY_DEFAULT = 0,
    CAMERACAPTURE_STILLQUALITY_LOW = 1,
    CAMERACAPTURE_STILLQUALITY_NORMAL = 2,
    CAMERACAPTURE_STILLQUALITY_HIGH = 3,
};

enum CAMERACAPTURE_VIDEOTYPES {
    CAMERACAPTURE_VIDEOTYPE_ALL = 0xFFFF,
    CAMERACAPTURE_VIDEOTYPE_STANDARD = 1,
    CAMERACAPTURE_VIDEOTYPE_MESSAGING = 2,
};

enum CAMERACAPTURE_MODE {
    CAMERACAPTURE_MODE_STILL = 0,
    CAMERACAPTURE_MODE_VIDEOONLY = 1,
    CAMERACAPTURE_MODE_VIDEOWITHAUDIO = 2,
};

struct SHCAMERACAPTURE {
    DWORD cbSize;
    HWND hwndOwner;
    wchar_t szFile[MAX_PATH];   // out: the device path of the picture taken
    LPCWSTR pszInitialDir;      // null: "\My Documents"
    LPCWSTR pszDefaultFileName; // null: the next free numbered name, "IMG_0001.jpg" and on
    LPCWSTR pszTitle;
    CAMERACAPTURE_STILLQUALITY StillQuality;
    CAMERACAPTURE_VIDEOTYPES VideoTypes;
    DWORD nResolutionWidth; // 0 (with the height 0): 640 x 480
    DWORD nResolutionHeight;
    DWORD nVideoTimeLimit;
    CAMERACAPTURE_MODE Mode;
};
using PSHCAMERACAPTURE = SHCAMERACAPTURE*;

// The device's size of the block; sizeof(SHCAMERACAPTURE) is taken too.
constexpr DWORD kShCameraCaptureDeviceSize = 564;

// The camera's "disabled" answer, given when no source is set.
#define SHCAMERA_E_DISABLED ((HRESULT)0x800710D5L)

// S_OK with szFile naming the picture taken. E_INVALIDARG for a block of the wrong size or a video
// mode; SHCAMERA_E_DISABLED when no source is set; E_FAIL when the command cannot start, fails,
// runs longer than 30 seconds or writes nothing, or the picture file cannot be read;
// E_OUTOFMEMORY when the picture cannot be stored. szFile is empty after a failure, and no file
// of a failed shot is left behind.
HRESULT SHCameraCapture(PSHCAMERACAPTURE info);
