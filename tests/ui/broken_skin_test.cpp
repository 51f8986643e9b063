// A chosen skin whose toolbar picture cannot be loaded at start (its folder gone, or a BMP with a
// header the reader refuses): the program says so once and draws its toolbar from the skin it
// carries, so that File > Settings can still be reached to choose another.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/message_box/message_box_script.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

void Put16(std::string& bytes, unsigned value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, unsigned value)
{
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// A 6 x 1 24-bit BMP with the 124-byte V5 info header that image tools write by default.
std::string V5HeaderBmp()
{
    constexpr unsigned kHeaders = 14 + 124;
    constexpr unsigned kRow = 20; // 18 bytes of pixels, padded to 4
    std::string bytes = "BM";
    Put32(bytes, kHeaders + kRow); // bfSize
    Put32(bytes, 0);               // bfReserved1, bfReserved2
    Put32(bytes, kHeaders);        // bfOffBits
    Put32(bytes, 124);             // biSize: BITMAPV5HEADER
    Put32(bytes, 6);               // width
    Put32(bytes, 1);               // height
    Put16(bytes, 1);               // planes
    Put16(bytes, 24);              // bits per pixel
    bytes.append(124 - 16, '\0');  // no compression, sizes, masks, colour space: all 0
    bytes.append(kRow, '\x7F');
    return bytes;
}

struct BrokenSkinCase {
    const char* name;
    const char* skin;
    bool v5Picture; // the skin's folder holds a toolbar picture with a V5 header
};

void PrintTo(const BrokenSkinCase& c, std::ostream* os) { *os << c.name; }

class BrokenSkinAtStart : public ::testing::TestWithParam<BrokenSkinCase> {};

TEST_P(BrokenSkinAtStart, SaysSoOnceAndTheCarriedSkinStillReachesSettings)
{
    const BrokenSkinCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program, {{"SkinDefault", c.skin}});
    if (c.v5Picture) {
        std::string folder = program.HostPath("\\Program Files\\Scrivelark\\Skins\\") + c.skin;
        WriteBytes(folder + "/menu-sl-up.bmp", V5HeaderBmp());
    }
    platform::ClearRecordedMessageBoxes();
    int toolbarHeight = 0;
    bool settingsOpened = false;
    platform::HeadlessScript script = program.Screen().Script();
    script.Answer(IDOK)
        .Call([&] {
            toolbarHeight = ToolbarRect().Height();
            TapNow(ToolbarCellCentre(0));
        })
        .Call([] { TapNow(PopupItemRect(2, MainFrame()->GetFileItemSize()).CenterPoint()); })
        .Call([&] {
            HWND active = ::GetActiveWindow();
            settingsOpened = active != nullptr && active != MainFrame()->m_hWnd;
            CancelOpenDialog();
        })
        .Call([] { PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, L"Cannot load the skin '" + std::wstring(c.skin, c.skin + std::strlen(c.skin)) +
                                         L"'.\nUsing the default skin.");
    EXPECT_EQ(toolbarHeight, kSkinCell);
    EXPECT_TRUE(settingsOpened);
}

INSTANTIATE_TEST_SUITE_P(Program, BrokenSkinAtStart,
                         ::testing::Values(BrokenSkinCase{"MissingFolder", "Gone", false},
                                           BrokenSkinCase{"V5HeaderPicture", "Painted", true}),
                         [](const ::testing::TestParamInfo<BrokenSkinCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
