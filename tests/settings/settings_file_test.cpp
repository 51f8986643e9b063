/*
 * Checks how CSettings reads and writes its XML settings file. Some tests put a file in place with
 * WriteConfig, load it into a new object and compare the getters; others set fields, save, and
 * look at the attributes read back or at a second object loaded from the same file. Load and Save
 * work on that one file, so the order of writes, saves and loads within a test matters. Tables
 * hold the variants, and the row's text is added to the checks so that a failure names its row.
 */
#include <climits>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "tests/settings/settings_fixture.h"

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// The caller supplies indentation and line ends for the elements. An empty text gives a root
// without children, which still loads and serves as the file in which the elements are missing.
std::string FileWith(const std::string& elements)
{
    return std::string(kDeclaration) + "<Settings>\n" + elements + "</Settings>\n";
}

using Attributes = SettingsFileTest::Attributes;

// The "<absent>" text keeps a missing attribute apart from one that is present but empty, as a
// blank upload address is.
std::string ValueOf(const Attributes& attributes, const std::string& name)
{
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return value;
    }
    return "<absent>";
}

std::vector<std::string> NamesOf(const Attributes& attributes)
{
    std::vector<std::string> names;
    for (const auto& entry : attributes)
        names.push_back(entry.first);
    return names;
}

TEST_F(SettingsFileTest, FirstStartShowsOneBoxAndLeavesACompleteDefaultFile)
{
    CSettings settings;
    settings.SetEmailAccount(L"ActiveSync"); // lives only while the program runs
    // With no file yet, Load shows the box and reports -1, and the object keeps its constructor's
    // values, which the save then writes out in full.
    EXPECT_EQ(settings.Load(), -1);
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    const auto& box = platform::RecordedMessageBoxes()[0].request;
    EXPECT_EQ(box.text, L"No Config file. Using Default");
    EXPECT_EQ(box.caption, L"Scrive-Lark");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));

    EXPECT_EQ(settings.Save(), 0);
    std::string expected = ReadFile(std::filesystem::path(SCRIVELARK_TEST_DATA) / "settings" / "default_settings.xml");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadConfig(), expected);

    // The file that was just written loads without a box and changes nothing.
    CSettings again;
    EXPECT_EQ(again.Load(), 0);
    EXPECT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(again.GetCameraRotation(), -90);
    EXPECT_EQ(again.GetProxyIP(), L"127.0.0.1");
    EXPECT_EQ(again.GetPenStyleIndex(), 1);
    EXPECT_TRUE(again.GetEmailAccount().IsEmpty());
}

// A settings file whose System element sits `depth` elements down.
std::string DeeplyNested(int depth, bool closed)
{
    std::string text = std::string(kDeclaration) + "<Settings>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "<System StartOpt=\"2\" />";
    if (closed) {
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        text += "</Settings>\n";
    }
    return text;
}

struct BrokenFile {
    const char* why;
    std::string bytes;
    // Two texts occur: one for a file that is refused or cannot be parsed, the other for one that
    // parses but has no root element.
    const wchar_t* box;
};

const BrokenFile kBrokenFiles[] = {
    {"empty file", "", L"No Config file. Using Default"},
    {"not XML", "StartOpt=2\n", L"No Config file. Using Default"},
    {"cut off in an element", FileWith("    <System StartOpt=\"2\"").substr(0, 60), L"No Config file. Using Default"},
    {"mismatched end tag", "<Settings><System StartOpt=\"2\" /></Setting>", L"No Config file. Using Default"},
    {"declaration only", kDeclaration, L"Error loading conf (2)"},
    {"comment only", std::string(kDeclaration) + "<!-- StartOpt=2 -->\n", L"Error loading conf (2)"},
    // Deeper than the parser's recursion can go on the stack: refused before it is parsed.
    {"nested 40,000 deep", DeeplyNested(40000, true), L"No Config file. Using Default"},
    {"opened 40,000 deep and never closed", DeeplyNested(40000, false), L"No Config file. Using Default"},
    // Well-formed, but far larger than any settings file: refused before it is read.
    {"a settings file of 2 MB", FileWith("<System StartOpt=\"2\" />\n<!-- " + std::string(2 << 20, 'x') + " -->\n"),
     L"No Config file. Using Default"},
};

TEST_F(SettingsFileTest, BrokenFilesKeepTheDefaultsAndAreReplacedAtTheNextSave)
{
    std::string defaults = ReadFile(std::filesystem::path(SCRIVELARK_TEST_DATA) / "settings" / "default_settings.xml");
    for (const auto& row : kBrokenFiles) {
        // Recorded boxes add up from row to row, and each row expects exactly one.
        platform::ClearRecordedMessageBoxes();
        WriteConfig(row.bytes);
        CSettings settings;
        EXPECT_EQ(settings.Load(), -1) << row.why;
        EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{row.box}) << row.why;
        EXPECT_EQ(settings.GetStartOpt(), 0) << row.why;
        settings.Save();
        EXPECT_EQ(ReadConfig(), defaults) << row.why;
    }
}

TEST_F(SettingsFileTest, RootElementIsReadWhateverItsName)
{
    WriteConfig(std::string(kDeclaration) +
                "<Preferences>\n    <System StartOpt=\"2\" />\n"
                "    <Session PenStyleIndex=\"2\" PenColorIndex=\"5\" />\n</Preferences>\n");
    CSettings settings;
    EXPECT_EQ(settings.Load(), 0);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(settings.GetStartOpt(), 2);
    EXPECT_EQ(settings.GetPenStyleIndex(), 2);
    EXPECT_EQ(settings.GetPenColorIndex(), 5);
}

// A missing attribute of a present element takes the loader's default; a missing element keeps
// the constructor's. The rows cover every field where the two differ.
struct MissingValue {
    const char* why;
    std::string file;
    long long (*get)(const CSettings&);
    long long expected;
};

long long Rotation(const CSettings& s) { return s.GetCameraRotation(); }
long long Bulb(const CSettings& s) { return s.GetBulbTimerDelay(); }
long long Custom2(const CSettings& s) { return s.GetCanvasCustom(2); }
long long PenStyle(const CSettings& s) { return s.GetPenStyleIndex(); }
long long ProxyIPLength(const CSettings& s) { return s.GetProxyIP().GetLength(); }
long long ProxyPortLength(const CSettings& s) { return s.GetProxyPort().GetLength(); }

const MissingValue kMissingValues[] = {
    {"System without CameraRotation: from Exif", FileWith("    <System StartOpt=\"0\" />\n"), Rotation, -2},
    {"no System element: constructor's quarter turn", FileWith("    <Session />\n"), Rotation, -90},
    {"System without BulbTimerDelay", FileWith("    <System />\n"), Bulb, 4},
    {"no System element", FileWith(""), Bulb, 7},
    {"Drawing without CanvasCustom2", FileWith("    <Drawing />\n"), Custom2, 0xE16941},
    {"no Drawing element", FileWith(""), Custom2, 0x663300},
    {"Drawing without ProxyIP", FileWith("    <Drawing />\n"), ProxyIPLength, 0},
    {"no Drawing element keeps 127.0.0.1", FileWith(""), ProxyIPLength, 9},
    {"Drawing without ProxyPort", FileWith("    <Drawing />\n"), ProxyPortLength, 0},
    {"no Drawing element keeps 80", FileWith(""), ProxyPortLength, 2},
    {"Session without PenStyleIndex", FileWith("    <Session PenColorIndex=\"3\" />\n"), PenStyle, 0},
    {"no Session element", FileWith(""), PenStyle, 1},
};

TEST_F(SettingsFileTest, MissingAttributesAndMissingElementsHaveDifferentDefaults)
{
    for (const auto& row : kMissingValues) {
        WriteConfig(row.file);
        // Each row needs a new object, because a missing element leaves its fields as they are and
        // values from the row before would carry over.
        CSettings settings;
        EXPECT_EQ(settings.Load(), 0) << row.why;
        EXPECT_EQ(row.get(settings), row.expected) << row.why;
    }
}

TEST_F(SettingsFileTest, LastPathsOfAPresentDrawingElementFallBackToMyDocuments)
{
    WriteConfig(FileWith("    <Drawing LastSaveFile=\"\\My Documents\\a.jpg\" />\n"));
    CSettings settings;
    // Both fields are filled before the load to tell a reset from a field left alone: the save
    // path must turn into the My Documents folder and the open file must become empty.
    settings.SetLastSavePath(L"\\Storage Card");
    settings.SetLastOpenFile(L"\\x.png");
    ASSERT_EQ(settings.Load(), 0);
    EXPECT_EQ(settings.GetLastSavePath(), L"\\My Documents");
    EXPECT_EQ(settings.GetLastSaveFile(), L"\\My Documents\\a.jpg");
    EXPECT_TRUE(settings.GetLastOpenFile().IsEmpty());

    // Without the attribute, LastSaveFile keeps what the record held.
    WriteConfig(FileWith("    <Drawing />\n"));
    CSettings kept;
    kept.SetLastSaveFile(L"\\kept.jpg");
    ASSERT_EQ(kept.Load(), 0);
    EXPECT_EQ(kept.GetLastSaveFile(), L"\\kept.jpg");
}

// Integers follow atoi on the device and colours strtol in base 16 (32-bit long).
struct ParsedValue {
    const char* text;
    long long asInteger;
    long long asColour;
};

// Both readings skip leading blanks, take a sign and stop at the first character that does not
// fit, giving 0 if none did. So "12abc" is 12 as a number but 0x12abc as a colour, and "0x10" is 0
// as a number, since reading stops at the x, but 0x10 in base 16, which allows the prefix. As a
// colour, "  -5" wraps to 0xFFFFFFFB. Values out of range are expected at the 32-bit limits, even
// where long is wider.
const ParsedValue kParsedValues[] = {
    {"12", 12, 0x12},
    {"  -5", -5, static_cast<COLORREF>(-5)},
    {"+7x", 7, 7},
    {"12abc", 12, 0x12abc},
    {"abc", 0, 0xabc},
    {"zz", 0, 0},
    {"", 0, 0},
    {"0x10", 0, 0x10},
    {"B9DAFF", 0, 0xB9DAFF},
    {"99999999999", INT_MAX, 0x7FFFFFFF},
    {"-99999999999", INT_MIN, static_cast<COLORREF>(INT_MIN)},
};

TEST_F(SettingsFileTest, NumbersAreReadWithTheCLibraryRules)
{
    for (const auto& row : kParsedValues) {
        std::string text = row.text;
        // The same text goes into a number and a colour attribute. It is pasted in unescaped, so a
        // row must not hold a double quote, < or &.
        WriteConfig(FileWith("    <Drawing Thin=\"" + text + "\" Color1=\"" + text + "\" />\n"));
        CSettings settings;
        ASSERT_EQ(settings.Load(), 0) << row.text;
        EXPECT_EQ(settings.GetThin(), row.asInteger) << row.text;
        EXPECT_EQ(settings.GetColor1(), static_cast<COLORREF>(row.asColour)) << row.text;
    }
}

TEST_F(SettingsFileTest, ColoursAreWrittenBlueByteFirstAndReadBackUnchanged)
{
    CSettings settings;
    // A COLORREF has red in its lowest byte and blue in the third, so 0x000000FF is pure red and
    // is written as "0000ff", not in the web order "ff0000". The file gets six lower-case digits,
    // leading zeros included.
    settings.SetColor1(0x00B9DAFF);
    settings.SetColor2(0x000000FF);
    settings.SetColorCANVAS(0x7F0A0B0C); // the high byte is not part of the file
    settings.Save();
    Attributes drawing = SavedAttributes("Drawing");
    EXPECT_EQ(ValueOf(drawing, "Color1"), "b9daff");
    EXPECT_EQ(ValueOf(drawing, "Color2"), "0000ff");
    EXPECT_EQ(ValueOf(drawing, "ColorCANVAS"), "0a0b0c");

    CSettings loaded;
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_EQ(loaded.GetColor1(), 0x00B9DAFFu);
    EXPECT_EQ(loaded.GetColor2(), static_cast<COLORREF>(RGB(255, 0, 0)));
    EXPECT_EQ(loaded.GetColorCANVAS(), 0x000A0B0Cu);
}

TEST_F(SettingsFileTest, EveryElementAndAttributeIsWrittenInItsOrder)
{
    CSettings settings;
    // An upload address and a recent file are set because MFACEBOOK_MRU0 and File.00 are written
    // only for entries that exist; without them those names would be missing from the lists below.
    settings.SetFacebookEmail(L"a@b.c");
    settings.AddRecentFile(L"\\one.jpg");
    settings.Save();
    EXPECT_EQ(NamesOf(SavedAttributes("System")),
              (std::vector<std::string>{"StartOpt", "JpegSubSample", "CameraXRes", "CameraYRes", "CameraRotation",
                                        "SkinDefault", "BulbTimerDelay", "XButtonClose", "EmailImgExt"}));
    EXPECT_EQ(NamesOf(SavedAttributes("Drawing")),
              (std::vector<std::string>{"Thin",
                                        "Medium",
                                        "Thick",
                                        "Eraser",
                                        "Color1",
                                        "Color2",
                                        "Color3",
                                        "Color4",
                                        "Color5",
                                        "Color6",
                                        "Color7",
                                        "Color8",
                                        "ColorCANVAS",
                                        "CanvasCustom0",
                                        "CanvasCustom1",
                                        "CanvasCustom2",
                                        "CanvasCustom3",
                                        "XPoint",
                                        "YPoint",
                                        "ProxyIP",
                                        "ProxyPort",
                                        "FacebookEmail",
                                        "FacebookTransportAccount",
                                        "MFACEBOOK_MRU0",
                                        "LastSavePath",
                                        "LastSaveFile",
                                        "LastOpenPath",
                                        "LastOpenFile"}));
    EXPECT_EQ(SavedAttributes("MRUFile"), (Attributes{{"Count", "1"}, {"File.00", "\\one.jpg"}}));
    EXPECT_EQ(NamesOf(SavedAttributes("Session")), (std::vector<std::string>{"PenStyleIndex", "PenColorIndex"}));
}

struct MruFile {
    const char* why;
    std::string attributes;
    std::vector<std::string> saved; // MFACEBOOK_MRU0.. written by the next save
};

// Entries behind a gap are not moved up: "a@x", "", "c@x" loads as "a@x" alone. The white-space
// row writes its tab as &#x09; because an XML parser turns a literal tab in an attribute into a
// space.
const MruFile kMruFiles[] = {
    {"three addresses", R"(MFACEBOOK_MRU0="a@x" MFACEBOOK_MRU1="b@x" MFACEBOOK_MRU2="c@x")", {"a@x", "b@x", "c@x"}},
    {"a blank second entry ends the list", R"(MFACEBOOK_MRU0="a@x" MFACEBOOK_MRU1="" MFACEBOOK_MRU2="c@x")", {"a@x"}},
    {"white space counts as blank", R"(MFACEBOOK_MRU0=" &#x09;" MFACEBOOK_MRU1="b@x")", {}},
    {"a missing first entry ends the list", R"(MFACEBOOK_MRU1="b@x")", {}},
    {"a fourth entry is never read",
     R"(MFACEBOOK_MRU0="a@x" MFACEBOOK_MRU1="b@x" MFACEBOOK_MRU2="c@x" MFACEBOOK_MRU3="d@x")",
     {"a@x", "b@x", "c@x"}},
};

TEST_F(SettingsFileTest, UploadAddressesStopAtTheFirstBlankEntry)
{
    for (const auto& row : kMruFiles) {
        WriteConfig(FileWith("    <Drawing " + row.attributes + " />\n"));
        CSettings settings;
        ASSERT_EQ(settings.Load(), 0) << row.why;
        for (size_t n = 0; n < 3; ++n) {
            CString address;
            bool present = settings.GetFacebookMru(static_cast<int>(n), address);
            EXPECT_EQ(present, n < row.saved.size()) << row.why << " entry " << n;
            EXPECT_EQ(platform::NarrowFromWide(address.Str()), n < row.saved.size() ? row.saved[n] : "") << row.why;
        }
        // None of these files has a FacebookEmail, so the save puts no address in front and writes
        // back just what was loaded.
        settings.Save();
        Attributes drawing = SavedAttributes("Drawing");
        for (size_t n = 0; n < 4; ++n) {
            std::string name = "MFACEBOOK_MRU" + std::to_string(n);
            EXPECT_EQ(ValueOf(drawing, name), n < row.saved.size() ? row.saved[n] : "<absent>") << row.why;
        }
    }
}

TEST_F(SettingsFileTest, EverySaveMovesTheTrimmedUploadAddressToTheFront)
{
    CSettings settings;
    settings.SetFacebookEmail(L"  up@load.example \t");
    settings.Save();
    // The save trims the address in the object itself, not just in the file; blanks and tabs go
    // from both ends.
    EXPECT_EQ(settings.GetFacebookEmail(), L"up@load.example");
    EXPECT_EQ(ValueOf(SavedAttributes("Drawing"), "FacebookEmail"), "up@load.example");
    EXPECT_EQ(ValueOf(SavedAttributes("Drawing"), "MFACEBOOK_MRU0"), "up@load.example");

    // Four addresses in a row leave the last three, newest first.
    for (const wchar_t* address : {L"a@x", L"b@x", L"c@x", L"d@x"}) {
        settings.SetFacebookEmail(address);
        settings.Save();
    }
    Attributes drawing = SavedAttributes("Drawing");
    EXPECT_EQ(ValueOf(drawing, "MFACEBOOK_MRU0"), "d@x");
    EXPECT_EQ(ValueOf(drawing, "MFACEBOOK_MRU1"), "c@x");
    EXPECT_EQ(ValueOf(drawing, "MFACEBOOK_MRU2"), "b@x");
    EXPECT_EQ(ValueOf(drawing, "MFACEBOOK_MRU3"), "<absent>");

    // The second address used again becomes first; nothing drops out.
    settings.SetFacebookEmail(L"c@x");
    settings.Save();
    drawing = SavedAttributes("Drawing");
    EXPECT_EQ(ValueOf(drawing, "MFACEBOOK_MRU0"), "c@x");
    EXPECT_EQ(ValueOf(drawing, "MFACEBOOK_MRU1"), "d@x");
    EXPECT_EQ(ValueOf(drawing, "MFACEBOOK_MRU2"), "b@x");

    // A blank address enters nothing.
    settings.SetFacebookEmail(L" ");
    settings.Save();
    drawing = SavedAttributes("Drawing");
    // Trimmed to nothing, the address is still written as an empty attribute, while the list keeps
    // c@x in front.
    EXPECT_EQ(ValueOf(drawing, "FacebookEmail"), "");
    EXPECT_EQ(ValueOf(drawing, "MFACEBOOK_MRU0"), "c@x");
}

struct RecentFilesCase {
    const char* why;
    std::string element;
    Attributes saved;
};

const RecentFilesCase kRecentFilesCases[] = {
    {"Count is not read",
     R"(<MRUFile Count="9" File.00="\a" File.01="\b" File.02="\c" File.03="\d" File.04="\e" />)",
     {{"Count", "4"}, {"File.00", "\\a"}, {"File.01", "\\b"}, {"File.02", "\\c"}, {"File.03", "\\d"}}},
    {"File.00 missing loads none", R"(<MRUFile Count="2" File.01="\b" />)", {{"Count", "0"}}},
    {"a blank entry ends the list",
     R"(<MRUFile File.00="\a" File.01="  " File.02="\c" />)",
     {{"Count", "1"}, {"File.00", "\\a"}}},
    {"no MRUFile element", "", {{"Count", "0"}}},
};

TEST_F(SettingsFileTest, RecentFilesLoadUpToTheFirstBlankEntry)
{
    for (const auto& row : kRecentFilesCases) {
        WriteConfig(FileWith("    " + row.element + "\n"));
        CSettings settings;
        settings.AddRecentFile(L"\\before-load.jpg"); // every load starts the list afresh
        ASSERT_EQ(settings.Load(), 0) << row.why;
        settings.Save();
        EXPECT_EQ(SavedAttributes("MRUFile"), row.saved) << row.why;
    }
}

TEST_F(SettingsFileTest, RecentFilesKeepFourNewestFirst)
{
    CSettings settings;
    for (const wchar_t* path : {L"\\1.jpg", L"\\2.jpg", L"\\3.jpg", L"\\4.jpg", L"\\5.jpg"})
        settings.AddRecentFile(path);
    settings.Save();
    EXPECT_EQ(SavedAttributes("MRUFile"),
              (Attributes{{"Count", "4"},
                          {"File.00", "\\5.jpg"},
                          {"File.01", "\\4.jpg"},
                          {"File.02", "\\3.jpg"},
                          {"File.03", "\\2.jpg"}}));

    settings.AddRecentFile(L"\\3.jpg"); // present: to the front, nothing drops out
    settings.AddRecentFile(L"\\3.JPG"); // differs in case: a new entry
    settings.AddRecentFile(L"");
    settings.Save();
    // From 5, 4, 3, 2 the first call moves its entry and gives 3, 5, 4, 2. The upper-case spelling
    // counts as new and pushes 2 out, and the empty path is ignored.
    EXPECT_EQ(SavedAttributes("MRUFile"),
              (Attributes{{"Count", "4"},
                          {"File.00", "\\3.JPG"},
                          {"File.01", "\\3.jpg"},
                          {"File.02", "\\5.jpg"},
                          {"File.03", "\\4.jpg"}}));
}

TEST_F(SettingsFileTest, TextsOutsideAsciiAndReservedCharactersSurviveTheRoundTrip)
{
    // The three texts cover the characters XML reserves, both kinds of quotes, Japanese, and one
    // character above U+FFFF, which takes two UTF-16 units and four UTF-8 bytes.
    const wchar_t* skin = L"\u00c9t\u00e9 <&> \"quoted\" 'single'";
    const wchar_t* address = L"\u540d\u524d@\u4f8b\u3048.jp";
    const wchar_t* picture = L"\\My Documents\\\u00d1and\u00fa \U0001F600.jpg";
    CSettings settings;
    settings.SetSkinDefault(skin);
    settings.SetFacebookEmail(address);
    settings.SetFacebookTransportAccount(L"Konto f\u00fcr Bilder");
    settings.SetLastSaveFile(picture);
    settings.SetLastOpenPath(L"\\Speicherkarte\\\u00dcber");
    settings.AddRecentFile(picture);
    settings.Save();

    std::string bytes = ReadConfig();
    // C3 89 and C3 A9 are the two accented letters in UTF-8, so finding them shows that they are
    // stored as themselves, not as numeric references.
    EXPECT_NE(bytes.find("\xc3\x89t\xc3\xa9"), std::string::npos) << "texts are stored as UTF-8";

    CSettings loaded;
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_EQ(loaded.GetSkinDefault(), skin);
    EXPECT_EQ(loaded.GetFacebookEmail(), address);
    EXPECT_EQ(loaded.GetFacebookTransportAccount(), L"Konto f\u00fcr Bilder");
    EXPECT_EQ(loaded.GetLastSaveFile(), picture);
    EXPECT_EQ(loaded.GetLastOpenPath(), L"\\Speicherkarte\\\u00dcber");
    EXPECT_EQ(loaded.GetMostRecentFile(), picture);
    CString first;
    // The test never put the address into this list itself; the save entered it, so it has to come
    // back intact from two attributes.
    EXPECT_TRUE(loaded.GetFacebookMru(0, first));
    EXPECT_EQ(first, address);
}

TEST_F(SettingsFileTest, EveryStoredFieldSurvivesTheRoundTrip)
{
    CSettings settings;
    // Where the tests above show a field's defaults, the value here differs from them: a bulb
    // delay of 12 against 7 and 4, a pen style of 2 against 1 and 0. A field lost on the way would
    // therefore show. SetCameraRes fills two attributes at once, and the values -3 and -1 check
    // that signs survive.
    settings.SetStartOpt(2);
    settings.SetJpegSubSample(3);
    settings.SetCameraRes(1600, 1200);
    settings.SetCameraRotation(-3);
    settings.SetBulbTimerDelay(12);
    settings.SetXButtonClose(true);
    settings.SetEmailImgExt(L"PNG");
    settings.SetThin(3);
    settings.SetMedium(5);
    settings.SetThick(8);
    settings.SetEraser(20);
    settings.SetColor8(0x102030);
    settings.SetCanvasCustom(3, 0x405060);
    settings.SetXPoint(-1);
    settings.SetYPoint(-1);
    settings.SetProxyIP(L"10.0.0.1");
    settings.SetProxyPort(L"8080");
    settings.SetLastOpenFile(L"\\My Documents\\in.png");
    settings.SetPenStyleIndex(2);
    settings.SetPenColorIndex(7);
    settings.Save();

    CSettings loaded;
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_EQ(loaded.GetStartOpt(), 2);
    EXPECT_EQ(loaded.GetJpegSubSample(), 3);
    EXPECT_EQ(loaded.GetCameraXRes(), 1600);
    EXPECT_EQ(loaded.GetCameraYRes(), 1200);
    EXPECT_EQ(loaded.GetCameraRotation(), -3);
    EXPECT_EQ(loaded.GetBulbTimerDelay(), 12);
    EXPECT_TRUE(loaded.GetXButtonClose());
    EXPECT_EQ(loaded.GetEmailImgExt(), L"PNG");
    EXPECT_EQ(loaded.GetThin(), 3);
    EXPECT_EQ(loaded.GetMedium(), 5);
    EXPECT_EQ(loaded.GetThick(), 8);
    EXPECT_EQ(loaded.GetEraser(), 20);
    EXPECT_EQ(loaded.GetColor8(), 0x102030u);
    EXPECT_EQ(loaded.GetCanvasCustom(3), 0x405060u);
    EXPECT_EQ(loaded.GetXPoint(), -1);
    EXPECT_EQ(loaded.GetYPoint(), -1);
    EXPECT_EQ(loaded.GetProxyIP(), L"10.0.0.1");
    EXPECT_EQ(loaded.GetProxyPort(), L"8080");
    EXPECT_EQ(loaded.GetLastOpenFile(), L"\\My Documents\\in.png");
    EXPECT_EQ(loaded.GetPenStyleIndex(), 2);
    EXPECT_EQ(loaded.GetPenColorIndex(), 7);
}

TEST_F(SettingsFileTest, AStoredXButtonCloseOfFiveReadsAsSet)
{
    // The flag is a number in the file, and 5 must count as set, so the loader cannot accept 1
    // alone.
    WriteConfig(FileWith("    <System XButtonClose=\"5\" />\n"));
    CSettings settings;
    ASSERT_EQ(settings.Load(), 0);
    EXPECT_TRUE(settings.GetXButtonClose());
}

} // namespace
