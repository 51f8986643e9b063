// Face names to fonts: the pinned files that pixel comparisons rely on, and fontconfig, which the
// real window asks. The fonts are the Debian packages the set-up installs (DejaVu, Liberation).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/font_cache.h"
#include "platform/testing/pinned_fonts.h"
#include "tests/support/screen_png.h"

namespace {

class FontLookupTest : public ::testing::Test {
protected:
    void TearDown() override { platform::SetFontLookup(platform::FontLookup::PinnedFiles); }

    // The face for a name at 20 pixels, as far as tests can tell faces apart: its metrics and the
    // advance of a wide and a narrow letter.
    static std::string FaceOf(const wchar_t* name, int weight = FW_NORMAL)
    {
        LOGFONTW font{};
        font.lfHeight = -20;
        font.lfWeight = weight;
        std::wcsncpy(font.lfFaceName, name, LF_FACESIZE - 1);
        platform::FontFace* face = platform::ResolveFont(font);
        if (!face)
            return "none";
        const platform::FontMetrics& m = platform::MetricsOf(face);
        return std::to_string(m.ascent) + "/" + std::to_string(m.descent) + "/" + std::to_string(m.aveCharWidth) + "/" +
            std::to_string(platform::GlyphOf(face, L'W').advance) + "/" +
            std::to_string(platform::GlyphOf(face, L'i').advance);
    }
};

TEST_F(FontLookupTest, FontconfigFindsFacesByNameWherePinnedFilesKnowOnlyTheirOwn)
{
    std::string pinnedDefault = FaceOf(L"NoSuchFace");
    std::string pinnedDialog = FaceOf(L"MS Shell Dlg");
    std::string pinnedArial = FaceOf(L"Arial");
    std::string pinnedSerif = FaceOf(L"Liberation Serif");
    std::string pinnedBold = FaceOf(L"Arial", FW_BOLD);
    // The pinned files know no serif face: it is the default, DejaVu Sans.
    EXPECT_EQ(pinnedSerif, pinnedDefault);
    EXPECT_NE(pinnedArial, pinnedDefault);

    platform::SetFontLookup(platform::FontLookup::Fontconfig);
    struct Case {
        const wchar_t* name;
        int weight;
        std::string expected;
        const char* why;
    } cases[] = {
        {L"Arial", FW_NORMAL, pinnedArial, "the metric alias gives Liberation Sans"},
        {L"Arial", FW_BOLD, pinnedBold, "the bold face of the family, not a synthesised one"},
        {L"NoSuchFace", FW_NORMAL, pinnedDefault, "an unknown name falls to the default sans face"},
        {L"MS Shell Dlg", FW_NORMAL, pinnedDialog, "the dialog font is asked for by its stand-in's name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaceOf(c.name, c.weight), c.expected) << c.why;
    std::string configuredSerif = FaceOf(L"Liberation Serif");
    EXPECT_NE(configuredSerif, pinnedDefault) << "fontconfig knows the installed serif face";
    EXPECT_NE(configuredSerif, "none");

    // Back to the pinned files, the same name gives the pinned face again.
    platform::SetFontLookup(platform::FontLookup::PinnedFiles);
    EXPECT_EQ(FaceOf(L"Liberation Serif"), pinnedDefault);
}

} // namespace

namespace {

// Without the pinned files, text is drawn with any face that can be found, so a comparison of the
// screen with its reference fails and names the missing file rather than the pixels.
TEST(PinnedFonts, AMissingPinnedFileFailsTheScreenComparisonWithItsName)
{
    std::string empty =
        (std::filesystem::temp_directory_path() / ("scrivelark_no_fonts_" + std::to_string(std::random_device{}())))
            .string();
    std::filesystem::create_directories(empty);
    platform::testing::SetPinnedFontFolder(empty);
    LOGFONTW font{};
    font.lfHeight = -11;
    std::wcsncpy(font.lfFaceName, L"MS Shell Dlg", LF_FACESIZE - 1);
    EXPECT_NE(platform::ResolveFont(font), nullptr) << "some face still draws the text";
    std::vector<std::string> missing = platform::testing::MissingPinnedFonts();
    ::testing::AssertionResult compared = test_support::ScreenMatchesReference(
        std::string(SCRIVELARK_TEST_DATA) + "/platform/references/window_screen.png");
    platform::testing::SetPinnedFontFolder("/usr/share/fonts/truetype");
    std::filesystem::remove(empty);

    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing.front(), empty + "/dejavu/DejaVuSansCondensed.ttf");
    EXPECT_FALSE(compared);
    EXPECT_NE(std::string(compared.message()).find("dejavu/DejaVuSansCondensed.ttf is missing"), std::string::npos)
        << compared.message();
    EXPECT_TRUE(platform::testing::MissingPinnedFonts().empty()) << "the installed files are found again";
}

} // namespace
