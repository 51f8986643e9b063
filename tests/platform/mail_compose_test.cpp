// MailComposeMessage: the draft in the account's Maildir, read back by Python's mailbox and email
// modules and unpacked by munpack, and the desktop's composer started for mail accounts only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device.h"
#include "platform/messaging/message_stores.h"
#include "platform/program_locale.h"
#include "platform/testing/started_programs.h"
#include "platform/win32.h"
#include "tests/support/mail_drafts.h"
#include "tests/support/recording_programs.h"

namespace {

namespace fs = std::filesystem;
using test_support::DraftView;
using Arguments = std::vector<std::string>;

// Runs MailComposeMessage against a throwaway device root and checks its two results: the draft
// stored under the account's folder and the arguments given to xdg-email. The fixture creates the
// root, the accounts and the work file, and each test fills a request with Request, sends it and
// reads the draft back through independent mail tools. Refused or failed requests must leave
// neither a draft nor a temporary file. This constant is the device's path of the work file, which
// SetUp writes at the matching place below the root.
constexpr const wchar_t* kWorkFile = L"\\Program Files\\Scrivelark\\tmpmms.jpg";

// A device with a mail account of a plain name, one whose name and address are not ASCII, and the
// MMS and SMS stores; a work file of bytes that a text conversion would damage.
class MailCompose : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Account names are matched without regard to case in the program's Unicode locale.
        ASSERT_TRUE(platform::UseProgramLocale());
        // mkdtemp replaces the six X characters in place, so the pattern holds the real folder
        // name afterwards.
        std::string pattern = (fs::temp_directory_path() / "scrivelark-compose-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Saved before the change because the device root is shared by the whole process and
        // TearDown has to put it back.
        previousRoot = platform::DeviceRoot();
        platform::SetDeviceRoot(root);
        test_support::AddMessageStore(L"Work", L"Work", L"SMTP", L"sketcher@example.org");
        // The folder name and the account name differ here on purpose: requests name "Büro Ärger",
        // while the draft is looked for under "Buero".
        test_support::AddMessageStore(L"Buero", L"Büro Ärger", L"IMAP4", L"jörg@bücher.example");
        test_support::AddMessageStore(L"MMS", L"MMS", L"MMS");
        test_support::AddMessageStore(L"SMS", L"SMS", L"SMS");
        fs::create_directories(root + "/Program Files/Scrivelark");
        // Multiplying by 7 runs through all 256 byte values in every full block of 256, and i /
        // 256 shifts each block by one: byte 0 is 0, byte 1 is 7, byte 256 is 1. Zero bytes and
        // bytes above 127 are therefore included.
        for (int i = 0; i < 3000; ++i)
            workBytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
        // Bare line ends, a line holding only a dot and a line starting with "From " are what mail
        // transport and mailbox formats tend to alter. With these 13 bytes the file has 3013, one
        // more than a multiple of 3, so its base64 form ends in padding.
        workBytes += "\r\n\n\r.\nFrom x\n";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before a test attaches it.
        std::ofstream(root + "/Program Files/Scrivelark/tmpmms.jpg", std::ios::binary) << workBytes;
    }
    void TearDown() override
    {
        // A started program may still be using files below the root, so it has to end before the
        // folder is removed.
        platform::testing::WaitForStartedPrograms();
        platform::SetDeviceRoot(previousRoot);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::string Drafts(const std::string& folder) const { return root + "/Windows/Messaging/" + folder + "/Drafts"; }

    // The request as the program fills it: zero, then the members it sets.
    static MAILCOMPOSEMSG Request(LPCWSTR to, LPCWSTR subject, LPCWSTR attachment, LPCWSTR account,
                                  LPCWSTR messageClass = nullptr)
    {
        // The request only points at the caller's strings, which must outlive the call; the tests
        // pass literals. Members not set here, such as pszCc, stay null.
        MAILCOMPOSEMSG request{};
        request.cbSize = sizeof(request);
        request.dwFlags = MCF_ACCOUNT_IS_NAME;
        request.pszTo = to;
        request.pszSubject = subject;
        request.pszBody = L"";
        request.pszAttachments = attachment;
        request.cAttachments = attachment ? 1 : 0;
        request.pszAccount = account;
        request.pszMsgClass = messageClass;
        return request;
    }

    // Members are built before SetUp and destroyed after TearDown, so calls are recorded for the
    // whole test.
    test_support::RecordingPrograms programs{{"xdg-email", "xdg-open"}};
    std::string root;
    std::string previousRoot;
    std::string workBytes;
};

TEST_F(MailCompose, DraftReadsBackWithItsHeadersAndTheAttachmentByteForByte)
{
    MAILCOMPOSEMSG request = Request(L"upload@example.net", L"Facebook Upload", kWorkFile, L"work");
    // The semicolon inside the quotes belongs to the name and only the comma separates, so this is
    // two recipients. The draft keeps the names, while the composer gets one --cc with a bare
    // address for each.
    request.pszCc = L"\"Doe; Jane\" <jane@example.com>, max@example.com";
    request.pszBody = L"Zeichnung\nzweite Zeile";
    ASSERT_EQ(MailComposeMessage(&request), S_OK);

    std::string unpacked = root + "/unpacked";
    fs::create_directories(unpacked);
    std::vector<DraftView> drafts = test_support::ReadDrafts(Drafts("Work"), unpacked);
    ASSERT_EQ(drafts.size(), 1u);
    DraftView& draft = drafts[0];
    // In a Maildir, flagged messages belong in cur, and D is the flag for a draft.
    EXPECT_EQ(draft["subdir"], "cur");
    EXPECT_EQ(draft["flags"], "D");
    EXPECT_EQ(draft["defects"], "0");
    EXPECT_EQ(draft["From"], "Work <sketcher@example.org>");
    EXPECT_EQ(draft["To"], "upload@example.net");
    EXPECT_EQ(draft["Cc"], "\"Doe; Jane\" <jane@example.com>, max@example.com");
    EXPECT_EQ(draft["Subject"], "Facebook Upload");
    EXPECT_EQ(draft["MIME-Version"], "1.0");
    EXPECT_EQ(draft["has.Date"], "True");
    EXPECT_EQ(draft["has.Message-ID"], "True");
    EXPECT_EQ(draft["Content-Type"], "multipart/mixed");
    EXPECT_EQ(draft["body"], "Zeichnung\nzweite Zeile");
    ASSERT_EQ(draft["attachments"], "1");
    // The work file's bytes are no JPEG picture, so the type can only come from the file name's
    // extension.
    EXPECT_EQ(draft["attachment.0.type"], "image/jpeg");
    EXPECT_EQ(draft["attachment.0.filename"], "tmpmms.jpg");
    EXPECT_EQ(draft["attachment.0.disposition"], "attachment");
    EXPECT_EQ(draft["attachment.0.encoding"], "base64");
    EXPECT_EQ(test_support::ReadHostFile(unpacked + "/0.0"), workBytes);

    // munpack, the mail tools' own unpacker, gives the work file back under its name.
    std::vector<std::string> files = test_support::DraftFiles(Drafts("Work"));
    ASSERT_EQ(files.size(), 1u);
    std::vector<std::string> written = test_support::Munpack(files[0], root + "/munpack");
    // Beside the picture munpack keeps the text part as the picture's description.
    ASSERT_EQ(written, (Arguments{root + "/munpack/tmpmms.desc", root + "/munpack/tmpmms.jpg"}));
    EXPECT_EQ(test_support::ReadHostFile(written[1]), workBytes);

    // The composer runs on the host, so the device path of the attachment has to reach it as a
    // host path.
    EXPECT_EQ(
        programs.Calls("xdg-email"),
        (std::vector<Arguments>{{"--utf8", "--to", "upload@example.net", "--cc", "jane@example.com", "--cc",
                                 "max@example.com", "--subject", "Facebook Upload", "--body", "Zeichnung\nzweite Zeile",
                                 "--attach", root + "/Program Files/Scrivelark/tmpmms.jpg"}}));
}

// The account is asked for in lower case, so Ü and Ä must match ü and ä, which needs the locale
// set in SetUp. Unlike the draft, the composer gets the domain unconverted, and an empty body adds
// no --body argument.
TEST_F(MailCompose, NonAsciiAccountAddressesAndFileNamesSurvive)
{
    fs::copy_file(root + "/Program Files/Scrivelark/tmpmms.jpg", root + "/Program Files/Scrivelark/Skizze ä.png");
    MAILCOMPOSEMSG request =
        Request(L"Zoë <zoë@exämple.org>", L"Grüße ☺", L"\\Program Files\\Scrivelark\\Skizze ä.png", L"büro ärger");
    ASSERT_EQ(MailComposeMessage(&request), S_OK);
    std::vector<DraftView> drafts = test_support::ReadDrafts(Drafts("Buero"));
    ASSERT_EQ(drafts.size(), 1u);
    DraftView& draft = drafts[0];
    EXPECT_EQ(draft["defects"], "0");
    EXPECT_EQ(draft["From.name"], "Büro Ärger");
    // The local part stays UTF-8; the domain is written in its ASCII form (IDNA), the same domain.
    EXPECT_EQ(draft["From.addr"], "jörg@xn--bcher-kva.example");
    EXPECT_EQ(draft["To.addrs"], "zoë@xn--exmple-cua.org");
    EXPECT_EQ(draft["Subject"], "Grüße ☺");
    EXPECT_EQ(draft["attachment.0.type"], "image/png");
    EXPECT_EQ(draft["attachment.0.filename"], "Skizze ä.png");
    EXPECT_EQ(programs.Calls("xdg-email"),
              (std::vector<Arguments>{{"--utf8", "--to", "zoë@exämple.org", "--subject", "Grüße ☺", "--attach",
                                       root + "/Program Files/Scrivelark/Skizze ä.png"}}));
}

TEST_F(MailCompose, MmsAndSmsAccountsKeepTheirDraftsWithoutTheComposer)
{
    // Without a message class, the account's own transport is enough to keep the composer from
    // starting; the other two requests set the class IPM.MMS.
    MAILCOMPOSEMSG mms = Request(L"", L"", kWorkFile, L"MMS");
    MAILCOMPOSEMSG sms = Request(L"", L"", kWorkFile, L"SMS", L"IPM.MMS");
    // An MMS of a mail store is not mail either.
    MAILCOMPOSEMSG mmsOfMail = Request(L"", L"", kWorkFile, L"Work", L"IPM.MMS");
    for (MAILCOMPOSEMSG* request : {&mms, &sms, &mmsOfMail})
        ASSERT_EQ(MailComposeMessage(request), S_OK);
    for (const char* store : {"MMS", "SMS", "Work"}) {
        std::vector<DraftView> drafts = test_support::ReadDrafts(Drafts(store));
        ASSERT_EQ(drafts.size(), 1u) << store;
        EXPECT_EQ(drafts[0]["attachment.0.filename"], "tmpmms.jpg") << store;
        EXPECT_EQ(drafts[0]["To"], "") << store;
    }
    EXPECT_TRUE(programs.Calls("xdg-email").empty());
}

struct RefusedCase {
    const char* why;
    LPCWSTR to;
    LPCWSTR subject;
    LPCWSTR attachment;
    LPCWSTR account;
    HRESULT result;
};

TEST_F(MailCompose, RefusedRequestsWriteNothingAndStartNothing)
{
    // A broken account name has to give E_INVALIDARG and a well-formed unknown one
    // MAPI_E_NOT_FOUND, so the two stay distinct. The line separator's literal is split because b
    // is a hex digit and would otherwise become part of the escape.
    const RefusedCase cases[] = {
        {"address with a line break", L"upload@example.net\r\nBcc: all@example.org", L"Facebook Upload", kWorkFile,
         L"Work", E_INVALIDARG},
        {"address with a lone line feed", L"a@example.org\nX: y", L"s", kWorkFile, L"Work", E_INVALIDARG},
        {"subject with a line break", L"a@example.org", L"Hi\r\nBcc: all@example.org", kWorkFile, L"Work",
         E_INVALIDARG},
        {"subject with a tab", L"a@example.org", L"a\tb", kWorkFile, L"Work", E_INVALIDARG},
        {"subject with a line separator", L"a@example.org",
         L"a\x2028"
         L"b",
         kWorkFile, L"Work", E_INVALIDARG},
        {"not an address", L"no address here", L"s", kWorkFile, L"Work", E_INVALIDARG},
        {"second part not an address", L"a@example.org; nobody", L"s", kWorkFile, L"Work", E_INVALIDARG},
        {"account with a line break", L"a@example.org", L"s", kWorkFile, L"Work\n", E_INVALIDARG},
        {"no account", L"a@example.org", L"s", kWorkFile, nullptr, E_INVALIDARG},
        {"unknown account", L"a@example.org", L"s", kWorkFile, L"Home", MAPI_E_NOT_FOUND},
        {"missing attachment", L"a@example.org", L"s", L"\\Program Files\\Scrivelark\\none.jpg", L"Work",
         STG_E_FILENOTFOUND},
        {"folder as attachment", L"a@example.org", L"s", L"\\Program Files", L"Work", STG_E_FILENOTFOUND},
    };
    for (const RefusedCase& c : cases) {
        MAILCOMPOSEMSG request = Request(c.to, c.subject, c.attachment, c.account);
        EXPECT_EQ(MailComposeMessage(&request), c.result) << c.why;
    }
    MAILCOMPOSEMSG wrongSize = Request(L"", L"", kWorkFile, L"Work");
    wrongSize.cbSize = 40;
    EXPECT_EQ(MailComposeMessage(&wrongSize), E_INVALIDARG);
    EXPECT_EQ(MailComposeMessage(nullptr), E_INVALIDARG);

    EXPECT_TRUE(test_support::DraftFiles(Drafts("Work")).empty());
    // Maildir writers create a message in tmp before moving it into place, so a leftover here
    // would show a draft begun and abandoned. is_empty throws if the folder does not exist.
    EXPECT_TRUE(fs::is_empty(Drafts("Work") + "/tmp"));
    EXPECT_TRUE(programs.Calls("xdg-email").empty());
}

TEST_F(MailCompose, DeviceSizeAndTransportNamesAreTaken)
{
    // Here the account is given by transport: "smtp" matches the SMTP of the Work store, again
    // without regard to case.
    MAILCOMPOSEMSG request = Request(L"a@example.org", L"", kWorkFile, L"smtp");
    // The seven string pointers alone take 56 bytes where pointers have 8, so 44 is not the host's
    // own size, yet it must be accepted. Only the stated size changes; the members keep the host's
    // layout.
    request.cbSize = 44;
    request.dwFlags = MCF_ACCOUNT_IS_TRANSPORT;
    ASSERT_EQ(MailComposeMessage(&request), S_OK);
    EXPECT_EQ(test_support::ReadDrafts(Drafts("Work")).size(), 1u);
}

// A failure leaves no draft behind, so that trying again never stores a second one.
TEST_F(MailCompose, MissingComposerIsAFailureAndLeavesNoDraft)
{
    // This has to come before the removal: PATH must name a single folder for the next line to use
    // it as a path, and no installed xdg-email may be found instead.
    programs.HideOtherPrograms();
    fs::remove(fs::path(std::getenv("PATH")) / "xdg-email");
    MAILCOMPOSEMSG request = Request(L"a@example.org", L"s", kWorkFile, L"Work");
    EXPECT_EQ(MailComposeMessage(&request), E_FAIL);
    // The second call stands for the user trying again; it must fail in the same way and add no
    // draft.
    EXPECT_EQ(MailComposeMessage(&request), E_FAIL);
    EXPECT_TRUE(test_support::DraftFiles(Drafts("Work")).empty());
    EXPECT_TRUE(fs::is_empty(Drafts("Work") + "/tmp"));
}

} // namespace
