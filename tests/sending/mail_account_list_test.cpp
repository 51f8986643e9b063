// The mail-account list over the device's message stores: the entries' form, the 32-store batch,
// missing properties, and the rule that tells mail accounts from MMS and SMS ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/messaging/message_stores.h"
#include "platform/testing/messaging_outage.h"
#include "sending/MailAccountList.h"
#include "tests/support/headless_device.h"

namespace {

using platform::MessageStoreRecord;

// Lists a device's message stores as text entries through a MAPI session and checks how those
// entries are built, limited and split again. NoStores and AddStore arrange the stores,
// EnumMailAccounts writes one entry for each, and SplitMailAccount cuts an entry back into fields.
// The device has to exist before MAPI is initialised, and the session is released before MAPI is
// shut down. The plain tests at the end need no prepared session: they check the transport rule,
// or make a device and take the MAPI steps themselves.
class MailAccountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
        ASSERT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), S_OK);
    }
    void TearDown() override
    {
        // Null when SetUp stopped before a logon succeeded.
        if (session)
            session->Release();
        MAPIUninitialize();
    }

    // An empty messaging folder: a device whose stores were all removed.
    void NoStores()
    {
        // The folder's presence sets this device apart from a fresh one, which lists three stores.
        // Nothing is deleted here, so call it before the first listing.
        std::filesystem::create_directories(std::filesystem::path(device.Root()) / "Windows" / "Messaging");
    }
    // A std::nullopt leaves the property out of the store altogether, which is how the tests get
    // missing names, transports and GUIDs.
    static void AddStore(const std::wstring& folder, std::optional<std::wstring> name,
                         std::optional<std::wstring> transport, std::optional<GUID> guid)
    {
        // A fatal assertion in a helper returns from the helper only, so the calling test carries
        // on with the store missing.
        ASSERT_TRUE(platform::WriteMessageStore(MessageStoreRecord{folder, name, transport, guid}));
    }

    test_support::HeadlessDevice device;
    IMAPISession* session = nullptr;
    // Starts out filled so that a listing which only appended would give one entry too many.
    MailAccountList accounts{L"stale entry"};
};

// The parts have leading zeros to lose: 0xA must be printed as 000A and 0xBC as 00BC.
constexpr GUID kGuid{0x1105, 0xA, 0xBC, {0, 1, 0x2A, 3, 4, 5, 6, 0xFF}};

TEST_F(MailAccountsTest, AFreshDeviceHasTheThreeStoresOfTheRegistrysTransports)
{
    EXPECT_EQ(EnumMailAccounts(session, accounts, L'~'), 3);
    ASSERT_EQ(accounts.size(), 3u);
    const wchar_t* names[] = {L"ActiveSync", L"MMS", L"SMS"};
    for (int i = 0; i < 3; ++i) {
        MailAccountFields fields = SplitMailAccount(accounts[i]);
        EXPECT_EQ(fields.name, names[i]);
        EXPECT_EQ(fields.transport, names[i]);
        std::wstring entry(static_cast<LPCWSTR>(accounts[i]));
        // The GUID is the last field, so it starts after the last separator. Only its form is
        // checked, not its value.
        std::wstring guid = entry.substr(entry.rfind(L'~') + 1);
        GUID parsed;
        EXPECT_EQ(CLSIDFromString(guid.c_str(), &parsed), S_OK) << "entry " << i;
    }
    // The stores persist: a second listing gives the same GUIDs.
    MailAccountList again;
    EnumMailAccounts(session, again, L'~');
    EXPECT_EQ(again, accounts);
    // Each store has its drafts as a Maildir.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(device.Root()) / "Windows" / "Messaging" /
                                              "ActiveSync" / "Drafts" / "new"));
}

TEST_F(MailAccountsTest, EntriesJoinNameTransportAndGuidWithEmptyFieldsForMissingProperties)
{
    NoStores();
    EXPECT_EQ(EnumMailAccounts(session, accounts, L'~'), 0);
    EXPECT_TRUE(accounts.empty()) << "the list is emptied first";

    AddStore(L"a", L"Work", L"ActiveSync", kGuid);
    AddStore(L"b", L"Home", std::nullopt, kGuid);       // no transport
    AddStore(L"c", std::nullopt, L"SMS", std::nullopt); // neither name nor GUID
    AddStore(L"d", L"x~y", L"IMAP4", kGuid);            // a name holding the separator
    EXPECT_EQ(EnumMailAccounts(session, accounts, L'~'), 4);
    EXPECT_EQ(accounts[0], CString(L"Work~ActiveSync~{00001105-000A-00BC-0001-2A03040506FF}"));
    // A missing field keeps its separators, so the fields stay in place: two in a row for no
    // transport, and "~SMS~" when only the transport is known.
    EXPECT_EQ(accounts[1], CString(L"Home~~{00001105-000A-00BC-0001-2A03040506FF}"));
    EXPECT_EQ(accounts[2], CString(L"~SMS~"));
    // Separators inside a name are not escaped. The entry starts "x~y~IMAP4~", and the split takes
    // the first two fields, so the transport comes out as y.
    MailAccountFields cut = SplitMailAccount(accounts[3]);
    EXPECT_EQ(cut.name, L"x");
    EXPECT_EQ(cut.transport, L"y");

    EnumMailAccounts(session, accounts, L'|');
    EXPECT_EQ(accounts[0], CString(L"Work|ActiveSync|{00001105-000A-00BC-0001-2A03040506FF}"));
}

TEST_F(MailAccountsTest, OnlyTheFirstThirtyTwoStoresAreListed)
{
    NoStores();
    for (int i = 0; i < 40; ++i) {
        wchar_t folder[8];
        // Two digits keep the names in the same order as the numbers, s00 to s39, so the 32nd
        // store is s31.
        std::swprintf(folder, 8, L"s%02d", i);
        AddStore(folder, folder, L"POP3", kGuid);
    }
    EXPECT_EQ(EnumMailAccounts(session, accounts, L'~'), 32);
    EXPECT_EQ(SplitMailAccount(accounts.back()).name, L"s31");
}

TEST_F(MailAccountsTest, NonAsciiNamesSurviveTheStoreFile)
{
    NoStores();
    // The folder name is non-ASCII as well, so the path is tested along with the stored text.
    AddStore(L"ü", L"Zoë’s mail", L"ActiveSync", kGuid);
    EnumMailAccounts(session, accounts, L'~');
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(SplitMailAccount(accounts[0]).name, L"Zoë’s mail");
}

TEST(MailTransportRule, MmsAndSmsInAnyCaseAreNotMailAccounts)
{
    // The first three letters decide, whatever their case: "mms provider" is refused, while "MSS"
    // and the two-letter "MM" pass.
    struct Case {
        const wchar_t* transport;
        bool mail;
    } cases[] = {
        {L"ActiveSync", true}, {L"MMS", false}, {L"mms provider", false}, {L"SmS", false},
        {L"sMSx", false},      {L"", true}, // shorter than three letters compares as unequal
        {L"MM", true},         {L"S", true},    {L"MSS", true},           {L"IMAP4", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMailTransport(c.transport), c.mail) << c.transport;
}

TEST(Messaging, LogonNeedsInitialisationAndTestsCanMakeEitherFail)
{
    test_support::HeadlessDevice device;
    IMAPISession* session = nullptr;
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), MAPI_E_NOT_INITIALIZED);
    // The first flag makes MAPIInitialize fail and the second MAPILogonEx, so each step can be
    // failed alone.
    platform::testing::SetMessagingFailures(true, false);
    EXPECT_LT(MAPIInitialize(nullptr), 0);
    platform::testing::SetMessagingFailures(false, true);
    ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
    EXPECT_LT(MAPILogonEx(0, nullptr, nullptr, 0, &session), 0);
    // A failed logon leaves the pointer null, so there is no session to release.
    EXPECT_EQ(session, nullptr);
    MAPIUninitialize();
    // Switched off again so that later tests in this process do not meet the forced failures.
    platform::testing::SetMessagingFailures(false, false);
}

TEST(Messaging, EntryIdsThatNameNoStoreAreRefused)
{
    test_support::HeadlessDevice device;
    ASSERT_EQ(MAPIInitialize(nullptr), S_OK);
    IMAPISession* session = nullptr;
    ASSERT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), S_OK);
    IMsgStore* store = nullptr;
    // Four flag bytes as in a MAPI ENTRYID, then two dots, which taken as a folder name would mean
    // the parent folder.
    BYTE id[] = {0, 0, 0, 0, '.', '.'};
    EXPECT_LT(session->OpenMsgStore(0, sizeof id, reinterpret_cast<LPENTRYID>(id), nullptr, 0, &store), 0);
    // The same bytes with a length of 2, too short to hold even the flags.
    EXPECT_LT(session->OpenMsgStore(0, 2, reinterpret_cast<LPENTRYID>(id), nullptr, 0, &store), 0);
    EXPECT_EQ(store, nullptr);
    session->Release();
    MAPIUninitialize();
}

} // namespace
