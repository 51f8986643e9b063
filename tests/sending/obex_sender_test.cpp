// The OBEX sender's device picker on the headless screen: the radio steps on the test's clock,
// the devices of the registry's neighbourhood as the picker lists them, and how the picker ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com/com_classes.h"
#include "platform/message_box/message_box_script.h"
#include "platform/message_box/screen_message_box.h"
#include "platform/obex/device_bag.h"
#include "platform/obex/obex_registry.h"
#include "platform/testing/obex_discovery.h"
#include "sending/ObexConnection.h"
#include "sending/ObexSender.h"
#include "tests/support/headless_device.h"

namespace {

// The service that makes the picker label a peer ObexPush and enable Ok. The first test also
// stores it in lower case and expects the same label, so the comparison must ignore case.
constexpr const wchar_t* kPush = L"{00001105-0000-1000-8000-00805F9B34FB}";

DWORD RadioMode()
{
    DWORD mode = 99;
    BthGetMode(&mode);
    return mode;
}

// A peer key with the values given; a null text leaves the value out.
void AddPeer(const std::wstring& key, const wchar_t* name, const wchar_t* address, const wchar_t* service)
{
    HKEY peer = nullptr;
    std::wstring path = std::wstring(platform::obex::kNeighbourhoodKey) + L"\\" + key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &peer, nullptr),
              ERROR_SUCCESS);
    // The byte count includes the terminator, so an empty text is stored as one wide character.
    // That keeps a blank name distinct from a missing one, which the picker labels differently.
    auto set = [&](const wchar_t* value, const wchar_t* text) {
        if (text)
            RegSetValueExW(peer, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                           static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    };
    set(L"Name", name);
    set(L"Address", address);
    set(L"ServiceUUID", service);
    RegCloseKey(peer);
}

// Stores a number where the picker expects a text. The key is opened, not created, so AddPeer must
// have run for it first; a value already there is replaced.
void SetPeerNumber(const std::wstring& key, const wchar_t* value, DWORD number)
{
    HKEY peer = nullptr;
    std::wstring path = std::wstring(platform::obex::kNeighbourhoodKey) + L"\\" + key;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &peer);
    RegSetValueExW(peer, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    RegCloseKey(peer);
}

// This is how a test makes a device leave. The result is not checked, so the key need not exist.
void RemovePeer(const std::wstring& key)
{
    HKEY neighbourhood = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, platform::obex::kNeighbourhoodKey, 0, KEY_ALL_ACCESS, &neighbourhood);
    RegDeleteKeyW(neighbourhood, key.c_str());
    RegCloseKey(neighbourhood);
}

// The picker: the one dialog on the screen (it has no title).
HWND Picker() { return FindWindowW(WC_DIALOG, nullptr); }

// Reads the list box of the open picker, top to bottom. It has to run in a script step, while
// ChooseDevice still shows the dialog that Picker() looks for.
std::vector<std::wstring> ListedItems()
{
    std::vector<std::wstring> items;
    HWND list = GetDlgItem(Picker(), ObexSender::kListId);
    LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

POINT CentreOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// LB_GETITEMRECT answers in the list's client coordinates, unlike GetWindowRect, so the centre is
// converted to the screen before it is tapped. The index counts from 0 in list order.
POINT ItemPoint(int index)
{
    HWND list = GetDlgItem(Picker(), ObexSender::kListId);
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    POINT point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(list, &point);
    return point;
}

int BoxesWith(const std::wstring& text)
{
    int count = 0;
    for (const auto& record : platform::RecordedMessageBoxes())
        count += record.request.text == text;
    return count;
}

// Each test queues its steps and then calls Choose(), which blocks in the picker's loop while they
// play. What the picker shows must be copied out by Call steps and checked afterwards.
class ObexPickerTest : public test_support::HeadlessDeviceTest {
protected:
    // The radio starts switched on, so the OBEX object is made on the first tick without the
    // ten-second wait; tests of other modes set theirs over this one.
    void SetUp() override { BthSetMode(BTH_CONNECTABLE); }

    // Runs ChooseDevice with the script queued before; the connection it gave, deleted.
    bool Choose()
    {
        // Returns once the picker has closed, so the script has to end with a tap that closes it.
        // The connection belongs to the caller, and deleting a null one does nothing.
        ObexConnection* connection = sender->ChooseDevice(nullptr, nullptr);
        bool bound = connection != nullptr;
        delete connection;
        return bound;
    }

    // The steps that bring a picker whose radio is on to a refreshed list.
    void ToRefreshedList()
    {
        // The first tick makes the OBEX object and the second starts the search. SettleDiscovery
        // comes before the third period because that tick is the one that fills the list.
        screen.Script()
            .AdvanceClock(ObexSender::kPickerPeriod)
            .AdvanceClock(ObexSender::kPickerPeriod)
            .Call([] { platform::testing::SettleDiscovery(); })
            .AdvanceClock(ObexSender::kPickerPeriod);
    }
    void Tap(std::function<POINT()> where)
    {
        // The point is found when the step runs, inside the picker's loop.
        screen.Script().Call([where] {
            // Down and up go to the same point, which makes a tap. The finder is captured by value
            // because the step runs after Tap() has returned.
            POINT at = where();
            platform::QueueStylus(platform::StylusAction::Down, at);
            platform::QueueStylus(platform::StylusAction::Up, at);
        });
    }
    void TapOk()
    {
        Tap([] { return CentreOf(GetDlgItem(Picker(), IDOK)); });
    }
    void TapCancel()
    {
        Tap([] { return CentreOf(GetDlgItem(Picker(), IDCANCEL)); });
    }

    // Held by pointer so that a test can destroy the sender before it reads the radio mode, or
    // start over with a fresh one.
    std::unique_ptr<ObexSender> sender = std::make_unique<ObexSender>();
};

// Six peers go in and five are listed: "c" is left out because it names a different service, while
// "b", which names none, stays in the list as N/A.
TEST_F(ObexPickerTest, RadioAlreadyOnSearchesOnTheSecondTickAndListsWhatOffersPush)
{
    AddPeer(L"a", L"Phone", L"127.0.0.1:9", L"{00001105-0000-1000-8000-00805f9b34fb}");   // lower case
    AddPeer(L"b", L"Tablet", L"127.0.0.1:9", nullptr);                                    // no service
    AddPeer(L"c", L"Headset", L"127.0.0.1:9", L"{0000111E-0000-1000-8000-00805F9B34FB}"); // hands-free only
    AddPeer(L"d", L"", L"10.0.0.7:650", kPush);                                           // blank name
    AddPeer(L"e", nullptr, L"10.0.0.8:650", kPush);                                       // no name at all
    AddPeer(L"f", nullptr, L"10.0.0.9:650", kPush);
    SetPeerNumber(L"f", L"Name", 7); // a number for a name

    std::vector<std::wstring> afterFirst, afterSecond, listed;
    // This and the state below start at values the checks reject, so a step that never ran cannot
    // pass for a result.
    bool okEnabled = false;
    int stateAfterFirst = -1;
    screen.Script()
        .AdvanceClock(ObexSender::kPickerPeriod)
        .Call([&] {
            afterFirst = ListedItems();
            stateAfterFirst = sender->GetState();
        })
        .AdvanceClock(ObexSender::kPickerPeriod)
        .Call([&] { afterSecond = ListedItems(); })
        .Call([] { platform::testing::SettleDiscovery(); })
        .AdvanceClock(ObexSender::kPickerPeriod)
        .Call([&] {
            listed = ListedItems();
            okEnabled = IsWindowEnabled(GetDlgItem(Picker(), IDOK));
        });
    TapCancel();
    EXPECT_FALSE(Choose());

    EXPECT_EQ(afterFirst, std::vector<std::wstring>{L"Turning on Bluetooth..."});
    EXPECT_EQ(stateAfterFirst, ObexSender::kObexReady) << "the OBEX object is made at once when the radio is on";
    EXPECT_EQ(afterSecond, std::vector<std::wstring>{L"Searching..."});
    // The last three take different fallbacks: a blank name shows the address, a missing name
    // shows N/A, and a name of the wrong registry type shows an [Unknown] text.
    std::vector<std::wstring> expected = {L"Phone (ObexPush)", L"Tablet (N/A)", L"10.0.0.7:650 (ObexPush)",
                                          L"N/A (ObexPush)", L"[Unknown 3] (ObexPush)"};
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(screen.ScriptDone()) << screen.ScriptFailure();
    // The mode is read once the sender is gone, when the radio has to be as the picker found it.
    sender.reset();
    EXPECT_EQ(RadioMode(), static_cast<DWORD>(BTH_CONNECTABLE));
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST_F(ObexPickerTest, RadioOffIsTurnedOnWaitedForTenSecondsAndTurnedOffAgain)
{
    BthSetMode(BTH_POWER_OFF);
    std::vector<int> states;
    DWORD modeDuring = 99;
    auto note = [&] { states.push_back(sender->GetState()); };
    // One period is 0.4 s and the wait 10 s, counted from the first tick. The second step ends at
    // 9.6 s and the third at 10 s, which pins the end of the wait to one tick.
    screen.Script()
        .AdvanceClock(ObexSender::kPickerPeriod) // radio switched on, the wait starts
        .Call([&] {
            note();
            modeDuring = RadioMode();
        })
        .AdvanceClock(ObexSender::kRadioWait - ObexSender::kPickerPeriod) // 9.6 s of the wait gone
        .Call(note)
        .AdvanceClock(ObexSender::kPickerPeriod) // 10 s: the OBEX object
        .Call(note);
    TapCancel();
    EXPECT_FALSE(Choose());

    EXPECT_EQ(modeDuring, static_cast<DWORD>(BTH_DISCOVERABLE));
    EXPECT_EQ(states, (std::vector<int>{ObexSender::kWaitForRadio, ObexSender::kWaitForRadio, ObexSender::kObexReady}));
    sender.reset();
    EXPECT_EQ(RadioMode(), static_cast<DWORD>(BTH_POWER_OFF));
}

TEST_F(ObexPickerTest, NoObexObjectShowsOneBoxAtATimeOnTheRetries)
{
    // Requests for the OBEX object now fail. The registration is not tied to this test, so the
    // usual factory is put back below, before other tests need it.
    platform::com::RegisterComClass(CLSID_Obex, [](REFIID, void** object) {
        *object = nullptr;
        return REGDB_E_CLASSNOTREG;
    });
    int open = 0;
    int deepest = 0;
    // Wraps the normal presenter to measure nesting: a second box opened before the first is
    // answered would bring `deepest` to 2. It refers to locals, so the old presenter must be back
    // before the test ends.
    platform::MessageBoxPresenter previous = platform::SetMessageBoxPresenter([&](const auto& request) {
        deepest = std::max(deepest, ++open);
        int answer = platform::ShowMessageBoxOnScreen(request);
        --open;
        return answer;
    });
    // The first box opens at the first tick, and four more ticks pass under it without another.
    // The 10 s advance brings the second box and one further period the third, hence the count of
    // 3 below.
    screen.Script()
        .AdvanceClock(ObexSender::kPickerPeriod)     // radio on: the object is asked for at once
        .AdvanceClock(4 * ObexSender::kPickerPeriod) // the timer goes on under the box
        .Answer(IDOK)
        .AdvanceClock(ObexSender::kRadioWait) // the first tick 10 s on asks again
        .Answer(IDOK)
        .AdvanceClock(ObexSender::kPickerPeriod) // and from then on every tick
        .Answer(IDOK);
    TapCancel();
    EXPECT_FALSE(Choose());
    platform::SetMessageBoxPresenter(previous);
    platform::com::RegisterComClass(CLSID_Obex, &platform::obex::CreateObexObject);

    EXPECT_TRUE(screen.ScriptDone()) << screen.ScriptFailure();
    EXPECT_EQ(deepest, 1) << "a box was stacked on the box of the same step";
    EXPECT_EQ(BoxesWith(L"Error Init OBEX"), 3);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.caption, L"Debug");
}

TEST_F(ObexPickerTest, TheChosenDeviceIsBound)
{
    AddPeer(L"a", L"Laptop", L"127.0.0.1:9", nullptr);
    AddPeer(L"b", L"Phone", L"127.0.0.1:9", kPush);
    ToRefreshedList();
    Tap([] { return ItemPoint(1); });
    TapOk();
    EXPECT_TRUE(Choose());
    EXPECT_TRUE(screen.ScriptDone()) << screen.ScriptFailure();
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

TEST_F(ObexPickerTest, OkWithoutAPushDeviceChosenEndsWithoutADevice)
{
    struct Case {
        int tapItem; // -1: no item tapped
        const char* why;
    };
    for (Case c : {Case{-1, "Ok is enabled by the push device, yet nothing is selected"},
                   Case{0, "the item offers no push: it carries no device"}}) {
        SCOPED_TRACE(c.why);
        sender = std::make_unique<ObexSender>();
        RemovePeer(L"a");
        RemovePeer(L"b");
        AddPeer(L"a", L"Laptop", L"127.0.0.1:9", nullptr);
        AddPeer(L"b", L"Phone", L"127.0.0.1:9", kPush);
        ToRefreshedList();
        if (c.tapItem >= 0)
            Tap([i = c.tapItem] { return ItemPoint(i); });
        TapOk();
        EXPECT_FALSE(Choose());
        EXPECT_TRUE(screen.ScriptDone()) << screen.ScriptFailure();
        EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    }
}

TEST_F(ObexPickerTest, ADeviceThatLeavesWhileShownIsDroppedAtTheNextTick)
{
    AddPeer(L"a", L"Phone", L"127.0.0.1:9", kPush);
    std::vector<std::wstring> afterLeaving;
    bool okEnabled = true;
    ToRefreshedList();
    Tap([] { return ItemPoint(0); });
    screen.Script()
        .Call([] {
            RemovePeer(L"a");
            platform::testing::SettleDiscovery();
        })
        .AdvanceClock(ObexSender::kPickerPeriod)
        .Call([&] {
            afterLeaving = ListedItems();
            okEnabled = IsWindowEnabled(GetDlgItem(Picker(), IDOK));
        });
    TapCancel();
    EXPECT_FALSE(Choose());
    EXPECT_TRUE(afterLeaving.empty());
    EXPECT_FALSE(okEnabled);
}

TEST_F(ObexPickerTest, OkOnADeviceThatLeftBeforeTheRefreshStillHoldsItsBag)
{
    // The departure releases the device list's reference; the listed item keeps its own, so the
    // choice refers to a live bag (the sanitizer build checks it).
    AddPeer(L"a", L"Phone", L"127.0.0.1:9", kPush);
    ToRefreshedList();
    Tap([] { return ItemPoint(0); });
    // The clock is not advanced between the departure and the tap on Ok, so the picker has had no
    // tick to drop the row.
    screen.Script().Call([] {
        RemovePeer(L"a");
        platform::testing::SettleDiscovery();
    });
    TapOk();
    EXPECT_TRUE(Choose());
    EXPECT_TRUE(screen.ScriptDone()) << screen.ScriptFailure();
}

TEST_F(ObexPickerTest, ADeviceThatCannotBeBoundSaysSo)
{
    AddPeer(L"a", L"Phone", L"no:such:address", kPush);
    ToRefreshedList();
    Tap([] { return ItemPoint(0); });
    TapOk();
    EXPECT_FALSE(Choose());
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"Can't connect");
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.caption, L"ObexConnect");
}

TEST_F(ObexPickerTest, CancelBeforeTheFirstTickLeavesTheRadioAlone)
{
    // No mode was read, so none is given back: a discoverable radio stays discoverable.
    BthSetMode(BTH_DISCOVERABLE);
    TapCancel();
    EXPECT_FALSE(Choose());
    EXPECT_EQ(sender->GetState(), ObexSender::kCheckRadio);
    sender.reset();
    EXPECT_EQ(RadioMode(), static_cast<DWORD>(BTH_DISCOVERABLE));
}

TEST(ObexSenderSink, AnswersForItsOwnInterfacesOnly)
{
    ObexSender sender;
    void* object = nullptr;
    EXPECT_EQ(sender.QueryInterface(IID_IObexSink, nullptr), E_POINTER);
    EXPECT_EQ(sender.QueryInterface(IID_IObexSink, &object), S_OK);
    EXPECT_EQ(object, static_cast<IObexSink*>(&sender));
    EXPECT_EQ(sender.QueryInterface(IID_IUnknown, &object), S_OK);
    // `object` still points to the sender here, so the null check that follows shows that a
    // refused query clears the pointer.
    EXPECT_EQ(sender.QueryInterface(IID_IPropertyBag, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // Two queries succeeded and two failed. With a count that starts at 0 and grows by one for a
    // success, it stands at 2, so the releases give 1 and then 0.
    EXPECT_EQ(sender.Release(), 1u);
    EXPECT_EQ(sender.Release(), 0u) << "the count only counts; the sender lives on its creator's stack";
}

} // namespace
