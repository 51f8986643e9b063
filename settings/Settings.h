// CSettings: the one record of every persistent setting, its defaults and accessors, the settings
// file (Settings file: SettingsFile.cpp) and the recent-entry lists and work paths
// (SettingsLists.cpp). One record per run, made by the main frame and reached through GetSettings.
#pragma once

#include <vector>

#include "platform/mfc.h"

class TiXmlElement;

// Setters store what they are given without a range check and do not touch the disk; changes reach
// the file when Save runs.
class CSettings {
public:
    CSettings();
    ~CSettings();
    // Copying is off because changes made to a copy would be missed by a Save on the shared
    // record.
    CSettings(const CSettings&) = delete;
    CSettings& operator=(const CSettings&) = delete;

    // Order matters inside: MyDocuments is found before the last-used paths copy it, and AppFolder
    // is cut to its folder before ConfigPath and DataFolder are formed from it.
    void SetDefaults();

    // The XML file at ConfigPath. Load returns 0 when the file was read, -1 otherwise (after its
    // message box); Save returns 0 when the file holds the settings, -1 otherwise (after saying
    // why on standard error).
    int Load();
    // Not const: it trims FacebookEmail and, unless that is blank, moves it to the front of
    // MFACEBOOK_MRU before writing. When the file already holds the same bytes nothing is written
    // and the result is still 0.
    int Save();

    int GetStartOpt() const { return StartOpt; }
    void SetStartOpt(int value) { StartOpt = value; }
    int GetThin() const { return Thin; }
    void SetThin(int value) { Thin = value; }
    int GetMedium() const { return Medium; }
    void SetMedium(int value) { Medium = value; }
    int GetThick() const { return Thick; }
    void SetThick(int value) { Thick = value; }
    int GetEraser() const { return Eraser; }
    void SetEraser(int value) { Eraser = value; }

    COLORREF GetColor1() const { return Color1; }
    COLORREF GetColor2() const { return Color2; }
    COLORREF GetColor3() const { return Color3; }
    COLORREF GetColor4() const { return Color4; }
    COLORREF GetColor5() const { return Color5; }
    COLORREF GetColor6() const { return Color6; }
    COLORREF GetColor7() const { return Color7; }
    COLORREF GetColor8() const { return Color8; }
    void SetColor1(COLORREF value) { Color1 = value; }
    void SetColor2(COLORREF value) { Color2 = value; }
    void SetColor3(COLORREF value) { Color3 = value; }
    void SetColor4(COLORREF value) { Color4 = value; }
    void SetColor5(COLORREF value) { Color5 = value; }
    void SetColor6(COLORREF value) { Color6 = value; }
    void SetColor7(COLORREF value) { Color7 = value; }
    void SetColor8(COLORREF value) { Color8 = value; }
    COLORREF GetColorCANVAS() const { return ColorCANVAS; }
    void SetColorCANVAS(COLORREF value) { ColorCANVAS = value; }

    int GetXPoint() const { return XPoint; }
    void SetXPoint(int value) { XPoint = value; }
    int GetYPoint() const { return YPoint; }
    void SetYPoint(int value) { YPoint = value; }
    int GetPenStyleIndex() const { return PenStyleIndex; }
    void SetPenStyleIndex(int value) { PenStyleIndex = value; }
    int GetPenColorIndex() const { return PenColorIndex; }
    void SetPenColorIndex(int value) { PenColorIndex = value; }
    int GetJpegSubSample() const { return JpegSubSample; }
    void SetJpegSubSample(int value) { JpegSubSample = value; }
    int GetCameraXRes() const { return CameraXRes; }
    int GetCameraYRes() const { return CameraYRes; }
    // Both halves change in one call, so a width is not left paired with the height of another
    // resolution.
    void SetCameraRes(int width, int height)
    {
        CameraXRes = width;
        CameraYRes = height;
    }
    int GetCameraRotation() const { return CameraRotation; }
    void SetCameraRotation(int value) { CameraRotation = value; }
    int GetBulbTimerDelay() const { return BulbTimerDelay; }
    void SetBulbTimerDelay(int value) { BulbTimerDelay = value; }
    // The field stays an int because ReadIntAttribute fills it from the file; a nonzero number
    // there reads as true, while the setter stores just 0 or 1.
    bool GetXButtonClose() const { return XButtonClose != 0; }
    void SetXButtonClose(bool value) { XButtonClose = value ? 1 : 0; }

    CString GetSkinDefault() const { return SkinDefault; }
    void SetSkinDefault(LPCTSTR value) { SkinDefault = value; }
    CString GetEmailImgExt() const { return EmailImgExt; }
    void SetEmailImgExt(LPCTSTR value) { EmailImgExt = value; }
    CString GetProxyIP() const { return ProxyIP; }
    void SetProxyIP(LPCTSTR value) { ProxyIP = value; }
    CString GetProxyPort() const { return ProxyPort; }
    void SetProxyPort(LPCTSTR value) { ProxyPort = value; }
    CString GetFacebookEmail() const { return FacebookEmail; }
    void SetFacebookEmail(LPCTSTR value) { FacebookEmail = value; }
    CString GetFacebookTransportAccount() const { return FacebookTransportAccount; }
    void SetFacebookTransportAccount(LPCTSTR value) { FacebookTransportAccount = value; }
    CString GetEmailAccount() const { return EmailAccount; }
    void SetEmailAccount(LPCTSTR value) { EmailAccount = value; }
    CString GetLastSavePath() const { return LastSavePath; }
    void SetLastSavePath(LPCTSTR value) { LastSavePath = value; }
    CString GetLastSaveFile() const { return LastSaveFile; }
    void SetLastSaveFile(LPCTSTR value) { LastSaveFile = value; }
    CString GetLastOpenPath() const { return LastOpenPath; }
    void SetLastOpenPath(LPCTSTR value) { LastOpenPath = value; }
    CString GetLastOpenFile() const { return LastOpenFile; }
    void SetLastOpenFile(LPCTSTR value) { LastOpenFile = value; }

    // Recent lists, folders and work paths.
    void AddRecentFile(LPCTSTR path);
    // The front of MRUFile, where AddRecentFile puts the newest path; an empty string when the
    // list is empty.
    CString GetMostRecentFile() const;
    // Index 0 is the newest address. An index outside the list empties `out` and returns false, so
    // a caller can count up from 0 until it fails.
    bool GetFacebookMru(int index, CString& out) const;
    CString GetAppFolder() const { return AppFolder; }
    CString GetDataFolder() const { return DataFolder; }
    // Relies on DataFolder ending in a backslash: "C:\App\" gives "C:\App\tmpsave.jpg".
    CString GetTmpSavePath() const;
    CString GetSkinsFolder() const;
    // The index wraps modulo 4 instead of failing: 5 reads CanvasCustom1 and -1 reads
    // CanvasCustom3.
    COLORREF GetCanvasCustom(int index) const;
    void SetCanvasCustom(int index, COLORREF colour);

    // Steps of loading and saving: each reader stores the attribute's value, or `fallback` when
    // the attribute is absent, and returns whether it was present.
    bool ReadIntAttribute(const TiXmlElement* element, const char* name, int& field, int fallback);
    // Parses hexadecimal without needing a prefix. Text that is present but has no leading hex
    // digits gives 0, not the fallback.
    bool ReadColorAttribute(const TiXmlElement* element, const char* name, COLORREF& field, COLORREF fallback);
    bool ReadStringAttribute(const TiXmlElement* element, const char* name, CString& field, LPCTSTR fallback);
    // Writes six hex digits, blue first, which is the order ReadColorAttribute parses back:
    // 0xDDA0DD becomes "dda0dd". A null element writes nothing and returns false.
    bool WriteColorAttribute(TiXmlElement* element, const char* name, COLORREF colour);
    // Empties the list first, so a null root or a missing MRUFile element leaves no entries.
    // Reading stops at the first blank slot: with File.00 and File.02 but no File.01, one path is
    // loaded.
    void LoadRecentFiles(const TiXmlElement* root);
    // Needs a non-null root, which takes ownership of the new element. The Count attribute is
    // written but LoadRecentFiles does not use it.
    void SaveRecentFiles(TiXmlElement* root);

private:
    // Returns a reference so that GetCanvasCustom and SetCanvasCustom share one index mapping.
    COLORREF& CanvasCustomAt(int index);

    // The zeros on the number and colour fields last only until the constructor body runs
    // SetDefaults, so a changed default belongs there, and in Load for attributes missing from the
    // file.
    int StartOpt = 0;
    int Thin = 0;
    int Medium = 0;
    int Thick = 0;
    int Eraser = 0;
    CString ProxyIP;
    CString ProxyPort;
    CString SkinDefault;
    CString FacebookEmail;
    CString FacebookTransportAccount;
    CString EmailAccount;
    // Newest first, without exact duplicates when filled through PutAtFrontOfMru, and at most
    // kMaxFacebookMru long.
    std::vector<CString> MFACEBOOK_MRU;
    // Looked up by SetDefaults and not saved; Load falls back on it when the file lacks a
    // last-used path.
    CString MyDocuments;
    CString LastSavePath;
    CString LastSaveFile;
    CString LastOpenPath;
    CString LastOpenFile;
    // Formed from AppFolder and used by both Load and Save, so they work on the same file.
    CString ConfigPath;
    CString DataFolder;
    CString AppFolder;
    COLORREF Color1 = 0;
    COLORREF Color2 = 0;
    COLORREF Color3 = 0;
    COLORREF Color4 = 0;
    COLORREF Color5 = 0;
    COLORREF Color6 = 0;
    COLORREF Color7 = 0;
    COLORREF Color8 = 0;
    COLORREF ColorCANVAS = 0;
    COLORREF CanvasCustom0 = 0;
    COLORREF CanvasCustom1 = 0;
    COLORREF CanvasCustom2 = 0;
    COLORREF CanvasCustom3 = 0;
    int XPoint = 0;
    int YPoint = 0;
    // Newest first; the order is kept in the file through the numbered names File.00 to File.03.
    std::vector<CString> MRUFile;
    int PenStyleIndex = 0;
    int PenColorIndex = 0;
    int JpegSubSample = 0;
    int CameraXRes = 0;
    int CameraYRes = 0;
    // SetDefaults gives -90, but a System element without this attribute gives -2; BulbTimerDelay
    // likewise gets 7 or 4.
    int CameraRotation = 0;
    int BulbTimerDelay = 0;
    int XButtonClose = 0;
    CString EmailImgExt;
};

// The record of this run, set by the main frame before anything reads a setting.
extern CSettings* g_pSettings;
// Returns the pointer as it stands and creates nothing, so the result is null until g_pSettings is
// assigned.
CSettings* GetSettings();
