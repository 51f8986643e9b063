/*
 * Pins down the values a new CSettings holds, what SetDefaults puts back and what it leaves alone,
 * and how some setters read back. The numeric defaults are table rows that each carry a getter, so
 * one loop can check getters of different return types; texts and folders are compared one by one.
 * No test here calls Load or Save.
 */
#include <gtest/gtest.h>

#include "platform/text/utf8.h"
#include "settings/Settings.h"

// GoogleTest looks PrintTo up through the argument's type, so it stands outside the anonymous
// namespace below. Failed comparisons then show the text in quotes.
void PrintTo(const CString& s, std::ostream* os) { *os << '"' << platform::NarrowFromWide(s.Str()) << '"'; }

namespace {

// `get` is a plain function pointer, so a row's lambda can capture nothing. As long long, both
// 0xFFFFFF and -90 compare without mixing signed and unsigned.
struct IntDefault {
    const char* field;
    long long (*get)(const CSettings&);
    long long expected;
};

// Expands to the first two members of a row, the getter's name as text and a lambda calling it:
// {SETTING(GetThin), 1} becomes {"GetThin", lambda, 1}.
#define SETTING(getter) #getter, [](const CSettings& s) { return static_cast<long long>(s.getter()); }

// The CanvasCustom rows are written out because their getter takes an index, which SETTING has no
// place for.
const IntDefault kConstructorDefaults[] = {
    {SETTING(GetStartOpt), 0},
    {SETTING(GetThin), 1},
    {SETTING(GetMedium), 2},
    {SETTING(GetThick), 4},
    {SETTING(GetEraser), 10},
    {SETTING(GetColor1), 0x0000FF},
    {SETTING(GetColor2), 0x00FF00},
    {SETTING(GetColor3), 0xFF0000},
    {SETTING(GetColor4), 0xFFFF00},
    {SETTING(GetColor5), 0xFF00FF},
    {SETTING(GetColor6), 0x00FFFF},
    {SETTING(GetColor7), 0x000000},
    {SETTING(GetColor8), 0xFFFFFF},
    {SETTING(GetColorCANVAS), 0x00FFFF},
    {"CanvasCustom0", [](const CSettings& s) { return static_cast<long long>(s.GetCanvasCustom(0)); }, 0x00FFFF},
    {"CanvasCustom1", [](const CSettings& s) { return static_cast<long long>(s.GetCanvasCustom(1)); }, 0xDDA0DD},
    {"CanvasCustom2", [](const CSettings& s) { return static_cast<long long>(s.GetCanvasCustom(2)); }, 0x663300},
    {"CanvasCustom3", [](const CSettings& s) { return static_cast<long long>(s.GetCanvasCustom(3)); }, 0xB9DAFF},
    {SETTING(GetXPoint), 480},
    {SETTING(GetYPoint), 640},
    {SETTING(GetPenStyleIndex), 1},
    {SETTING(GetPenColorIndex), 0},
    {SETTING(GetJpegSubSample), 1},
    {SETTING(GetCameraXRes), 640},
    {SETTING(GetCameraYRes), 480},
    {SETTING(GetCameraRotation), -90},
    {SETTING(GetBulbTimerDelay), 7},
    {SETTING(GetXButtonClose), 0},
};

TEST(SettingsRecordTest, ConstructorGivesEveryNumberItsDefault)
{
    CSettings settings;
    for (const auto& row : kConstructorDefaults)
        EXPECT_EQ(row.get(settings), row.expected) << row.field;
}

TEST(SettingsRecordTest, ConstructorGivesTextsAndFoldersTheirDefaults)
{
    CSettings settings;
    EXPECT_EQ(settings.GetProxyIP(), L"127.0.0.1");
    EXPECT_EQ(settings.GetProxyPort(), L"80");
    EXPECT_EQ(settings.GetSkinDefault(), L"Renaissance");
    EXPECT_EQ(settings.GetEmailImgExt(), L"jpg");
    EXPECT_TRUE(settings.GetFacebookEmail().IsEmpty());
    EXPECT_TRUE(settings.GetFacebookTransportAccount().IsEmpty());
    EXPECT_TRUE(settings.GetEmailAccount().IsEmpty());
    EXPECT_TRUE(settings.GetLastSaveFile().IsEmpty());
    EXPECT_TRUE(settings.GetLastOpenFile().IsEmpty());
    EXPECT_TRUE(settings.GetMostRecentFile().IsEmpty());
    // The return value tells whether there is an entry at the index; a new record has none, even
    // at 0.
    CString address;
    EXPECT_FALSE(settings.GetFacebookMru(0, address));

    // The pickers open in My Documents; the program's folder keeps its trailing backslash.
    EXPECT_EQ(settings.GetLastSavePath(), L"\\My Documents");
    EXPECT_EQ(settings.GetLastOpenPath(), L"\\My Documents");
    EXPECT_EQ(settings.GetAppFolder(), L"\\Program Files\\Scrivelark\\");
    EXPECT_EQ(settings.GetDataFolder(), settings.GetAppFolder());
}

TEST(SettingsRecordTest, SetDefaultsRestoresARecordButKeepsTheSessionAccount)
{
    CSettings settings;
    settings.SetThin(9);
    settings.SetColor3(0x123456);
    settings.SetSkinDefault(L"Other");
    settings.SetLastSavePath(L"\\Storage Card");
    settings.SetEmailAccount(L"ActiveSync");
    settings.AddRecentFile(L"\\My Documents\\a.jpg");
    // The number, colour, skin and folder set above all differ from their defaults, so a call that
    // did nothing would fail below: thin must go from 9 back to 1. The account and the recent file
    // must survive the same call.
    settings.SetDefaults();
    EXPECT_EQ(settings.GetThin(), 1);
    EXPECT_EQ(settings.GetColor3(), 0xFF0000u);
    EXPECT_EQ(settings.GetSkinDefault(), L"Renaissance");
    EXPECT_EQ(settings.GetLastSavePath(), L"\\My Documents");
    EXPECT_EQ(settings.GetEmailAccount(), L"ActiveSync");
    EXPECT_EQ(settings.GetMostRecentFile(), L"\\My Documents\\a.jpg");
}

// True is set first because a new record already holds false; checking false alone would pass with
// a setter that did nothing.
TEST(SettingsRecordTest, XButtonCloseIsAFlagStoredAsOneOrZero)
{
    CSettings settings;
    settings.SetXButtonClose(true);
    EXPECT_TRUE(settings.GetXButtonClose());
    settings.SetXButtonClose(false);
    EXPECT_FALSE(settings.GetXButtonClose());
}

TEST(SettingsRecordTest, CameraResolutionIsSetAsAPair)
{
    CSettings settings;
    // The two numbers differ from each other and from the default 640 by 480, so a swapped or
    // dropped value would show.
    settings.SetCameraRes(1280, 960);
    EXPECT_EQ(settings.GetCameraXRes(), 1280);
    EXPECT_EQ(settings.GetCameraYRes(), 960);
}

TEST(SettingsRecordTest, GlobalAccessorGivesTheFramesRecord)
{
    // The pointer is shared by the whole process and must not be left aimed at this local record.
    // EXPECT_EQ lets the test go on after a mismatch, so the restoring line is still reached.
    CSettings* saved = g_pSettings;
    CSettings settings;
    g_pSettings = &settings;
    EXPECT_EQ(GetSettings(), &settings);
    g_pSettings = saved;
}

} // namespace
