/*
 * Prepares files before a run, reads windows and pixels during it, and checks the outcome
 * afterwards. Settings travel as text: a template is edited, written under the device root, and
 * later parsed back into a map. The toolbar and popup helpers turn cells and items into screen
 * coordinates, which need the main window or the popup to exist at that moment. Expected pictures
 * come from the installed skin and are compared with the screen pixel by pixel.
 */
#include "tests/ui/program_steps.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "controls/UI_ButtonGrid.h"
#include "platform/screen/host_screen.h"

namespace ui_test {

const char* const kSettingsFile = "\\Program Files\\Scrivelark\\Scrivelark.xml";
const char* const kAutosaveFile = "\\Program Files\\Scrivelark\\tmpsave.jpg";
const char* const kSkinFolder = "\\Program Files\\Scrivelark\\Skins\\Renaissance\\";

void ExpectRanThrough(ProgramRun& program)
{
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone()) << program.Screen().StepsLeft() << " steps left";
    EXPECT_FALSE(program.Screen().BlockedWithoutInput());
}

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string ReadBytes(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& hostPath, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    std::ofstream(hostPath, std::ios::binary) << bytes;
}

void PlantDatedListRow(const std::string& hostPath)
{
    WriteBytes(hostPath, "not a picture, only a row of the list");
    using namespace std::chrono;
    // sys_days counts from midnight UTC, so the noon is UTC whatever the machine's time zone.
    sys_seconds noon = time_point_cast<seconds>(sys_days{year{2024} / March / 5}) + hours{12};
    std::filesystem::last_write_time(hostPath, time_point_cast<file_clock::duration>(file_clock::from_sys(noon)));
}

std::string SettingsFileWith(const SettingChanges& changes)
{
    std::string text = ReadBytes(std::string(SCRIVELARK_TEST_DATA) + "/settings/default_settings.xml");
    for (const auto& [name, value] : changes) {
        // The leading space and the trailing =" make the whole attribute name match, not the tail
        // of a longer one. Only the first match in the file is changed, whichever element holds
        // it.
        std::string key = " " + name + "=\"";
        std::size_t at = text.find(key);
        if (at == std::string::npos) {
            ADD_FAILURE() << "the settings file has no attribute " << name;
            continue;
        }
        at += key.size();
        // For Width="480" and the value 640, `at` now stands on the 4 and the search finds the
        // closing quote, so three characters are replaced. The value goes in unescaped.
        text.replace(at, text.find('"', at) - at, value);
    }
    return text;
}

void PlantSettings(ProgramRun& program, const SettingChanges& changes)
{
    WriteBytes(program.HostPath(kSettingsFile), SettingsFileWith(changes));
}

std::map<std::string, std::string> SettingsOnDisk(ProgramRun& program, const char* element)
{
    return SettingsInText(ReadBytes(program.HostPath(kSettingsFile)), element);
}

std::map<std::string, std::string> SettingsInText(const std::string& text, const char* element)
{
    std::map<std::string, std::string> attributes;
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (document.Error() || document.RootElement() == nullptr)
        return attributes;
    const TiXmlElement* found = document.RootElement()->FirstChildElement(element);
    // A missing element starts the loop at null, which leaves the map empty.
    for (const TiXmlAttribute* a = found ? found->FirstAttribute() : nullptr; a != nullptr; a = a->Next())
        attributes[a->Name()] = a->Value();
    return attributes;
}

platform::HeadlessScript& Stroke(platform::HeadlessScript& script, CPoint from, CPoint to)
{
    return script.Press(from).MoveTo(to).Release(to);
}

void TapNow(CPoint at)
{
    platform::QueueStylus(platform::StylusAction::Down, at);
    platform::QueueStylus(platform::StylusAction::Up, at);
}

CRect ScreenRect(HWND window)
{
    CRect r;
    ::GetWindowRect(window, &r);
    return r;
}

CRect ToolbarRect() { return ScreenRect(MainFrame()->GetToolbar()->m_hWnd); }

CPoint ToolbarCellCentre(int col)
{
    UI_ButtonGrid* toolbar = MainFrame()->GetToolbar();
    CRect cell;
    toolbar->GetCellScreenRect(0, col, &cell);
    CPoint centre = cell.CenterPoint();
    // The cell's rectangle is treated as relative to the toolbar's client area, so its centre
    // still has to be moved to screen coordinates.
    toolbar->ClientToScreen(&centre);
    return centre;
}

int ToolbarState() { return MainFrame()->GetToolbarState(); }

HWND PopupMenuWindow()
{
    // #32768 is the window class Windows gives to menus.
    HWND popup = ::FindWindowW(L"#32768", nullptr);
    return popup != nullptr && ::IsWindowVisible(popup) ? popup : nullptr;
}

// Call it only while a popup is shown. With items 20 pixels high, item 2 starts at y = 1 + 2 * 20
// = 41 in the popup's client area.
CRect PopupItemRect(int index, CSize itemSize)
{
    // The items lie one under the other inside the popup's one-pixel border.
    CPoint origin(1, 1 + index * itemSize.cy);
    ::ClientToScreen(PopupMenuWindow(), &origin);
    return CRect(origin, itemSize);
}

std::unique_ptr<CLDIB> SkinPicture(const char* name, int cellSide)
{
    std::string path = std::string(kSkinFolder) + name;
    auto picture = std::make_unique<CLDIB>();
    if (picture->LoadBMP(std::wstring(path.begin(), path.end()).c_str()) != 0)
        return nullptr;
    if (cellSide == kSkinCell)
        return picture;
    // The returned pointer owns the scaled strip; the 64-pixel source is freed on return.
    return std::unique_ptr<CLDIB>(
        UI_ButtonGrid::ScaleCellStrip(picture.get(), kSkinCell, kSkinCell, cellSide, cellSide));
}

COLORREF PictureColour(const CLDIB& picture, int x, int y)
{
    RGBQUAD pixel = picture.GetPixel(x, y);
    return RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue);
}

std::string DifferencesOnScreen(const CRect& area, const std::function<COLORREF(int x, int y)>& expected)
{
    int count = 0;
    std::ostringstream first;
    // Right and bottom are exclusive, and rows are scanned from the top, so the pixel reported is
    // the leftmost one in the highest differing row. An empty area counts as agreeing.
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            COLORREF want = expected(x - area.left, y - area.top);
            COLORREF got = platform::GetScreenPixel(x, y);
            if (got == want)
                continue;
            if (count++ == 0)
                first << std::hex << "first at (" << std::dec << x << ", " << y << "): screen 0x" << std::hex << got
                      << ", expected 0x" << want;
        }
    }
    if (count == 0)
        return "";
    return std::to_string(count) + " pixels differ, " + first.str();
}

void CancelOpenDialog()
{
    HWND active = ::GetActiveWindow();
    // The message is posted, so the dialog handles it from its own loop after this call has
    // returned.
    if (active != nullptr && active != MainFrame()->m_hWnd)
        ::PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
}

} // namespace ui_test
