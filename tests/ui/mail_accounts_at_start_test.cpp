// The mail-account list as the program's start fills it from the device's message stores, and the
// start without messaging: one box, an empty list, and the messaging shut down at exit all the
// same.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/message_box/message_box_script.h"
#include "platform/messaging/message_stores.h"
#include "platform/testing/messaging_outage.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;
using platform::MessageStoreRecord;

constexpr GUID kGuid{0x1105, 0xA, 0xBC, {0, 1, 0x2A, 3, 4, 5, 6, 0xFF}};

// A device whose messaging folder holds exactly the given stores.
void StoresOnDevice(ProgramRun& program, const std::vector<MessageStoreRecord>& stores)
{
    std::filesystem::create_directories(std::filesystem::path(program.Root()) / "Windows" / "Messaging");
    for (const MessageStoreRecord& store : stores)
        ASSERT_TRUE(platform::WriteMessageStore(store));
}

struct Account {
    std::wstring name;
    std::wstring transport;
    bool mail; // offered for e-mail and upload
};

struct StoresCase {
    const char* name;
    std::function<void(ProgramRun&)> setUp; // null: the stores of a fresh device
    std::vector<Account> first;             // the first entries of the list
    std::size_t count;
};

void PrintTo(const StoresCase& c, std::ostream* os) { *os << c.name; }

std::vector<MessageStoreRecord> ManyStores(int count)
{
    std::vector<MessageStoreRecord> stores;
    for (int i = 0; i < count; ++i) {
        wchar_t name[8];
        std::swprintf(name, 8, L"s%02d", i);
        stores.push_back(MessageStoreRecord{name, name, L"POP3", kGuid});
    }
    return stores;
}

class AccountsAtStart : public ::testing::TestWithParam<StoresCase> {};

TEST_P(AccountsAtStart, ListOneEntryPerStoreUpToThirtyTwo)
{
    const StoresCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    if (c.setUp)
        c.setUp(program);
    platform::ClearRecordedMessageBoxes();
    MailAccountList accounts;
    program.Screen().Script().Call([&] {
        accounts = GetVellumoraApp()->m_accounts;
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    EXPECT_EQ(accounts.size(), c.count);
    for (std::size_t i = 0; i < c.first.size() && i < accounts.size(); ++i) {
        MailAccountFields fields = SplitMailAccount(accounts[i]);
        EXPECT_EQ(fields.name, c.first[i].name) << "entry " << i;
        EXPECT_EQ(fields.transport, c.first[i].transport) << "entry " << i;
        EXPECT_EQ(IsMailTransport(fields.transport), c.first[i].mail) << "entry " << i;
    }
    // The messaging was shut down at exit: a logon now finds it uninitialised.
    IMAPISession* session = nullptr;
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), MAPI_E_NOT_INITIALIZED);
}

INSTANTIATE_TEST_SUITE_P(
    Program, AccountsAtStart,
    ::testing::Values(
        // A fresh device has the stores of the registry's transports.
        StoresCase{"FreshDevice",
                   nullptr,
                   {{L"ActiveSync", L"ActiveSync", true}, {L"MMS", L"MMS", false}, {L"SMS", L"SMS", false}},
                   3},
        StoresCase{"NoStores", [](ProgramRun& p) { StoresOnDevice(p, {}); }, {}, 0},
        StoresCase{
            "FortyStores", [](ProgramRun& p) { StoresOnDevice(p, ManyStores(40)); }, {{L"s00", L"POP3", true}}, 32},
        // A store without a transport is a mail account; "mms..." and "SmS" in any case are not.
        StoresCase{"Transports",
                   [](ProgramRun& p) {
                       StoresOnDevice(p,
                                      {MessageStoreRecord{L"a", L"Home", std::nullopt, kGuid},
                                       MessageStoreRecord{L"b", L"Carrier", L"mms provider", kGuid},
                                       MessageStoreRecord{L"c", L"Texts", L"SmS", kGuid},
                                       MessageStoreRecord{L"d", L"Work", L"Sm", kGuid}});
                   },
                   {{L"Home", L"", true},
                    {L"Carrier", L"mms provider", false},
                    {L"Texts", L"SmS", false},
                    {L"Work", L"Sm", true}},
                   4}));

struct UnavailableCase {
    const char* name;
    bool initializeFails;
    bool logonFails;
    const wchar_t* box;
};

void PrintTo(const UnavailableCase& c, std::ostream* os) { *os << c.name; }

class MessagingUnavailable : public ::testing::TestWithParam<UnavailableCase> {};

TEST_P(MessagingUnavailable, OneBoxAnEmptyListAndTheProgramRuns)
{
    const UnavailableCase& c = GetParam();
    struct Failures {
        ~Failures() { platform::testing::SetMessagingFailures(false, false); }
    } failures;
    ProgramRun program;
    PlantSettings(program);
    platform::testing::SetMessagingFailures(c.initializeFails, c.logonFails);
    platform::ClearRecordedMessageBoxes();
    std::size_t accounts = 99;
    program.Screen().Script().Answer(IDOK).Call([&] {
        accounts = GetVellumoraApp()->m_accounts.size();
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);
    platform::testing::SetMessagingFailures(false, false);
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    const auto& box = platform::RecordedMessageBoxes()[0].request;
    EXPECT_EQ(box.text, c.box);
    EXPECT_EQ(box.caption, L"Scrive-Lark");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(accounts, 0u);
    IMAPISession* session = nullptr;
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), MAPI_E_NOT_INITIALIZED)
        << "the messaging is shut down at exit";
}

INSTANTIATE_TEST_SUITE_P(Program, MessagingUnavailable,
                         ::testing::Values(UnavailableCase{"Initialisation", true, false, L"Error MAPIInitialize"},
                                           // Logon fails after a good initialisation: only its own box.
                                           UnavailableCase{"Logon", false, true, L"MAPILogonEx"},
                                           // Both would fail: logon is not tried after initialisation failed.
                                           UnavailableCase{"Both", true, true, L"Error MAPIInitialize"}));

} // namespace
