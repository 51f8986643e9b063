// The e-mail, MMS and upload commands run as a user runs them: the account dialog, the draft in
// the account's Maildir read back by Python and munpack, the desktop's composer or mail program
// started with the right arguments, and the send log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/VellumoraIds.h"
#include "platform/device.h"
#include "platform/messaging/message_stores.h"
#include "platform/testing/started_programs.h"
#include "platform/testing/write_budget.h"
#include "platform/win32.h"
#include "settings/Settings.h"
#include "tests/support/character_locale.h"
#include "tests/support/mail_drafts.h"
#include "tests/support/recording_programs.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/program_steps.h"

namespace {

using test_support::ChooseInDialog;

namespace fs = std::filesystem;
using test_support::DraftView;
using Arguments = std::vector<std::string>;

constexpr const wchar_t* kMailtoKey = L"mailto\\Shell\\Open\\Command";

void PostCommand(unsigned command) { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, command, 0); }

int SendErrors()
{
    int count = 0;
    for (const platform::MessageBoxRecord& box : platform::RecordedMessageBoxes())
        count += box.request.text == L"Unable to MailComposeMessage" && box.request.caption == L"Scrive-Lark";
    return count;
}

void SetRegistryString(HKEY root, const wchar_t* path, const wchar_t* value)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, 0, nullptr, &key, &disposition), ERROR_SUCCESS);
    std::wstring text(value);
    ASSERT_EQ(RegSetValueExW(key, L"", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// The send log as text: its byte-order mark checked, its UTF-16LE units turned into characters.
std::wstring ReadSendLog(const std::string& hostPath, bool* byteOrderMark)
{
    std::string bytes = test_support::ReadHostFile(hostPath);
    *byteOrderMark = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    std::wstring text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        unsigned unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            unsigned low = static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3]) << 8;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

// A whole program on a device whose host folder holds a double quote, a dollar sign and a
// semicolon, with the mail accounts Work (plain) and Büro (not ASCII), and the MMS and SMS stores;
// the desktop's composer and opener are recording stand-ins.
class SendMail : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "scrivelark-send \"$HOME;x-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::copy(program.Root(), root, fs::copy_options::recursive);
        platform::SetDeviceRoot(root);
        test_support::AddMessageStore(L"Work", L"Work", L"SMTP", L"sketcher@example.org");
        test_support::AddMessageStore(L"Buero", L"Büro", L"IMAP4", L"jörg@bücher.example");
        test_support::AddMessageStore(L"Texts", L"Texts", L"SMS");
        test_support::AddMessageStore(L"MMS", L"MMS", L"MMS");
        test_support::AddMessageStore(L"SMS", L"SMS", L"SMS");
        platform::ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        platform::testing::WaitForStartedPrograms();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::string Drafts(const std::string& store) const { return root + "/Windows/Messaging/" + store + "/Drafts"; }
    std::string AppFile(const std::string& name) const { return root + "/Program Files/Scrivelark/" + name; }

    // Starts the program, runs `steps` (after the first start's settings question), then exits.
    void RunProgram(const std::function<void(platform::HeadlessScript&)>& steps)
    {
        platform::HeadlessScript script = program.Screen().Script();
        if (!fs::exists(AppFile("Scrivelark.xml")))
            script.Answer(IDOK); // the first start has no settings file yet
        steps(script);
        script.Call([] { ui_test::PostExit(); });
        EXPECT_EQ(program.Run(), 0);
        EXPECT_EQ(program.Screen().ScriptFailure(), "");
        EXPECT_TRUE(program.Screen().ScriptDone());
    }
    // E-mail with the picture format and the account chosen in the dialog.
    void SendEmail(const wchar_t* pictureFormat, const wchar_t* account)
    {
        RunProgram([&](platform::HeadlessScript& script) {
            script.Call([&] {
                GetSettings()->SetEmailImgExt(pictureFormat);
                PostCommand(kCmdSendEmail);
            });
            script.Call([&] { ChooseInDialog(IDC_EMAIL_ACCOUNT_ID, account); }).Key(VK_RETURN);
        });
    }

    static constexpr int IDC_EMAIL_ACCOUNT_ID = 1003;
    ui_test::ProgramRun program;
    test_support::RecordingPrograms programs{{"xdg-email", "xdg-open"}};
    std::string root;
};

struct PictureCase {
    const wchar_t* setting;
    const char* file;
    const char* type;
    const char* magic; // the file's first bytes
};

// One program run a case: the frame makes a settings record at every start.
class SendPicture : public SendMail, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(SendPicture, EmailAttachesTheSketchInThePictureFormatAndOpensTheComposer)
{
    const PictureCase& c = GetParam();
    SendEmail(c.setting, L"Work");
    std::string work = test_support::ReadHostFile(AppFile(c.file));
    ASSERT_EQ(work.rfind(c.magic, 0), 0u);

    std::vector<DraftView> drafts = test_support::ReadDrafts(Drafts("Work"));
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]["From"], "Work <sketcher@example.org>");
    EXPECT_EQ(drafts[0]["To"], "");
    EXPECT_EQ(drafts[0]["Subject"], "");
    ASSERT_EQ(drafts[0]["attachments"], "1");
    EXPECT_EQ(drafts[0]["attachment.0.type"], c.type);
    EXPECT_EQ(drafts[0]["attachment.0.filename"], c.file);
    // munpack gives back the very bytes of the work file.
    std::vector<std::string> files = test_support::DraftFiles(Drafts("Work"));
    ASSERT_EQ(files.size(), 1u);
    test_support::Munpack(files[0], root + "/unpacked");
    EXPECT_EQ(test_support::ReadHostFile(root + "/unpacked/" + c.file), work);
    // The composer gets the work file, and nothing else: the message has no recipient or subject.
    EXPECT_EQ(programs.Calls("xdg-email"), (std::vector<Arguments>{{"--utf8", "--attach", AppFile(c.file)}}));
    EXPECT_EQ(SendErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SendPicture,
    ::testing::Values(PictureCase{L"BMP", "tmpmms.bmp", "image/bmp", "BM"}, // upper case, as the System page stores it
                      PictureCase{L"png", "tmpmms.png", "image/png", "\x89PNG"},
                      PictureCase{L"JPG", "tmpmms.jpg", "image/jpeg", "\xFF\xD8"},
                      PictureCase{L"gif", "tmpmms.jpg", "image/jpeg", "\xFF\xD8"})); // anything else is JPEG

TEST_F(SendMail, EmailDialogListsMailAccountsAndMailtoAndCancelSendsNothing)
{
    std::vector<std::wstring> items;
    RunProgram([&](platform::HeadlessScript& script) {
        script.Call([] { PostCommand(kCmdSendEmail); });
        script.Call([&] { items = test_support::ComboItems(::GetActiveWindow(), IDC_EMAIL_ACCOUNT_ID); })
            .Key(VK_ESCAPE);
    });
    // Sorted without regard to case; Texts (an SMS transport) and the MMS and SMS stores are left out.
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Büro", L"mailto:", L"Work"}));
    EXPECT_TRUE(fs::exists(AppFile("tmpmms.jpg")));
    EXPECT_TRUE(test_support::DraftFiles(Drafts("Work")).empty());
    EXPECT_TRUE(programs.Calls("xdg-email").empty());
    EXPECT_TRUE(programs.Calls("xdg-open").empty());
}

TEST_F(SendMail, EmailThroughAnAccountOfNonAsciiNameAndAddress)
{
    SendEmail(L"jpg", L"Büro");
    std::vector<DraftView> drafts = test_support::ReadDrafts(Drafts("Buero"));
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]["From.name"], "Büro");
    EXPECT_EQ(drafts[0]["From.addr"], "jörg@xn--bcher-kva.example"); // the domain in its ASCII form
    EXPECT_EQ(drafts[0]["defects"], "0");
    EXPECT_EQ(programs.Calls("xdg-email").size(), 1u);
}

struct MailtoCase {
    const char* why;
    const wchar_t* value;
    const wchar_t* cleaned;
    bool composerStarts; // a program the device does not have starts nothing
};

void PrintTo(const MailtoCase& c, std::ostream* os) { *os << c.why; }

// All in capitals, as a user may have typed it.
constexpr MailtoCase kCapitals{"capitals", L"XDG-EMAIL.EXE %1", L"xdg-email.exe", true};

class SendMailto : public SendMail, public ::testing::WithParamInterface<MailtoCase> {
protected:
    // Sends by e-mail to "mailto:" with the case's registry value, and checks the log's lines and
    // the composer started (or not).
    void SendAndCheck();
};

TEST_P(SendMailto, StartsTheRegistrysMailProgramAndLogsHowItFoundIt) { SendAndCheck(); }

// The program's own lower case is the platform's whatever the user's language: the C library's
// under a Turkish locale would lower the I of "EMAIL.EXE" to a dotless i, and the mail program's
// name would no longer be the one the shell knows.
class SendMailtoUnderATurkishLocale : public SendMailto {};

TEST_P(SendMailtoUnderATurkishLocale, StartsTheSameProgramAndLogsTheSame)
{
    std::string scratch = (fs::temp_directory_path() / "scrivelark-locale-XXXXXX").string();
    ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
    bool set = false;
    {
        test_support::CharacterLocale turkish("tr_TR.UTF-8", scratch);
        set = turkish.Set();
        if (set)
            SendAndCheck();
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    if (!set)
        GTEST_SKIP() << "tr_TR.UTF-8 cannot be set on this machine";
}

void SendMailto::SendAndCheck()
{
    const MailtoCase& c = GetParam();
    SetRegistryString(HKEY_CLASSES_ROOT, kMailtoKey, c.value);
    SendEmail(L"jpg", L"mailto:");
    bool byteOrderMark = false;
    EXPECT_EQ(ReadSendLog(AppFile("scrivelog.txt"), &byteOrderMark),
              L"Default MailApp:'" + std::wstring(c.value) + L"'\r\nCleaned MailApp:'" + c.cleaned +
                  L"'\r\nMailTo CmdLine:'-to \"recipient@example.com\" -subject \"Scrivelark Drawing\" -attach "
                  L"\"\\Program Files\\Scrivelark\\tmpmms.jpg\"'\r\n");
    EXPECT_TRUE(byteOrderMark);
    std::vector<std::vector<std::string>> started;
    if (c.composerStarts)
        started.push_back({"--utf8", "--to", "recipient@example.com", "--subject", "Scrivelark Drawing", "--attach",
                           AppFile("tmpmms.jpg")});
    EXPECT_EQ(programs.Calls("xdg-email"), started);
    EXPECT_TRUE(test_support::DraftFiles(Drafts("Work")).empty());
}

INSTANTIATE_TEST_SUITE_P(RegistryValues, SendMailto,
                         ::testing::Values(MailtoCase{"default", L"\"xdg-email.exe\" %1", L"\"xdg-email.exe\"", true},
                                           // Quoted, EXE in capitals, switches after it.
                                           MailtoCase{"quoted", L"\"\\Windows\\TMail.EXE\" -service \"Work\"",
                                                      L"\"\\windows\\tmail.exe\"", false},
                                           MailtoCase{"unquoted", L"\\Windows\\XDG-EMAIL.exe -x",
                                                      L"\\windows\\xdg-email.exe", true},
                                           kCapitals,
                                           // Without ".exe" the value is used whole.
                                           MailtoCase{"whole", L"XDG-Email %1", L"xdg-email %1", false}),
                         [](const ::testing::TestParamInfo<MailtoCase>& info) { return std::string(info.param.why); });
INSTANTIATE_TEST_SUITE_P(RegistryValues, SendMailtoUnderATurkishLocale, ::testing::Values(kCapitals),
                         [](const ::testing::TestParamInfo<MailtoCase>& info) { return std::string(info.param.why); });

// What the last run left in the send log; the log holds this run's lines alone whatever it was.
struct EarlierLogCase {
    const char* why;
    bool exists;
    std::string bytes;
};

class SendLogAfterAnEarlierRun : public SendMail, public ::testing::WithParamInterface<EarlierLogCase> {
protected:
    void LeaveEarlierLog()
    {
        if (GetParam().exists)
            std::ofstream(AppFile("scrivelog.txt"), std::ios::binary) << GetParam().bytes;
    }
};

TEST_P(SendLogAfterAnEarlierRun, HoldsThisRunsLinesOnly)
{
    LeaveEarlierLog();
    SetRegistryString(HKEY_CLASSES_ROOT, kMailtoKey, L"\"xdg-email.exe\" %1");
    SendEmail(L"jpg", L"mailto:");
    bool byteOrderMark = false;
    EXPECT_EQ(ReadSendLog(AppFile("scrivelog.txt"), &byteOrderMark),
              L"Default MailApp:'\"xdg-email.exe\" %1'\r\nCleaned MailApp:'\"xdg-email.exe\"'\r\nMailTo CmdLine:'-to "
              L"\"recipient@example.com\" -subject \"Scrivelark Drawing\" -attach "
              L"\"\\Program Files\\Scrivelark\\tmpmms.jpg\"'\r\n");
    EXPECT_TRUE(byteOrderMark);
}

TEST_P(SendLogAfterAnEarlierRun, HoldsTheMarkAloneWhenNothingIsLogged)
{
    LeaveEarlierLog();
    RunProgram([](platform::HeadlessScript&) {});
    EXPECT_EQ(test_support::ReadHostFile(AppFile("scrivelog.txt")), "\xFF\xFE");
}

INSTANTIATE_TEST_SUITE_P(
    EarlierLogs, SendLogAfterAnEarlierRun,
    ::testing::Values(EarlierLogCase{"none", false, ""},
                      // The last run logged nothing: the file is kept and the lines go after its mark.
                      EarlierLogCase{"mark", true, std::string("\xFF\xFE", 2)},
                      EarlierLogCase{"lines", true, std::string("\xFF\xFEo\0l\0d\0\r\0\n\0", 12)},
                      EarlierLogCase{"empty", true, ""},
                      // Two bytes that are not the mark, and the mark followed by one stray byte.
                      EarlierLogCase{"other", true, "ab"}, EarlierLogCase{"markAndMore", true, "\xFF\xFE\x41"}),
    [](const ::testing::TestParamInfo<EarlierLogCase>& info) { return std::string(info.param.why); });

// A send log in the place of a link to a file elsewhere: the start and every line replace the link
// with the log, and the file it leads to is never written, nor made where it is missing.
struct LinkedLogCase {
    const char* why;
    bool hard;     // a second name of the same file rather than a symbolic link
    bool dangling; // the link leads to no file
};

void PrintTo(const LinkedLogCase& c, std::ostream* os) { *os << c.why; }

class SendLogInPlaceOfALink : public SendMail, public ::testing::WithParamInterface<LinkedLogCase> {
protected:
    void SetUp() override
    {
        SendMail::SetUp();
        std::string pattern = (fs::temp_directory_path() / "scrivelark-outside-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        outside = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(outside, ignored);
        SendMail::TearDown();
    }
    std::string outside;
};

TEST_P(SendLogInPlaceOfALink, ReplacesTheLinkAndLeavesTheFileItLeadsToAlone)
{
    const LinkedLogCase& c = GetParam();
    const std::string diary = outside + "/diary.txt";
    const std::string content = "the user's diary, not a send log\n";
    if (!c.dangling)
        std::ofstream(diary, std::ios::binary) << content;
    if (c.hard)
        fs::create_hard_link(diary, AppFile("scrivelog.txt"));
    else
        fs::create_symlink(diary, AppFile("scrivelog.txt"));
    auto held = [&] { return fs::exists(diary) ? test_support::ReadHostFile(diary) : std::string("(no file)"); };
    const std::string expected = c.dangling ? "(no file)" : content;

    SetRegistryString(HKEY_CLASSES_ROOT, kMailtoKey, L"\"xdg-email.exe\" %1");
    std::string afterStart;
    RunProgram([&](platform::HeadlessScript& script) {
        script.Call([&] {
            afterStart = held();
            GetSettings()->SetEmailImgExt(L"jpg");
            PostCommand(kCmdSendEmail);
        });
        script.Call([&] { ChooseInDialog(IDC_EMAIL_ACCOUNT_ID, L"mailto:"); }).Key(VK_RETURN);
    });
    EXPECT_EQ(afterStart, expected);
    EXPECT_EQ(held(), expected);
    EXPECT_FALSE(fs::is_symlink(AppFile("scrivelog.txt")));
    bool byteOrderMark = false;
    EXPECT_EQ(ReadSendLog(AppFile("scrivelog.txt"), &byteOrderMark).rfind(L"Default MailApp:'", 0), 0u);
    EXPECT_TRUE(byteOrderMark);
}

INSTANTIATE_TEST_SUITE_P(Links, SendLogInPlaceOfALink,
                         ::testing::Values(LinkedLogCase{"symbolic", false, false}, LinkedLogCase{"hard", true, false},
                                           LinkedLogCase{"dangling", false, true}),
                         [](const ::testing::TestParamInfo<LinkedLogCase>& info) {
                             return std::string(info.param.why);
                         });

TEST_F(SendMail, WithoutTheCommandKeyMailtoOpensTheFixedUrlAndLogsNothing)
{
    ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, kMailtoKey), ERROR_SUCCESS);
    SendEmail(L"png", L"mailto:");
    EXPECT_EQ(programs.Calls("xdg-open"),
              (std::vector<Arguments>{{"mailto:recipient@example.com?Subject=Scrivelark%20Drawing&Body=Please%20Review&"
                                       "Attachment=\"/Program%20Files/Scrivelark/tmpmms.jpg\""}}));
    EXPECT_EQ(test_support::ReadHostFile(AppFile("scrivelog.txt")), "\xFF\xFE");
}

TEST_F(SendMail, AnAccountNamedMailtoInCapitalsTakesTheMailProgram)
{
    test_support::AddMessageStore(L"MAILTO:", L"MAILTO:", L"SMTP", L"x@example.org");
    SendEmail(L"jpg", L"MAILTO:");
    EXPECT_TRUE(test_support::DraftFiles(Drafts("MAILTO:")).empty());
    EXPECT_EQ(programs.Calls("xdg-email").size(), 1u);
    bool byteOrderMark = false;
    EXPECT_EQ(
        ReadSendLog(AppFile("scrivelog.txt"), &byteOrderMark).rfind(L"Default MailApp:'\"xdg-email.exe\" %1'\r\n", 0),
        0u);
}

TEST_F(SendMail, MmsGoesToTheMmsStore)
{
    RunProgram([](platform::HeadlessScript& script) {
        script.Call([] {
            EXPECT_EQ(ui_test::View()->GetMmsAccountMode(), 1);
            PostCommand(kCmdSendMms);
        });
    });
    std::vector<DraftView> drafts = test_support::ReadDrafts(Drafts("MMS"));
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]["attachment.0.filename"], "tmpmms.jpg");
    EXPECT_EQ(drafts[0]["attachment.0.type"], "image/jpeg");
    EXPECT_TRUE(test_support::DraftFiles(Drafts("SMS")).empty());
    EXPECT_TRUE(programs.Calls("xdg-email").empty());
    EXPECT_EQ(SendErrors(), 0);
}

TEST_F(SendMail, MmsWithoutAnMmsTransportGoesThroughTheSmsStore)
{
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Inbox\\Svc\\MMS"), ERROR_SUCCESS);
    RunProgram([](platform::HeadlessScript& script) {
        script.Call([] {
            EXPECT_EQ(ui_test::View()->GetMmsAccountMode(), 2);
            PostCommand(kCmdSendMms);
        });
    });
    std::vector<DraftView> drafts = test_support::ReadDrafts(Drafts("SMS"));
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]["attachment.0.filename"], "tmpmms.jpg");
    EXPECT_TRUE(test_support::DraftFiles(Drafts("MMS")).empty());
    EXPECT_TRUE(programs.Calls("xdg-email").empty());
    EXPECT_EQ(SendErrors(), 0);
}

TEST_F(SendMail, UploadMailsTheSketchToTheAddressThroughTheChosenAccount)
{
    RunProgram([](platform::HeadlessScript& script) {
        script.Call([] { PostCommand(kCmdSendFacebook); });
        script.Call([] {
            ChooseInDialog(1075, L"Work");
            ::SetDlgItemTextW(::GetActiveWindow(), 1061, L"  upload@example.net ");
        });
        script.Key(VK_RETURN);
    });
    std::vector<DraftView> drafts = test_support::ReadDrafts(Drafts("Work"));
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0]["To"], "upload@example.net");
    EXPECT_EQ(drafts[0]["Subject"], "Facebook Upload");
    EXPECT_EQ(drafts[0]["attachment.0.filename"], "tmpmms.jpg");
    EXPECT_EQ(programs.Calls("xdg-email"),
              (std::vector<Arguments>{{"--utf8", "--to", "upload@example.net", "--subject", "Facebook Upload",
                                       "--attach", AppFile("tmpmms.jpg")}}));
}

TEST_F(SendMail, UploadAddressHoldingALineBreakIsRefused)
{
    RunProgram([](platform::HeadlessScript& script) {
        script.Call([] { PostCommand(kCmdSendFacebook); });
        script.Call([] {
            ChooseInDialog(1075, L"Work");
            ::SetDlgItemTextW(::GetActiveWindow(), 1061, L"upload@example.net\r\nBcc: everyone@example.org");
        });
        script.Key(VK_RETURN);
        script.Answer(IDOK);
    });
    EXPECT_EQ(SendErrors(), 1);
    EXPECT_TRUE(test_support::DraftFiles(Drafts("Work")).empty());
    EXPECT_TRUE(programs.Calls("xdg-email").empty());
}

// A card too full for the work file: the file still holds an earlier sketch, so nothing is sent
// and the user is told why.
struct FullCardCase {
    const char* why;
    unsigned command;
    const char* workFile;
    bool asksForTheAddress; // the upload dialog comes before the write
};

class SendOnAFullCard : public SendMail, public ::testing::WithParamInterface<FullCardCase> {};

TEST_P(SendOnAFullCard, SendsNothingAndSaysTheSketchWasNotSent)
{
    const FullCardCase& c = GetParam();
    const std::string earlier = "an earlier sketch";
    ui_test::WriteBytes(AppFile(c.workFile), earlier);
    std::vector<std::wstring> boxes;
    RunProgram([&](platform::HeadlessScript& script) {
        script.Call([&] {
            platform::ClearRecordedMessageBoxes();
            platform::testing::SetWriteBudget(100);
            PostCommand(c.command);
        });
        if (c.asksForTheAddress) {
            script.Call([] {
                ChooseInDialog(1075, L"Work");
                ::SetDlgItemTextW(::GetActiveWindow(), 1061, L"upload@example.net");
            });
            script.Key(VK_RETURN);
        }
        script.Answer(IDOK).Call([&] {
            platform::testing::SetWriteBudget(-1);
            for (const platform::MessageBoxRecord& box : platform::RecordedMessageBoxes())
                boxes.push_back(box.request.text);
        });
    });
    std::string path = std::string("\\Program Files\\Scrivelark\\") + c.workFile;
    EXPECT_EQ(boxes,
              std::vector<std::wstring>{L"Error write file:\n" + std::wstring(path.begin(), path.end()) +
                                        L"\nNot enough storage space,\nthe sketch was not sent"});
    EXPECT_EQ(test_support::ReadHostFile(AppFile(c.workFile)), earlier);
    for (const char* store : {"Work", "MMS", "SMS"})
        EXPECT_TRUE(test_support::DraftFiles(Drafts(store)).empty()) << store;
    EXPECT_TRUE(programs.Calls("xdg-email").empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, SendOnAFullCard,
                         ::testing::Values(FullCardCase{"Email", kCmdSendEmail, "tmpmms.jpg", false},
                                           FullCardCase{"Mms", kCmdSendMms, "tmpmms.jpg", false},
                                           FullCardCase{"Upload", kCmdSendFacebook, "tmpmms.jpg", true}),
                         [](const ::testing::TestParamInfo<FullCardCase>& info) {
                             return std::string(info.param.why);
                         });

// A registry value longer than a log line: the line is cut, its line end stays, and the next
// line starts on its own.
TEST_F(SendMail, ALogLineLongerThanTheLogTakesKeepsItsLineEnd)
{
    const std::wstring value = L"\"" + std::wstring(1500, L'x') + L".exe\" %1";
    SetRegistryString(HKEY_CLASSES_ROOT, kMailtoKey, value.c_str());
    SendEmail(L"jpg", L"mailto:");
    bool byteOrderMark = false;
    std::wstring log = ReadSendLog(AppFile("scrivelog.txt"), &byteOrderMark);
    std::wstring first = L"Default MailApp:'" + value;
    first = first.substr(0, 1021) + L"\r\n";
    ASSERT_EQ(log.substr(0, first.size()), first);
    EXPECT_EQ(log.substr(first.size(), 17), L"Cleaned MailApp:'");
    EXPECT_EQ(log.substr(log.size() - 2), L"\r\n");
}

// When the desktop's composer cannot start, the user is told and no draft of the message stays;
// trying again leaves none either.
TEST_F(SendMail, ComposerThatCannotStartIsToldAndLeavesNoDraft)
{
    programs.HideOtherPrograms();
    fs::remove(fs::path(std::getenv("PATH")) / "xdg-email");
    RunProgram([&](platform::HeadlessScript& script) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            script.Call([] { PostCommand(kCmdSendEmail); });
            script.Call([] { ChooseInDialog(IDC_EMAIL_ACCOUNT_ID, L"Work"); }).Key(VK_RETURN);
            script.Answer(IDOK);
        }
    });
    EXPECT_EQ(SendErrors(), 2);
    EXPECT_TRUE(test_support::DraftFiles(Drafts("Work")).empty());
}

} // namespace
