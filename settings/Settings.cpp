/*
 * Gives a new record a full set of values, so it can be used even when no settings file is read.
 * The constructor runs SetDefaults; a later Load overwrites fields from the file, and one that
 * fails changes none of them. GetSettings hands out the shared pointer.
 */
#include "settings/Settings.h"

CSettings* g_pSettings = nullptr;

CSettings* GetSettings() { return g_pSettings; }

CSettings::CSettings() { SetDefaults(); }

CSettings::~CSettings() = default;

void CSettings::SetDefaults()
{
    // Starts empty, so a failed folder lookup leaves MyDocuments and both last-used paths empty.
    wchar_t path[MAX_PATH] = L"";
    SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE);
    MyDocuments = path;
    LastSavePath = MyDocuments;
    LastOpenPath = MyDocuments;
    LastSaveFile.Empty();
    LastOpenFile.Empty();

    wchar_t module[MAX_PATH] = L"";
    GetModuleFileName(nullptr, module, MAX_PATH);
    AppFolder = module;
    // Keep the backslash: work paths are formed by appending a plain file name.
    int slash = AppFolder.ReverseFind(L'\\');
    // Without a backslash the text stays whole.
    if (slash >= 0)
        AppFolder = AppFolder.Left(slash + 1);
    ConfigPath = AppFolder + L"Scrivelark.xml";
    DataFolder = AppFolder;

    StartOpt = 0;
    Thin = 1;
    Medium = 2;
    Thick = 4;
    Eraser = 10;
    // COLORREF keeps red in the low byte, so 0xFFFF00 is cyan and not yellow.
    Color1 = 0x0000FF; // red
    Color2 = 0x00FF00; // green
    Color3 = 0xFF0000; // blue
    Color4 = 0xFFFF00; // cyan
    Color5 = 0xFF00FF; // magenta
    Color6 = 0x00FFFF; // yellow
    Color7 = 0x000000; // black
    Color8 = 0xFFFFFF; // white
    ColorCANVAS = 0x00FFFF;
    CanvasCustom0 = 0x00FFFF;
    CanvasCustom1 = 0xDDA0DD;
    CanvasCustom2 = 0x663300;
    CanvasCustom3 = 0xB9DAFF;
    XPoint = 480;
    YPoint = 640;
    PenStyleIndex = 1;
    PenColorIndex = 0;
    JpegSubSample = 1;
    CameraXRes = 640;
    CameraYRes = 480;
    CameraRotation = -90;

    ProxyIP = L"127.0.0.1";
    ProxyPort = L"80";
    FacebookEmail.Empty();
    FacebookTransportAccount.Empty();
    MFACEBOOK_MRU.clear();
    SkinDefault = L"Renaissance";
    BulbTimerDelay = 7;
    XButtonClose = 0;
    EmailImgExt = L"jpg";
}
