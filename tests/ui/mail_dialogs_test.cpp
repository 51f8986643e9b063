// The e-mail account dialog and the upload dialog inside the running program: what they offer,
// what they preselect, where they sit on a small screen, and what OK and Cancel keep.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/VellumoraApp.h"
#include "platform/messaging/message_stores.h"
#include "platform/win32.h"
#include "sending/DlgSendFacebookByMail.h"
#include "sending/EmailDialog.h"
#include "settings/Settings.h"
#include "tests/support/mail_drafts.h"
#include "tests/ui/program_fixture.h"

namespace {

namespace fs = std::filesystem;

// Gives the control's window rectangle in the dialog's client coordinates. Only the top-left
// corner is converted. The far corner is that point plus the control's width and height, so the
// size stays exactly what GetWindowRect reported.
CRect ClientPlace(HWND dialog, int control)
{
    HWND child = ::GetDlgItem(dialog, control);
    RECT r;
    ::GetWindowRect(child, &r);
    POINT topLeft{r.left, r.top};
    ::ScreenToClient(dialog, &topLeft);
    return CRect(topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top));
}

// The buffer has room for 255 characters and the terminator, so longer text comes back cut short.
std::wstring ControlText(HWND dialog, int control)
{
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, control, text, 256);
    return text;
}

// The index of the chosen combo box entry, or -1 (CB_ERR) when nothing is chosen. The tests start
// their variable at -2, so a step that never ran can't pass for an empty selection.
int Selection(HWND dialog, int control)
{
    return static_cast<int>(::SendMessageW(::GetDlgItem(dialog, control), CB_GETCURSEL, 0, 0));
}

// The program on a device with the stores Work, Home and Texts (an SMS transport).
class MailDialogs : public ::testing::Test {
protected:
    // The stores are added before Run, because the program reads its accounts as it starts. No
    // settings are planted here, so each start also raises the "No Config file" box that Run
    // answers.
    explicit MailDialogs(int width = 480, int height = 640) : program(width, height)
    {
        test_support::AddMessageStore(L"Work", L"Work", L"SMTP");
        test_support::AddMessageStore(L"Home", L"Home", L"POP3");
        test_support::AddMessageStore(L"Texts", L"Texts", L"SMS");
        // Questions reads the same recorded list, so boxes left by an earlier test must go first.
        platform::ClearRecordedMessageBoxes();
    }
    // Runs the program: `before` once it is up, then the dialog's steps while it is open, then exits.
    void Run(const std::function<void()>& before, const std::function<void(platform::HeadlessScript&)>& inDialog,
             const std::function<INT_PTR()>& runDialog)
    {
        // The whole script is queued before the program runs. The callbacks taken by reference
        // stay valid because program.Run returns before this method does.
        platform::HeadlessScript script = program.Screen().Script();
        script.Answer(IDOK); // no settings file yet
        // This step doesn't finish until the modal dialog closes. The steps queued after it by
        // inDialog are played while DoModal is still waiting, which is why they find the dialog as
        // the active window. They have to close it, or the exit step is not reached as intended.
        script.Call([&] {
            before();
            result = runDialog();
        });
        inDialog(script);
        script.Call([] { ui_test::PostExit(); });
        EXPECT_EQ(program.Run(), 0);
        // An exit code of 0 alone would not show that each step was played, so the script's own
        // failure text and its completion are checked too.
        EXPECT_EQ(program.Screen().ScriptFailure(), "");
        EXPECT_TRUE(program.Screen().ScriptDone());
    }
    // The texts of the boxes in the order they appeared. Entry 0 is the start's "No Config file"
    // box, so a dialog's own questions begin at entry 1.
    std::vector<std::wstring> Questions() const
    {
        std::vector<std::wstring> texts;
        for (const platform::MessageBoxRecord& box : platform::RecordedMessageBoxes())
            texts.push_back(box.request.text);
        return texts;
    }

    ui_test::ProgramRun program;
    // What runDialog returned. It starts at 0, which is neither IDOK nor IDCANCEL.
    INT_PTR result = 0;
};

TEST_F(MailDialogs, EmailDialogPreselectsTheRememberedAccountByItsBeginningInAnyCase)
{
    std::vector<std::wstring> items;
    int selected = -2;
    CString account;
    // "wor" differs in case from "Work" and is only its beginning, yet it should select that
    // entry, at index 2 in the list checked below.
    Run([] { GetSettings()->SetEmailAccount(L"wor"); },
        [&](platform::HeadlessScript& script) {
            script.Call([&] {
                HWND dialog = ::GetActiveWindow();
                items = test_support::ComboItems(dialog, 1003);
                selected = Selection(dialog, 1003);
            });
            script.Key(VK_RETURN);
        },
        [&] {
            CEmailDialog dialog(GetVellumoraApp()->m_accounts);
            INT_PTR answer = dialog.DoModal();
            account = dialog.GetAccount();
            return answer;
        });
    // Texts is absent because its transport is SMS, while mailto: is offered although no store has
    // that name.
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Home", L"mailto:", L"Work"}));
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(account, L"Work");
}

TEST_F(MailDialogs, RememberedMailtoSelectsNothingAndOkAsksUntilAnItemIsChosen)
{
    int selected = -2;
    CString account;
    CString remembered;
    Run([] { GetSettings()->SetEmailAccount(L"mailto:"); },
        [&](platform::HeadlessScript& script) {
            script.Call([&] { selected = Selection(::GetActiveWindow(), 1003); });
            // With nothing selected, the first Return brings up the question instead of closing
            // the dialog. The answer dismisses that box, and the dialog stays open for the next
            // steps.
            script.Key(VK_RETURN).Answer(IDOK);
            // Index 1 is mailto: in the list Home, mailto:, Work. The second Return can then close
            // the dialog.
            script.Call([] { ::SendMessageW(::GetDlgItem(::GetActiveWindow(), 1003), CB_SETCURSEL, 1, 0); });
            script.Key(VK_RETURN);
        },
        [&] {
            CEmailDialog dialog(GetVellumoraApp()->m_accounts);
            INT_PTR answer = dialog.DoModal();
            account = dialog.GetAccount();
            remembered = GetSettings()->GetEmailAccount();
            return answer;
        });
    // mailto: is in the list, yet remembering it does not preselect it.
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(Questions(),
              (std::vector<std::wstring>{L"No Config file. Using Default", L"Please fill in the Account Name"}));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(account, L"mailto:");
    EXPECT_EQ(remembered, L"mailto:");
}

TEST_F(MailDialogs, EmailDialogCancelKeepsTheRememberedAccount)
{
    CString remembered;
    Run([] { GetSettings()->SetEmailAccount(L"Home"); },
        [&](platform::HeadlessScript& script) {
            // Index 2 is Work, which differs from the remembered Home, so a Cancel that stored the
            // selection would be noticed.
            script.Call([] { ::SendMessageW(::GetDlgItem(::GetActiveWindow(), 1003), CB_SETCURSEL, 2, 0); });
            script.Key(VK_ESCAPE);
        },
        [&] {
            CEmailDialog dialog(GetVellumoraApp()->m_accounts);
            INT_PTR answer = dialog.DoModal();
            remembered = GetSettings()->GetEmailAccount();
            return answer;
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(remembered, L"Home");
}

TEST_F(MailDialogs, UploadDialogOffersRecentAddressesAndKeepsTrimmedAnswers)
{
    std::vector<std::wstring> accounts;
    std::vector<std::wstring> recent;
    std::wstring shown;
    int selected = -2;
    CString address, account, storedAddress, storedAccount;
    Run(
        [] {
            // Each address is saved before the next replaces it, so both should be offered, the
            // latest first.
            CSettings* settings = GetSettings();
            settings->SetFacebookEmail(L"older@example.net");
            settings->Save();
            settings->SetFacebookEmail(L"newer@example.net");
            settings->Save();
            settings->SetFacebookTransportAccount(L"ho"); // the beginning of Home, in another case
        },
        [&](platform::HeadlessScript& script) {
            script.Call([&] {
                HWND dialog = ::GetActiveWindow();
                accounts = test_support::ComboItems(dialog, 1075);
                recent = test_support::ComboItems(dialog, 1061);
                shown = ControlText(dialog, 1061);
                selected = Selection(dialog, 1075);
                ::SetDlgItemTextW(dialog, 1061, L"  typed@example.net \t");
            });
            script.Key(VK_RETURN);
        },
        [&] {
            DlgSendFacebookByMail dialog(GetVellumoraApp()->m_accounts);
            INT_PTR answer = dialog.DoModal();
            address = dialog.GetAddress();
            account = dialog.GetTransportAccount();
            storedAddress = GetSettings()->GetFacebookEmail();
            storedAccount = GetSettings()->GetFacebookTransportAccount();
            return answer;
        });
    // Unlike the e-mail dialog, this one does not offer mailto:.
    EXPECT_EQ(accounts, (std::vector<std::wstring>{L"Home", L"Work"}));
    EXPECT_EQ(recent, (std::vector<std::wstring>{L"newer@example.net", L"older@example.net"}));
    EXPECT_EQ(shown, L"newer@example.net");
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(address, L"typed@example.net");
    EXPECT_EQ(account, L"Home");
    // The settings hold the trimmed address, and the full name Home in place of the "ho" they held
    // before.
    EXPECT_EQ(storedAddress, L"typed@example.net");
    EXPECT_EQ(storedAccount, L"Home");
}

TEST_F(MailDialogs, UploadDialogAsksForTheAddressFirstThenTheAccount)
{
    // No store begins with "Gone", so the dialog opens without an account chosen.
    Run([] { GetSettings()->SetFacebookTransportAccount(L"Gone"); },
        [&](platform::HeadlessScript& script) {
            // Spaces and a tab count as no address. The first Return therefore asks for the
            // address, and the account question comes only once an address is there.
            script.Call([] { ::SetDlgItemTextW(::GetActiveWindow(), 1061, L" \t "); });
            script.Key(VK_RETURN).Answer(IDOK);
            script.Call([] { ::SetDlgItemTextW(::GetActiveWindow(), 1061, L"up@example.net"); });
            script.Key(VK_RETURN).Answer(IDOK);
            script.Key(VK_ESCAPE);
        },
        [&] {
            DlgSendFacebookByMail dialog(GetVellumoraApp()->m_accounts);
            return dialog.DoModal();
        });
    std::vector<std::wstring> questions = Questions();
    // The start's box plus the two questions.
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_NE(questions[1].find(L"m.facebook.com"), std::wstring::npos);
    EXPECT_EQ(questions[2], L"Please select mail transport account");
    EXPECT_EQ(result, IDCANCEL);
}

class SmallScreenMailDialogs : public MailDialogs {
protected:
    SmallScreenMailDialogs() : MailDialogs(240, 320) {}
};

// Both dialogs open in one run, one after the other, and their places are recorded while each is
// open. The rectangles are compared only after the program has ended.
TEST_F(SmallScreenMailDialogs, DialogsLayThemselvesOutFromTheScreenAndTheBaseUnits)
{
    LONG units = 0;
    CRect email, emailBox, emailOk, emailCancel, upload, uploadClient, uploadAccount, uploadAddress, uploadOk,
        uploadCancel;
    // Screen coordinates, for the dialogs themselves; ClientPlace measures the controls inside
    // them.
    auto place = [](HWND w) {
        RECT r;
        ::GetWindowRect(w, &r);
        return CRect(r);
    };
    Run([&] { units = ::GetDialogBaseUnits(); },
        [&](platform::HeadlessScript& script) {
            script.Call([&] {
                HWND dialog = ::GetActiveWindow();
                email = place(dialog);
                emailBox = ClientPlace(dialog, 1003);
                emailOk = ClientPlace(dialog, IDOK);
                emailCancel = ClientPlace(dialog, IDCANCEL);
            });
            // Escape ends the first DoModal, and the same outer step goes on to open the upload
            // dialog. The next call therefore sees that one as the active window.
            script.Key(VK_ESCAPE);
            script.Call([&] {
                HWND dialog = ::GetActiveWindow();
                upload = place(dialog);
                ::GetClientRect(dialog, &uploadClient);
                uploadAccount = ClientPlace(dialog, 1075);
                uploadAddress = ClientPlace(dialog, 1061);
                uploadOk = ClientPlace(dialog, IDOK);
                uploadCancel = ClientPlace(dialog, IDCANCEL);
            });
            script.Key(VK_ESCAPE);
        },
        [&] {
            CEmailDialog first(GetVellumoraApp()->m_accounts);
            first.DoModal();
            DlgSendFacebookByMail second(GetVellumoraApp()->m_accounts);
            return second.DoModal();
        });
    // The dialog font's base units on a small screen are the handheld's: 6 by 13, so the button
    // width is 45 and the line height 19.
    ASSERT_EQ(LOWORD(units), 6);
    // The expected rectangles below rest on these units, so a mismatch stops the test here.
    ASSERT_EQ(HIWORD(units), 13);
    // E-mail: min(160, 150) by min(160, 114), a third of the free height above it.
    EXPECT_EQ(email, CRect(45, 68, 195, 182));
    // The boxes are given their height with the open list; closed they keep their field's height.
    EXPECT_EQ(emailBox.TopLeft(), CPoint(15, 30));
    EXPECT_EQ(emailBox.Width(), 120);
    // The two 45-wide buttons leave 60 of the 150 free, shared as three gaps of 20: 20 to 65, then
    // 85 to 130.
    EXPECT_EQ(emailOk, CRect(20, 76, 65, 95));
    EXPECT_EQ(emailCancel, CRect(85, 76, 130, 95));
    // Upload: two label heights, five lines and four small gaps high, two thirds of the screen wide;
    // that is its client area, so OK and Cancel lie inside it, below the caption.
    EXPECT_EQ(upload.TopLeft(), CPoint(40, 61));
    // The height is 2 * 13 + 5 * 19 + 4 * 4 = 137, with a small gap of 4.
    EXPECT_EQ(uploadClient.Size(), CSize(160, 137));
    EXPECT_EQ(uploadAccount.TopLeft(), CPoint(12, 17));
    // The account box starts at 13 + 4 = 17. Its line of 19, a gap of 4 and the next label of 13
    // bring the address box to 53.
    EXPECT_EQ(uploadAddress.TopLeft(), CPoint(12, 53));
    EXPECT_EQ(uploadAddress.Width(), 136);
    // Here the free width is 160 - 90 = 70, and a third of it rounds down to 23, so the buttons
    // start at 23 and at 23 + 45 + 23 = 91. Their bottom at 133 leaves the last gap of 4 within
    // the 137.
    EXPECT_EQ(uploadOk, CRect(23, 114, 68, 133));
    EXPECT_EQ(uploadCancel, CRect(91, 114, 136, 133));
}

} // namespace
