// The document/view framework as a program uses it: a small application with a document, a frame
// and a view joined by a single-document template, started through the framework's main, driven
// by posted commands and closed through WM_CLOSE.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/launcher.h"
#include "platform/message_box/message_box_script.h"
#include "platform/mfc.h"
#include "platform/shell/command_line.h"
#include "tests/support/headless_device.h"

namespace {

// Runs a small document/view program and checks it through one shared log of strings. The probe
// document, view, frame and application add entries from constructors, destructors, overrides and
// command handlers, and the tests compare the order of entries or look for single ones. A typical
// test puts a ProbeApp on the stack, lets InitInstance build the windows, posts messages to the
// frame and pumps the screen before it looks at the log. Global switches make an update handler
// disable a command or make a creation step fail. The log, the switches and the command line
// outlive a test, so the fixture resets them first.
std::vector<std::string>& Calls()
{
    // Made on first use and kept for the whole process, so entries pile up until somebody calls
    // clear().
    static std::vector<std::string> calls;
    return calls;
}

// Entries stay in call order, which is what lets tests compare sequences and read front() and
// back() as the first and last event.
void Note(const std::string& call) { Calls().push_back(call); }

// Matches a whole entry, so "doc" does not find "doc made". It tells nothing about order or how
// often the entry occurs.
bool Called(const std::string& call)
{
    for (const auto& c : Calls()) {
        if (c == call)
            return true;
    }
    return false;
}

// Commands and who maps them: each one names the first target the routing should reach.
constexpr UINT kAll = 200;         // view, document, frame and application
constexpr UINT kDocOnward = 201;   // document, frame and application
constexpr UINT kFrameOnward = 202; // frame and application
constexpr UINT kAppOnly = 203;     // application
// Stands in no message map here: posting it must leave the log empty.
constexpr UINT kNobody = 204;
constexpr UINT kViewGated = 205; // the view's update handler disables it on request
constexpr UINT kDocGated = 206;  // handled by the view, disabled by the document's update handler

// These are globals because the framework creates the document and view from their runtime
// classes, which leaves a test no constructor call to pass settings through.
bool g_viewEnables = true;
bool g_docEnables = true;
bool g_failNew = false;
// Read in the view's OnCreate after the log entry is written, so the log shows that creation got
// that far before it was refused.
bool g_failViewCreate = false;

// The whole content is one CSize, so the stored form is eight bytes, two 32-bit values. The size
// is 0 x 0 until OnNewDocument sets 800 x 900 or Serialize loads it from a file.
class ProbeDoc : public CDocument {
    DECLARE_DYNCREATE(ProbeDoc)
public:
    CSize m_size{0, 0};
    ProbeDoc() { Note("doc made"); }
    ~ProbeDoc() override { Note("doc deleted"); }
    BOOL OnNewDocument() override
    {
        Note("OnNewDocument");
        // The switch is tested first, so a forced failure returns before the base class runs and
        // m_size keeps its old value.
        if (g_failNew || !CDocument::OnNewDocument())
            return FALSE;
        m_size = CSize(800, 900);
        return TRUE;
    }
    BOOL OnOpenDocument(LPCTSTR path) override
    {
        Note("OnOpenDocument");
        return CDocument::OnOpenDocument(path);
    }
    // Only logs and leaves m_size alone; a reused document gets its size back from OnNewDocument.
    void DeleteContents() override { Note("DeleteContents"); }
    // Serves both directions, chosen by the archive. When the file is too short the extraction
    // throws, and the framework turns that into a message box and a failed open.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_size;
        else
            ar >> m_size;
    }

protected:
    // The view, frame and application map this id too. A command handler ends the routing, so this
    // entry appears only if the view did not take the command.
    void OnAll() { Note("doc " + std::to_string(kAll)); }
    void OnDocOnward() { Note("doc " + std::to_string(kDocOnward)); }
    // Reads the switch at the moment of asking, so a test can change the answer between two posted
    // commands.
    void OnUpdateDocGated(CCmdUI* ui) { ui->Enable(g_docEnables); }
    DECLARE_MESSAGE_MAP()
};

// kDocGated has an update entry here but no command entry. Its command handler is in the view's
// map, so the two lookups for one id end in different objects.
IMPLEMENT_DYNCREATE(ProbeDoc, CDocument)
BEGIN_MESSAGE_MAP(ProbeDoc, CDocument)
    ON_COMMAND(kAll, OnAll)
    ON_COMMAND(kDocOnward, OnDocOnward)
    ON_UPDATE_COMMAND_UI(kDocGated, OnUpdateDocGated)
END_MESSAGE_MAP()

class ProbeView : public CScrollView {
    DECLARE_DYNCREATE(ProbeView)
public:
    ProbeView() { Note("view made"); }
    ~ProbeView() override { Note("view deleted"); }
    void OnInitialUpdate() override
    {
        Note("OnInitialUpdate");
        CScrollView::OnInitialUpdate();
    }
    void OnDraw(CDC*) override {}

protected:
    // The base class goes first and its failure is passed on unchanged. Returning -1 from
    // WM_CREATE makes the window creation fail, after which the view object is expected to be
    // deleted.
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CScrollView::OnCreate(cs) == -1)
            return -1;
        // Records whether the document was already attached at this point, which the start
        // sequence test depends on.
        Note(GetDocument() ? "view created with its document" : "view created alone");
        return g_failViewCreate ? -1 : 0;
    }
    void OnAll() { Note("view " + std::to_string(kAll)); }
    void OnViewGated() { Note("view " + std::to_string(kViewGated)); }
    void OnDocGated() { Note("view " + std::to_string(kDocGated)); }
    void OnUpdateViewGated(CCmdUI* ui) { ui->Enable(g_viewEnables); }
    DECLARE_MESSAGE_MAP()
};

// ON_WM_CREATE is what connects OnCreate to the window message; without it the override-like
// method would not be called and g_failViewCreate would have no effect.
IMPLEMENT_DYNCREATE(ProbeView, CScrollView)
BEGIN_MESSAGE_MAP(ProbeView, CScrollView)
    ON_WM_CREATE()
    ON_COMMAND(kAll, OnAll)
    ON_COMMAND(kViewGated, OnViewGated)
    ON_COMMAND(kDocGated, OnDocGated)
    ON_UPDATE_COMMAND_UI(kViewGated, OnUpdateViewGated)
END_MESSAGE_MAP()

class ProbeFrame : public CFrameWnd {
    DECLARE_DYNCREATE(ProbeFrame)
public:
    ProbeFrame() { Note("frame made"); }
    ~ProbeFrame() override { Note("frame deleted"); }

protected:
    void OnAll() { Note("frame " + std::to_string(kAll)); }
    void OnDocOnward() { Note("frame " + std::to_string(kDocOnward)); }
    void OnFrameOnward() { Note("frame " + std::to_string(kFrameOnward)); }
    DECLARE_MESSAGE_MAP()
};

// kAppOnly is left out, so the frame lets it pass on to the application.
IMPLEMENT_DYNCREATE(ProbeFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(ProbeFrame, CFrameWnd)
    ON_COMMAND(kAll, OnAll)
    ON_COMMAND(kDocOnward, OnDocOnward)
    ON_COMMAND(kFrameOnward, OnFrameOnward)
END_MESSAGE_MAP()

class ProbeApp : public CWinApp {
public:
    // The template has to be added before ProcessShellCommand, which uses it to build the
    // document, frame and view. On failure the method returns before it touches m_pMainWnd, which
    // is then null.
    BOOL InitInstance() override
    {
        Note("InitInstance");
        SetRegistryKey(L"Local AppWizard-Generated Applications");
        // The application takes over the template, so it is created with new and not deleted here.
        AddDocTemplate(
            new CSingleDocTemplate(128, RUNTIME_CLASS(ProbeDoc), RUNTIME_CLASS(ProbeFrame), RUNTIME_CLASS(ProbeView)));
        // A fresh CCommandLineInfo asks for a new document; a file name among the arguments turns
        // that into opening the file.
        CCommandLineInfo info;
        ParseCommandLine(info);
        if (!ProcessShellCommand(info))
            return FALSE;
        m_pMainWnd->SetWindowPos(nullptr, 0, 26, 240, 294, SWP_SHOWWINDOW);
        return TRUE;
    }
    // The base class supplies the exit code that AfxWinMain returns, 0 in these tests.
    int ExitInstance() override
    {
        Note("ExitInstance");
        return CWinApp::ExitInstance();
    }

protected:
    void OnAll() { Note("app " + std::to_string(kAll)); }
    void OnDocOnward() { Note("app " + std::to_string(kDocOnward)); }
    void OnFrameOnward() { Note("app " + std::to_string(kFrameOnward)); }
    void OnAppOnly() { Note("app " + std::to_string(kAppOnly)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeApp, CWinApp)
    ON_COMMAND(kAll, OnAll)
    ON_COMMAND(kDocOnward, OnDocOnward)
    ON_COMMAND(kFrameOnward, OnFrameOnward)
    ON_COMMAND(kAppOnly, OnAppOnly)
END_MESSAGE_MAP()

class DocViewTest : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        Calls().clear();
        g_viewEnables = g_docEnables = true;
        g_failNew = g_failViewCreate = false;
        // InitInstance parses this command line, so a leftover name would make a test open a file
        // where it expects a new document.
        platform::SetCommandLine({});
    }
    void TearDown() override
    {
        platform::SetCommandLine({});
        HeadlessDeviceTest::TearDown();
    }

    // Starts the application without its loop; the test pumps the screen itself.
    ProbeFrame* Start(ProbeApp& app)
    {
        if (!app.InitInstance())
            return nullptr;
        // Handles the messages that creation left in the queue, so that later log entries belong
        // to the test's own actions.
        screen.RunUntilIdle();
        return static_cast<ProbeFrame*>(app.m_pMainWnd);
    }

    // Takes the handle and not the frame, because a successful close deletes the frame object. The
    // window may still exist afterwards if the user's answer cancelled the close.
    void Close(HWND frame)
    {
        ::PostMessageW(frame, WM_CLOSE, 0, 0);
        screen.RunUntilIdle();
    }

    // The host side of a device path: "eight.dat" here is the file the program opens as \My
    // Documents\eight.dat.
    std::string HostPath(const char* name) const { return device->Root() + "/My Documents/" + name; }

    // The stream closes when the method returns, so the content is on disk before the application
    // opens it. An empty vector gives an existing file of zero bytes, which is a different case
    // from a missing one.
    void WriteFile(const char* name, const std::vector<unsigned char>& bytes) const
    {
        std::filesystem::create_directories(device->Root() + "/My Documents");
        std::ofstream out(HostPath(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(DocViewTest, NewDocumentMakesFrameViewAndDocumentJoined)
{
    ProbeApp app;
    ProbeFrame* frame = Start(app);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), frame);
    // The dynamic casts prove that the template made the probe classes and not just some view and
    // document.
    auto* view = dynamic_cast<ProbeView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<ProbeDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(view->GetParentFrame(), frame);
    // The frame finds the view to lay over its client area by this child id.
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(doc->m_size, CSize(800, 900));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(app.m_pszRegistryKey &&
                std::wstring(app.m_pszRegistryKey) == L"Local AppWizard-Generated Applications");

    // The view is made inside the frame's creation, joined to the document; the new document is
    // set up (OnNewDocument empties it) before the view's first update.
    std::vector<std::string> got(Calls().begin(), Calls().begin() + std::min<size_t>(Calls().size(), 8));
    // Only the first eight entries are compared, since later ones do not matter here. Taking the
    // smaller of eight and the log's size makes a short log fail the comparison instead of reading
    // past its end.
    EXPECT_EQ(got,
              (std::vector<std::string>{"InitInstance", "doc made", "frame made", "view made",
                                        "view created with its document", "OnNewDocument", "DeleteContents",
                                        "OnInitialUpdate"}));

    // The view covers the frame's client area, also after the frame moved and changed size.
    CRect client;
    frame->GetClientRect(&client);
    CRect viewRect;
    view->GetWindowRect(&viewRect);
    // GetWindowRect answers in screen coordinates. With the frame at (0, 26), a view at (0, 26,
    // 240, 320) becomes (0, 0, 240, 294), which can be compared with the client rectangle.
    frame->ScreenToClient(&viewRect);
    EXPECT_EQ(client, CRect(0, 0, 240, 294));
    EXPECT_EQ(viewRect, client);
    Close(frame->m_hWnd);
}

TEST_F(DocViewTest, PostedCommandsReachViewDocumentFrameAndApplicationInThatOrder)
{
    ProbeApp app;
    ProbeFrame* frame = Start(app);
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT id;
        const char* handledBy; // empty: nobody
    } cases[] = {
        {kAll, "view"}, {kDocOnward, "doc"}, {kFrameOnward, "frame"}, {kAppOnly, "app"}, {kNobody, ""},
    };
    for (const Case& c : cases) {
        Calls().clear();
        ASSERT_TRUE(::PostMessageW(frame->m_hWnd, WM_COMMAND, c.id, 0));
        screen.RunUntilIdle();
        std::vector<std::string> expected;
        if (*c.handledBy)
            expected.push_back(std::string(c.handledBy) + " " + std::to_string(c.id));
        // Comparing the whole log also proves that nobody else ran: for kDocOnward it must be just
        // "doc 201", although the frame and application map that id as well.
        EXPECT_EQ(Calls(), expected) << "command " << c.id;
    }
    Close(frame->m_hWnd);
}

TEST_F(DocViewTest, UpdateHandlerThatDisablesACommandDropsIt)
{
    ProbeApp app;
    ProbeFrame* frame = Start(app);
    ASSERT_NE(frame, nullptr);
    struct Case {
        UINT id;
        bool viewEnables;
        bool docEnables;
        bool runs;
    } cases[] = {
        {kViewGated, true, true, true},
        {kViewGated, false, true, false},
        // The document's update handler is asked for a command only the view carries out.
        {kDocGated, true, false, false},
        {kDocGated, true, true, true},
    };
    for (const Case& c : cases) {
        Calls().clear();
        // Both switches must be set before the pump runs, because the update handlers read them
        // while the command is being routed.
        g_viewEnables = c.viewEnables;
        g_docEnables = c.docEnables;
        ::PostMessageW(frame->m_hWnd, WM_COMMAND, c.id, 0);
        screen.RunUntilIdle();
        EXPECT_EQ(Called("view " + std::to_string(c.id)), c.runs) << "command " << c.id;
    }

    // The same check run directly: a CCmdUI offered to the frame reaches the view's handler.
    CCmdUI state;
    state.m_nID = kViewGated;
    g_viewEnables = false;
    // FALSE means that a missing handler would not disable the command, so the disabled state can
    // only come from the view's update handler.
    state.DoUpdate(frame, FALSE);
    EXPECT_FALSE(state.m_bEnabled);
    // A command nobody handles is disabled when asked so.
    CCmdUI nobody;
    nobody.m_nID = kNobody;
    nobody.DoUpdate(frame, TRUE);
    EXPECT_FALSE(nobody.m_bEnabled);
    Close(frame->m_hWnd);
}

TEST_F(DocViewTest, CloseDestroysFrameViewAndDocumentAndEndsTheLoop)
{
    ProbeApp app;
    ProbeFrame* frame = Start(app);
    ASSERT_NE(frame, nullptr);
    // Saved now, because the frame object is gone after Close and its m_hWnd can no longer be
    // read.
    HWND window = frame->m_hWnd;
    Calls().clear();
    Close(window);
    EXPECT_TRUE(screen.QuitRequested());
    EXPECT_EQ(screen.ExitCode(), 0);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_TRUE(Called("frame deleted"));
    EXPECT_TRUE(Called("view deleted"));
    EXPECT_TRUE(Called("doc deleted"));
}

TEST_F(DocViewTest, NewAgainReusesTheDocumentAndTheFrame)
{
    ProbeApp app;
    ProbeFrame* frame = Start(app);
    ASSERT_NE(frame, nullptr);
    auto* doc = static_cast<ProbeDoc*>(frame->GetActiveDocument());
    // A size that neither a start nor OnNewDocument produces, so finding 800 x 900 later proves
    // that this same object was set up again.
    doc->m_size = CSize(1, 2);
    Calls().clear();
    app.OnFileNew();
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_EQ(doc->m_size, CSize(800, 900));
    EXPECT_FALSE(Called("doc made"));
    EXPECT_FALSE(Called("frame made"));
    EXPECT_TRUE(Called("OnNewDocument"));
    Close(frame->m_hWnd);
}

TEST_F(DocViewTest, ModifiedDocumentAsksBeforeCloseAndCancelKeepsTheFrame)
{
    ProbeApp app;
    ProbeFrame* frame = Start(app);
    ASSERT_NE(frame, nullptr);
    frame->GetActiveDocument()->SetModifiedFlag();
    // The answer has to be queued before Close, since the question comes up while Close pumps the
    // screen.
    platform::QueueMessageBoxAnswer(IDCANCEL);
    HWND window = frame->m_hWnd;
    Close(window);
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_NE(platform::RecordedMessageBoxes()[0].request.text.find(L"Save changes to"), std::wstring::npos);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_FALSE(screen.QuitRequested());

    // The cancelled close left the document modified, so the second close asks again; No lets it
    // go on without saving.
    platform::QueueMessageBoxAnswer(IDNO);
    Close(window);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(screen.QuitRequested());
}

TEST_F(DocViewTest, DocumentNamedOnTheCommandLineOpensOrFailsTheStart)
{
    struct Case {
        // Null means that no file is written, so the path keeps naming a missing document.
        const char* name;
        std::vector<unsigned char> bytes;
        bool starts;
        const wchar_t* message; // the framework's report when the start fails
    } cases[] = {
        // The failures come first: a loop that a main window ended stays ended for the screen.
        {"seven.dat", {1, 2, 3, 4, 5, 6, 7}, false, L"Unexpected file format."},
        {"empty.dat", {}, false, L"Unexpected file format."},
        {nullptr, {}, false, L"File not found."},
        {"eight.dat", {0x20, 0x03, 0, 0, 0x84, 0x03, 0, 0}, true, nullptr},
        // Only the first eight bytes are read.
        {"long.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0}, true, nullptr},
    };
    for (const Case& c : cases) {
        Calls().clear();
        platform::ClearRecordedMessageBoxes();
        std::wstring path = L"\\My Documents\\missing.dat";
        if (c.name) {
            WriteFile(c.name, c.bytes);
            path = L"\\My Documents\\" + CString(c.name).Str();
        }
        platform::SetCommandLine({path});
        ProbeApp app;
        // Called directly instead of through Start, because the failing cases need the return
        // value and the state before any pumping.
        BOOL started = app.InitInstance();
        EXPECT_EQ(started != FALSE, c.starts) << path;
        EXPECT_TRUE(Called("OnOpenDocument")) << path;
        EXPECT_FALSE(Called("OnNewDocument")) << path;
        if (c.starts) {
            auto* frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
            ASSERT_NE(frame, nullptr);
            auto* doc = static_cast<ProbeDoc*>(frame->GetActiveDocument());
            EXPECT_EQ(doc->GetPathName(), CString(path.c_str()));
            // Works out the expected value apart from the archive code, lowest byte first: 0x20,
            // 0x03, 0, 0 gives 0x320, which is 800. The top byte is made unsigned before the shift
            // because 0xE0 in long.jpg reaches the sign bit; that width comes out negative.
            auto le32 = [&](size_t at) {
                return static_cast<LONG>(c.bytes[at] | c.bytes[at + 1] << 8 | c.bytes[at + 2] << 16 |
                                         static_cast<unsigned>(c.bytes[at + 3]) << 24);
            };
            EXPECT_EQ(doc->m_size, CSize(le32(0), le32(4))) << path;
            EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
            Close(frame->m_hWnd);
        } else {
            // Nothing is left behind: no main window, the frame, view and document gone.
            EXPECT_EQ(app.m_pMainWnd, nullptr);
            EXPECT_TRUE(Called("frame deleted")) << path;
            EXPECT_TRUE(Called("doc deleted")) << path;
            // Must hold before the next line reads element 0, hence ASSERT and not EXPECT.
            ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u) << path;
            EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, c.message);
            screen.RunUntilIdle();
            EXPECT_FALSE(screen.QuitRequested()) << "a frame that was never the main window ends no loop";
        }
    }
}

TEST_F(DocViewTest, FailedNewOrViewCreationLeavesNoMainWindow)
{
    for (bool failView : {false, true}) {
        Calls().clear();
        // Each round breaks one step: first OnNewDocument, with the view already made, then the
        // view's own creation inside the frame.
        g_failNew = !failView;
        g_failViewCreate = failView;
        ProbeApp app;
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_TRUE(Called("frame deleted"));
        EXPECT_TRUE(Called("doc deleted"));
        EXPECT_TRUE(Called("view deleted"));
    }
}

TEST_F(DocViewTest, FrameworkMainRunsInitRunAndExitThenEndsWithTheMainWindow)
{
    ProbeApp app;
    // The loop is running once the first step is taken: route a command, then close.
    screen.Script().Call([] { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, kAppOnly, 0); }).Call([] {
        ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_CLOSE, 0, 0);
    });
    // Returns only after the loop has ended, so the command and the close had to be queued on the
    // script beforehand.
    int result = AfxWinMain();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(screen.ScriptDone());
    EXPECT_EQ(Calls().front(), "InitInstance");
    // As the last entry it also shows that the frame and document were deleted before ExitInstance
    // ran.
    EXPECT_EQ(Calls().back(), "ExitInstance");
    EXPECT_TRUE(Called("app " + std::to_string(kAppOnly)));
    EXPECT_TRUE(Called("frame deleted"));
    EXPECT_TRUE(Called("doc deleted"));
}

TEST_F(DocViewTest, FrameworkMainCallsExitInstanceWhenInitInstanceFails)
{
    platform::SetCommandLine({L"\\My Documents\\missing.dat"});
    ProbeApp app;
    // The loop is skipped after a failed start, yet the result still comes from ExitInstance.
    EXPECT_EQ(AfxWinMain(), 0);
    EXPECT_EQ(Calls().back(), "ExitInstance");
    EXPECT_FALSE(Called("OnInitialUpdate"));
}

TEST_F(DocViewTest, CommandLineFlagsAreSkippedAndTheFirstNameIsTheDocument)
{
    struct Case {
        std::vector<std::wstring> arguments;
        int command;
        const wchar_t* file;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, L""},
        {{L"\\a.jpg"}, CCommandLineInfo::FileOpen, L"\\a.jpg"},
        {{L"-flag", L"\\a.jpg", L"\\b.jpg"}, CCommandLineInfo::FileOpen, L"\\a.jpg"},
        {{L"/p"}, CCommandLineInfo::FileNew, L""},
    };
    ProbeApp app;
    for (const Case& c : cases) {
        platform::SetCommandLine(c.arguments);
        // Made anew for each case so that a file name from the previous one cannot carry over.
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, CString(c.file));
    }
}

TEST(DocViewLauncher, ArgumentsThatAreNoOptionsAreTheProgramsCommandLine)
{
    const char* argv[] = {"scrivelark", "--screen", "240x320", "\\My Documents\\a.jpg", "-x"};
    platform::LaunchOptions options;
    std::string error;
    // The option takes "240x320" as its value. "-x" starts with a dash but follows the document
    // name into the program's arguments, in the given order.
    ASSERT_TRUE(platform::ParseLaunchOptions(5, argv, &options, &error)) << error;
    EXPECT_EQ(options.width, 240);
    EXPECT_EQ(options.programArguments, (std::vector<std::wstring>{L"\\My Documents\\a.jpg", L"-x"}));
}

TEST_F(DocViewTest, RuntimeClassesMakeObjectsAndKnowTheirBases)
{
    CObject* doc = RUNTIME_CLASS(ProbeDoc)->CreateObject();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CDocument)));
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(doc->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_STREQ(doc->GetRuntimeClass()->m_lpszClassName, "ProbeDoc");
    // Created without a template or frame, so no framework object owns it and the test must delete
    // it.
    delete doc;
    EXPECT_TRUE(RUNTIME_CLASS(ProbeView)->IsDerivedFrom(RUNTIME_CLASS(CView)));
    EXPECT_TRUE(RUNTIME_CLASS(ProbeView)->IsDerivedFrom(RUNTIME_CLASS(CScrollView)));
    // Classes without dynamic creation make nothing.
    EXPECT_EQ(RUNTIME_CLASS(CDocument)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CView)->CreateObject(), nullptr);
}

} // namespace
