// What the whole-program tests share besides the run itself: the settings file planted before a
// start and read back after it, files of the device, and where the toolbar's cells and the popup
// menu's items are on the screen.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "libmfcx/cldib.h"
#include "platform/mfc.h"
#include "tests/ui/program_fixture.h"

namespace ui_test {

// The program ran its script to the end and left the way the script made it leave, not because
// a loop waited for input that the script did not give.
void ExpectRanThrough(ProgramRun& program);

// Device paths of the program's folder and of its files.
extern const char* const kSettingsFile;
extern const char* const kAutosaveFile;
extern const char* const kSkinFolder;

// The side of a cell in every picture of the default skin.
constexpr int kSkinCell = 64;

using SettingChanges = std::vector<std::pair<std::string, std::string>>;

// The settings file that a first start writes, with the named attributes given other values.
std::string SettingsFileWith(const SettingChanges& changes);
// Puts a settings file in place before the program starts, so that it starts without a box.
void PlantSettings(ProgramRun& program, const SettingChanges& changes = {});

std::string ReadBytes(const std::string& hostPath);
void WriteBytes(const std::string& hostPath, const std::string& bytes);

// A file that is only a row of the file picker's list, dated noon on 5 March 2024, so that a
// picture of the list holds on any day.
void PlantDatedListRow(const std::string& hostPath);

// The attributes of one element ("System", "Drawing", "MRUFile", "Session") of the settings file
// as it is on disk; empty when the file or the element cannot be read.
std::map<std::string, std::string> SettingsOnDisk(ProgramRun& program, const char* element);
// The same of a settings file's text.
std::map<std::string, std::string> SettingsInText(const std::string& text, const char* element);

// A stroke on the canvas, as steps of the script.
platform::HeadlessScript& Stroke(platform::HeadlessScript& script, CPoint from, CPoint to);
// A tap at a point that a step found while the program runs; the program takes it once the step
// returns.
void TapNow(CPoint at);

CRect ScreenRect(HWND window);
CRect ToolbarRect();
// The screen centre of toolbar cell `col` of the expanded toolbar.
CPoint ToolbarCellCentre(int col);
// The toolbar state of the main frame: 0 collapsed, 1 expanded, plus 2 while a popup is open.
int ToolbarState();

// The popup menu shown on the screen, or null.
HWND PopupMenuWindow();
// The screen rectangle of item `index` of the popup menu shown, whose items are `itemSize`.
CRect PopupItemRect(int index, CSize itemSize);

// A picture of the installed default skin ("menu-sl-up.bmp", ...) as the program shows it with
// cells of `cellSide` pixels: the skin's 64-pixel cells each rescaled when it is smaller, as on
// small screens. Null when it cannot be read.
std::unique_ptr<CLDIB> SkinPicture(const char* name, int cellSide = kSkinCell);
COLORREF PictureColour(const CLDIB& picture, int x, int y);

// Compares the screen inside `area` with the colour `expected` gives for each point (relative to
// the area's top-left corner); empty when they agree, else how many pixels differ and the first.
std::string DifferencesOnScreen(const CRect& area, const std::function<COLORREF(int x, int y)>& expected);

// Ends a dialog that a command opened meanwhile (for example the file picker of Save), as a user
// tapping Cancel would; does nothing when the main window is the active one.
void CancelOpenDialog();

} // namespace ui_test
