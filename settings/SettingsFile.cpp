// The settings file: every field of the record as an attribute of one of four elements under the
// root, written and read with TinyXML through the device's file streams.
#include "settings/Settings.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lib/cwstrext.h"
#include "lib/utf8_convert.h"
#include "platform/device.h"
#include "platform/file_replacement.h"
#include "settings/SettingsCredits.h"
#include "settings/SettingsMru.h"
#include "settings/XmlNesting.h"
#include <tinyxml.h>

namespace {

// The device's C library has a 32-bit long: strtol and atoi stop at its limits instead of
// wrapping, which a 64-bit host would not do on its own.
long ClampToDeviceLong(long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return value;
}

int ParseInteger(const char* text) { return static_cast<int>(ClampToDeviceLong(std::strtol(text, nullptr, 10))); }

COLORREF ParseColour(const char* text)
{
    return static_cast<COLORREF>(ClampToDeviceLong(std::strtol(text, nullptr, 16)));
}

void SetTextAttribute(TiXmlElement* element, const char* name, const CString& text)
{
    WideToUtf8 utf8(text);
    element->SetAttribute(name, utf8.GetString());
}

// The document as the file holds it; false when it cannot be rendered.
bool RenderDocument(const TiXmlDocument& document, std::string* text)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (!memory)
        return false;
    bool rendered = document.SaveFile(memory);
    rendered = std::fclose(memory) == 0 && rendered;
    if (rendered)
        text->assign(buffer, size);
    std::free(buffer);
    return rendered;
}

// True when the file at `path` holds exactly `text`.
bool FileHolds(const CString& path, const std::string& text)
{
    FILE* file = _wfopen(path, L"rb");
    if (!file)
        return false;
    std::string held;
    char chunk[16384];
    std::size_t count;
    while (held.size() <= text.size() && (count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        held.append(chunk, count);
    bool same = std::ferror(file) == 0 && held == text;
    std::fclose(file);
    return same;
}

// The file is replaced whole (platform/file_replacement.h), so that a full card or a lost
// process in the middle of a save leaves the previous settings whole. A file that already holds
// the same settings is left as it is: most starts and ends change nothing, and the write with its
// flush to the card would cost them time for nothing. False with the last error set when the file
// does not hold the settings.
bool ReplaceFileWithDocument(const TiXmlDocument& document, const CString& path)
{
    std::string text;
    if (!RenderDocument(document, &text)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    if (FileHolds(path, text))
        return true;
    return platform::ReplaceFileContents(path, text.data(), text.size());
}

// TinyXML parses nested elements by recursion, so a file nested thousands deep would use up the
// stack before the file could be refused as malformed. The program's own file is two deep.
constexpr int kDeepestSettingsNesting = 200;

// The program's own file is a few kilobytes; one far larger would hold the start (and the memory
// the parser takes for it) for minutes before anything could be shown, so it is refused unread.
constexpr long kLargestSettingsFile = 1024 * 1024;

// Whether the file is no larger than a settings file can sensibly be; the position is back at
// its start afterwards.
bool SmallEnoughToParse(FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    long size = std::ftell(file);
    std::rewind(file);
    return size >= 0 && size <= kLargestSettingsFile;
}

// Reads the whole file and puts the position back at its start for the parser.
bool NestsShallowEnoughToParse(FILE* file)
{
    std::string text;
    char chunk[16384];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, count);
    bool readWhole = std::ferror(file) == 0;
    std::rewind(file);
    return readWhole && XmlNestsWithin(text.data(), text.size(), kDeepestSettingsNesting);
}

} // namespace

bool CSettings::ReadIntAttribute(const TiXmlElement* element, const char* name, int& field, int fallback)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    field = value ? ParseInteger(value) : fallback;
    return value != nullptr;
}

bool CSettings::ReadColorAttribute(const TiXmlElement* element, const char* name, COLORREF& field, COLORREF fallback)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    field = value ? ParseColour(value) : fallback;
    return value != nullptr;
}

bool CSettings::ReadStringAttribute(const TiXmlElement* element, const char* name, CString& field, LPCTSTR fallback)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    if (value) {
        Utf8ToWide wide(value, -1);
        field = wide.GetString();
    } else {
        // The fallback may be the field itself ("unchanged").
        field = CString(fallback);
    }
    return value != nullptr;
}

bool CSettings::WriteColorAttribute(TiXmlElement* element, const char* name, COLORREF colour)
{
    if (!element)
        return false;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02x%02x%02x", static_cast<unsigned>((colour >> 16) & 0xFF),
                  static_cast<unsigned>((colour >> 8) & 0xFF), static_cast<unsigned>(colour & 0xFF));
    element->SetAttribute(name, digits);
    return true;
}

void CSettings::LoadRecentFiles(const TiXmlElement* root)
{
    MRUFile.clear();
    const TiXmlElement* element = root ? root->FirstChildElement("MRUFile") : nullptr;
    if (!element)
        return;
    for (unsigned n = 0; n < kMaxRecentFiles; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "File.%02X", n);
        CString path;
        ReadStringAttribute(element, name, path, L"");
        if (WcsIsBlank(path))
            break;
        MRUFile.push_back(path);
    }
}

void CSettings::SaveRecentFiles(TiXmlElement* root)
{
    auto* element = new TiXmlElement("MRUFile");
    root->LinkEndChild(element);
    element->SetAttribute("Count", static_cast<int>(MRUFile.size()));
    for (size_t n = 0; n < MRUFile.size(); ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "File.%02X", static_cast<unsigned>(n));
        SetTextAttribute(element, name, MRUFile[n]);
    }
}

int CSettings::Load()
{
    WideToUtf8 fileName(ConfigPath);
    TiXmlDocument document(fileName.GetString());
    bool loaded = false;
    if (FILE* file = _wfopen(ConfigPath, L"rb")) {
        loaded = SmallEnoughToParse(file) && NestsShallowEnoughToParse(file) && document.LoadFile(file);
        std::fclose(file);
    }
    if (!loaded) {
        MessageBoxW(nullptr, L"No Config file. Using Default", AfxGetAppName(), MB_OK);
        return -1;
    }
    const TiXmlElement* root = document.FirstChildElement();
    if (!root) {
        MessageBoxW(nullptr, L"Error loading conf (2)", AfxGetAppName(), MB_OK);
        return -1;
    }

    // A missing attribute of a present element takes the loader's default, which differs from
    // the constructor's for CameraRotation, BulbTimerDelay, CanvasCustom2, the proxy texts and
    // PenStyleIndex; a missing element leaves its fields alone.
    if (const TiXmlElement* system = root->FirstChildElement("System")) {
        ReadIntAttribute(system, "StartOpt", StartOpt, 0);
        ReadIntAttribute(system, "JpegSubSample", JpegSubSample, 1);
        ReadIntAttribute(system, "CameraXRes", CameraXRes, 640);
        ReadIntAttribute(system, "CameraYRes", CameraYRes, 480);
        ReadIntAttribute(system, "CameraRotation", CameraRotation, -2);
        ReadStringAttribute(system, "SkinDefault", SkinDefault, L"Renaissance");
        ReadIntAttribute(system, "BulbTimerDelay", BulbTimerDelay, 4);
        ReadIntAttribute(system, "XButtonClose", XButtonClose, 0);
        ReadStringAttribute(system, "EmailImgExt", EmailImgExt, L"jpg");
    }

    if (const TiXmlElement* drawing = root->FirstChildElement("Drawing")) {
        ReadIntAttribute(drawing, "Thin", Thin, 1);
        ReadIntAttribute(drawing, "Medium", Medium, 2);
        ReadIntAttribute(drawing, "Thick", Thick, 4);
        ReadIntAttribute(drawing, "Eraser", Eraser, 10);
        ReadColorAttribute(drawing, "Color1", Color1, 0x0000FF);
        ReadColorAttribute(drawing, "Color2", Color2, 0x00FF00);
        ReadColorAttribute(drawing, "Color3", Color3, 0xFF0000);
        ReadColorAttribute(drawing, "Color4", Color4, 0xFFFF00);
        ReadColorAttribute(drawing, "Color5", Color5, 0xFF00FF);
        ReadColorAttribute(drawing, "Color6", Color6, 0x00FFFF);
        ReadColorAttribute(drawing, "Color7", Color7, 0x000000);
        ReadColorAttribute(drawing, "Color8", Color8, 0xFFFFFF);
        ReadColorAttribute(drawing, "ColorCANVAS", ColorCANVAS, 0x00FFFF);
        ReadColorAttribute(drawing, "CanvasCustom0", CanvasCustom0, 0x00FFFF);
        ReadColorAttribute(drawing, "CanvasCustom1", CanvasCustom1, 0xDDA0DD);
        ReadColorAttribute(drawing, "CanvasCustom2", CanvasCustom2, 0xE16941);
        ReadColorAttribute(drawing, "CanvasCustom3", CanvasCustom3, 0xB9DAFF);
        ReadIntAttribute(drawing, "XPoint", XPoint, 480);
        ReadIntAttribute(drawing, "YPoint", YPoint, 640);
        ReadStringAttribute(drawing, "ProxyIP", ProxyIP, L"");
        ReadStringAttribute(drawing, "ProxyPort", ProxyPort, L"");
        ReadStringAttribute(drawing, "FacebookEmail", FacebookEmail, L"");
        ReadStringAttribute(drawing, "FacebookTransportAccount", FacebookTransportAccount, L"");

        MFACEBOOK_MRU.clear();
        for (unsigned n = 0; n < kMaxFacebookMru; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "MFACEBOOK_MRU%u", n);
            CString address;
            ReadStringAttribute(drawing, name, address, L"");
            if (WcsIsBlank(address))
                break;
            MFACEBOOK_MRU.push_back(address);
        }

        ReadStringAttribute(drawing, "LastOpenPath", LastOpenPath, MyDocuments);
        ReadStringAttribute(drawing, "LastOpenFile", LastOpenFile, L"");
        ReadStringAttribute(drawing, "LastSavePath", LastSavePath, MyDocuments);
        ReadStringAttribute(drawing, "LastSaveFile", LastSaveFile, LastSaveFile);
    }

    LoadRecentFiles(root);

    if (const TiXmlElement* session = root->FirstChildElement("Session")) {
        ReadIntAttribute(session, "PenStyleIndex", PenStyleIndex, 0);
        ReadIntAttribute(session, "PenColorIndex", PenColorIndex, 0);
    }
    return 0;
}

int CSettings::Save()
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto* root = new TiXmlElement("Settings");
    document.LinkEndChild(root);

    auto* system = new TiXmlElement("System");
    root->LinkEndChild(system);
    system->SetAttribute("StartOpt", StartOpt);
    system->SetAttribute("JpegSubSample", JpegSubSample);
    system->SetAttribute("CameraXRes", CameraXRes);
    system->SetAttribute("CameraYRes", CameraYRes);
    system->SetAttribute("CameraRotation", CameraRotation);
    SetTextAttribute(system, "SkinDefault", SkinDefault);
    system->SetAttribute("BulbTimerDelay", BulbTimerDelay);
    system->SetAttribute("XButtonClose", XButtonClose);
    SetTextAttribute(system, "EmailImgExt", EmailImgExt);

    auto* drawing = new TiXmlElement("Drawing");
    root->LinkEndChild(drawing);
    drawing->SetAttribute("Thin", Thin);
    drawing->SetAttribute("Medium", Medium);
    drawing->SetAttribute("Thick", Thick);
    drawing->SetAttribute("Eraser", Eraser);
    WriteColorAttribute(drawing, "Color1", Color1);
    WriteColorAttribute(drawing, "Color2", Color2);
    WriteColorAttribute(drawing, "Color3", Color3);
    WriteColorAttribute(drawing, "Color4", Color4);
    WriteColorAttribute(drawing, "Color5", Color5);
    WriteColorAttribute(drawing, "Color6", Color6);
    WriteColorAttribute(drawing, "Color7", Color7);
    WriteColorAttribute(drawing, "Color8", Color8);
    WriteColorAttribute(drawing, "ColorCANVAS", ColorCANVAS);
    WriteColorAttribute(drawing, "CanvasCustom0", CanvasCustom0);
    WriteColorAttribute(drawing, "CanvasCustom1", CanvasCustom1);
    WriteColorAttribute(drawing, "CanvasCustom2", CanvasCustom2);
    WriteColorAttribute(drawing, "CanvasCustom3", CanvasCustom3);
    drawing->SetAttribute("XPoint", XPoint);
    drawing->SetAttribute("YPoint", YPoint);
    SetTextAttribute(drawing, "ProxyIP", ProxyIP);
    SetTextAttribute(drawing, "ProxyPort", ProxyPort);
    FacebookEmail.Trim();
    SetTextAttribute(drawing, "FacebookEmail", FacebookEmail);
    SetTextAttribute(drawing, "FacebookTransportAccount", FacebookTransportAccount);

    // The address in use becomes the most recent one every time the file is written.
    if (!WcsIsBlank(FacebookEmail))
        PutAtFrontOfMru(MFACEBOOK_MRU, FacebookEmail, kMaxFacebookMru);
    for (size_t n = 0; n < MFACEBOOK_MRU.size(); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "MFACEBOOK_MRU%u", static_cast<unsigned>(n));
        SetTextAttribute(drawing, name, MFACEBOOK_MRU[n]);
    }
    SetTextAttribute(drawing, "LastSavePath", LastSavePath);
    SetTextAttribute(drawing, "LastSaveFile", LastSaveFile);
    SetTextAttribute(drawing, "LastOpenPath", LastOpenPath);
    SetTextAttribute(drawing, "LastOpenFile", LastOpenFile);

    SaveRecentFiles(root);

    auto* session = new TiXmlElement("Session");
    root->LinkEndChild(session);
    session->SetAttribute("PenStyleIndex", PenStyleIndex);
    session->SetAttribute("PenColorIndex", PenColorIndex);

    // The program has no word of its own for a settings file it cannot write, and the old file
    // stays as it was; the user who wonders where the settings went finds why on standard error.
    if (!ReplaceFileWithDocument(document, ConfigPath)) {
        const std::string why = platform::DescribeReplacementError(GetLastError());
        std::fprintf(stderr, "Scrivelark: could not write the settings file %s: %s\n",
                     platform::HostPathFromDevicePath(ConfigPath.GetString()).c_str(), why.c_str());
        return -1;
    }
    return 0;
}

platform::LibraryCredit TinyXmlCredit()
{
    return {L"TinyXML",
            std::to_wstring(TIXML_MAJOR_VERSION) + L"." + std::to_wstring(TIXML_MINOR_VERSION) + L"." +
                std::to_wstring(TIXML_PATCH_VERSION),
            L"http://www.grinninglizard.com/tinyxml/",
            {L"Lee Thomason and contributors"}};
}
