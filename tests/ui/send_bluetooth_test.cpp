// The Bluetooth command of the whole program: the work file written, the device picker, and the
// messages of a device that cannot be reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/VellumoraIds.h"
#include "platform/obex/obex_registry.h"
#include "platform/testing/obex_discovery.h"
#include "platform/testing/write_budget.h"
#include "sending/ObexSender.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/program_steps.h"

namespace {

using ui_test::MainFrame;
using ui_test::ProgramRun;

// A path as the device sees it. The tests pass it through HostPath before they touch the file on
// the host, while the full-card message shows it in this device form.
constexpr const char* kWorkFile = "\\Program Files\\Scrivelark\\tmpmms.jpg";

// Registers a peer as a subkey of the neighbourhood key, named after the peer, so a second call
// with the same name would overwrite the first one's values. The UUID holds 1105, Bluetooth's
// Object Push service, which marks the peer as one that takes files.
void AddPushPeer(const wchar_t* name, const wchar_t* address)
{
    HKEY peer = nullptr;
    std::wstring path = std::wstring(platform::obex::kNeighbourhoodKey) + L"\\" + name;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &peer, nullptr);
    // The size of a REG_SZ value is given in bytes and includes the terminator: "Phone" has 5
    // characters, so 6 * sizeof(wchar_t) bytes are written.
    auto set = [&](const wchar_t* value, const wchar_t* text) {
        RegSetValueExW(peer, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    };
    set(L"Name", name);
    set(L"Address", address);
    set(L"ServiceUUID", L"{00001105-0000-1000-8000-00805F9B34FB}");
    RegCloseKey(peer);
}

// Matches by the dialog class with any title, so it finds whichever dialog is open and returns
// null when there is none. Ask for it while the picker is the one dialog on the screen.
HWND Picker() { return FindWindowW(WC_DIALOG, nullptr); }

// Taps the centre of a control of the picker by queueing a pen press and release. GetWindowRect
// already gives screen coordinates, so no conversion is needed here. The tap is queued rather than
// sent, so the scripts look at its outcome in a later step or after the run.
void TapControl(int id)
{
    RECT rect{};
    GetWindowRect(GetDlgItem(Picker(), id), &rect);
    POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    platform::QueueStylus(platform::StylusAction::Down, at);
    platform::QueueStylus(platform::StylusAction::Up, at);
}

TEST(SendBluetooth, CancellingThePickerLeavesTheWorkFileAndNothingElse)
{
    ProgramRun program;
    // Removed first, so that finding the file after the run proves this run wrote it.
    std::filesystem::remove(program.HostPath(kWorkFile));
    bool pickerShown = false;
    // These calls build the script; its steps play during Run() below. The lambdas capture locals
    // by reference, which must therefore stay alive until Run() returns.
    program.Screen()
        .Script()
        .Answer(IDOK) // no settings file yet
        .Call([] { MainFrame()->PostMessage(WM_COMMAND, kCmdSendBluetooth, 0); })
        .Call([&] {
            // Recorded while the dialog is up, because after Run() there is no picker left to look
            // for.
            pickerShown = Picker() != nullptr;
            TapControl(IDCANCEL);
        })
        .Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(pickerShown);
    EXPECT_TRUE(std::filesystem::exists(program.HostPath(kWorkFile))) << "the sketch was not written first";
    EXPECT_EQ(platform::RecordedMessageBoxes().size(), 1u) << "only the first start's box";
}

TEST(SendBluetooth, ADeviceThatDoesNotAnswerSaysErrorConnecting)
{
    ProgramRun program;
    AddPushPeer(L"Phone", L"127.0.0.1:1"); // nothing listens on port 1
    HWND view = nullptr;
    program.Screen()
        .Script()
        .Answer(IDOK)
        .Call([&] {
            // The handle is taken while the view exists; after the run it serves as a plain value
            // to compare with the box's owner.
            view = ui_test::View()->m_hWnd;
            MainFrame()->PostMessage(WM_COMMAND, kCmdSendBluetooth, 0);
        })
        .AdvanceClock(ObexSender::kPickerPeriod) // radio on: the OBEX object
        .AdvanceClock(ObexSender::kPickerPeriod) // discovery
        .Call([] { platform::testing::SettleDiscovery(); })
        .AdvanceClock(ObexSender::kPickerPeriod) // the list
        .Call([] {
            HWND list = GetDlgItem(Picker(), ObexSender::kListId);
            RECT item{};
            // The rectangle of item 0, the one peer registered above, comes in the list's client
            // coordinates. ClientToScreen must follow, since the stylus queue takes screen
            // positions as in TapControl.
            SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
            ClientToScreen(list, &at);
            platform::QueueStylus(platform::StylusAction::Down, at);
            platform::QueueStylus(platform::StylusAction::Up, at);
        })
        .Call([] { TapControl(IDOK); })
        .Answer(IDOK) // the connection's own box
        .Answer(IDOK) // the command's
        .Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    const auto& boxes = platform::RecordedMessageBoxes();
    // Stops the test here on a wrong count, since boxes[1] and boxes[2] are read next. boxes[0] is
    // the first start's question.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].request.text, L"Error IObexDevice::Connect()");
    EXPECT_EQ(boxes[1].request.caption, L"Debug");
    EXPECT_EQ(boxes[2].request.text, L"Error Connecting");
    EXPECT_EQ(boxes[2].request.owner, view);
}

// A card too full for the work file: the picker never opens, since the file still holds an
// earlier sketch, and the user is told why.
TEST(SendBluetooth, OnAFullCardNothingIsSentAndTheUserIsTold)
{
    ProgramRun program;
    const std::string earlier = "an earlier sketch";
    ui_test::WriteBytes(program.HostPath(kWorkFile), earlier);
    // Starts as true so that the check after the run also fails if the step that sets it is never
    // reached.
    bool pickerShown = true;
    program.Screen()
        .Script()
        .Answer(IDOK)
        .Call([] {
            // Set inside the script, once the program is up, so the limit does not touch the
            // program's start or the planting of the earlier sketch.
            platform::testing::SetWriteBudget(100);
            MainFrame()->PostMessage(WM_COMMAND, kCmdSendBluetooth, 0);
        })
        .Answer(IDOK)
        .Call([&] {
            platform::testing::SetWriteBudget(-1);
            pickerShown = Picker() != nullptr;
        })
        .Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_FALSE(pickerShown);
    const auto& boxes = platform::RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].request.text,
              L"Error write file:\n\\Program Files\\Scrivelark\\tmpmms.jpg\nNot enough "
              L"storage space,\nthe sketch was not sent");
    // The old bytes must be whole: a write that emptied the file before failing would pass the
    // message check but fail here.
    EXPECT_EQ(ui_test::ReadBytes(program.HostPath(kWorkFile)), earlier);
}

// Reads the names in the order the list shows them. A count of 0, or LB_ERR (-1), skips the loop
// and gives an empty vector. LB_GETTEXT is not told the buffer's size, so a name must fit in 256
// characters with its terminator.
std::vector<std::wstring> ListedPeers()
{
    std::vector<std::wstring> names;
    HWND list = GetDlgItem(Picker(), ObexSender::kListId);
    int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        names.push_back(text);
    }
    return names;
}

// The registry file as a user keeps it: comments, a value the program does not understand, the
// radio switched off. While the picker is open the user adds a peer to the file.
TEST(SendBluetooth, AHandEditedRegistryFileSurvivesASendAndAPeerAddedToItAppearsInTheOpenPicker)
{
    ProgramRun program;
    // With settings in place the start asks nothing, which is why this script has no Answer(IDOK)
    // before the command.
    PlantSettings(program);
    const std::string push = "\"ServiceUUID\"=sz:\"{00001105-0000-1000-8000-00805F9B34FB}\"\n";
    const std::string planted = "; my devices; the radio stays off when I am not sending\n"
                                "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth]\n"
                                "\"RadioMode\"=dword:00000000\n"
                                "\"Colour\"=qword:00000000000000ff\n"
                                "\n"
                                "; the phone on the desk\n"
                                "[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth\\Neighbourhood\\Phone]\n"
                                "\"Name\"=sz:\"Phone\"\n"
                                "\"Address\"=sz:\"127.0.0.1:1\"\n" +
        push;
    // The leading line break leaves a blank line after the planted text, which already ends in one
    // of its own.
    const std::string added = "\n[HKEY_LOCAL_MACHINE\\Comm\\Bluetooth\\Neighbourhood\\Tablet]\n"
                              "\"Name\"=sz:\"Tablet\"\n"
                              "\"Address\"=sz:\"127.0.0.1:2\"\n" +
        push;
    const std::string file = program.HostPath("\\Windows\\Registry.txt");
    // Opening a file for writing does not create its folders, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ui_test::WriteBytes(file, planted);

    std::vector<std::wstring> before, after;
    std::string fileWhilePicking;
    // One clock step more than in the test of the silent device: there the radio is already on,
    // here it must be switched on and waited for before the OBEX object is made.
    program.Screen()
        .Script()
        .Call([] { MainFrame()->PostMessage(WM_COMMAND, kCmdSendBluetooth, 0); })
        .AdvanceClock(ObexSender::kPickerPeriod) // the radio is switched on
        .AdvanceClock(ObexSender::kRadioWait)    // and waited for: the OBEX object
        .AdvanceClock(ObexSender::kPickerPeriod) // discovery
        .Call([] { platform::testing::SettleDiscovery(); })
        .AdvanceClock(ObexSender::kPickerPeriod) // the list
        .Call([&] {
            before = ListedPeers();
            // The user's editor adds a peer to the file.
            std::ofstream(file, std::ios::binary | std::ios::app) << added;
            // The temporary stream above is closed at the end of its statement, so the added peer
            // is in the file before discovery settles and the picker looks again.
            platform::testing::SettleDiscovery();
        })
        .AdvanceClock(ObexSender::kPickerPeriod) // the picker's next look
        .Call([&] {
            after = ListedPeers();
            // Read before the cancel, as the radio's changed line is there only while the picker
            // is open.
            fileWhilePicking = ui_test::ReadBytes(file);
            TapControl(IDCANCEL);
        })
        .Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_EQ(before, (std::vector<std::wstring>{L"Phone (ObexPush)"}));
    EXPECT_EQ(after, (std::vector<std::wstring>{L"Phone (ObexPush)", L"Tablet (ObexPush)"}));
    std::string on = planted + added;
    // "dword:00000000" is 14 characters long and first occurs on the RadioMode line; the Colour
    // value is a qword and does not match. The replacement has the same length, so the expected
    // text differs in one digit, 0 to 2.
    on.replace(on.find("dword:00000000"), 14, "dword:00000002");
    EXPECT_EQ(fileWhilePicking, on) << "only the radio's line differs while it is on";
    EXPECT_EQ(ui_test::ReadBytes(file), planted + added) << "the radio is off again, and nothing else changed";
}

} // namespace
