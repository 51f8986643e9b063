// The one view: it holds the canvas centred in the frame's client area and carries out the
// user's commands. Its handlers are split by concern over several sources: VellumoraView.cpp
// (creation, New, Clear, the close query), VellumoraViewPictures.cpp, VellumoraViewSave.cpp,
// VellumoraViewSend.cpp and VellumoraViewSettings.cpp.
#pragma once

#include <cstdio>
#include <string>

#include "platform/afx_docview.h"
#include "platform/mfc.h"

class WndDrawPad;

class CVellumoraView : public CScrollView {
    DECLARE_DYNCREATE(CVellumoraView)
public:
    CVellumoraView();
    ~CVellumoraView() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;

    void CreateCanvas(int width, int height);
    bool IsCanvasModified() const;
    void StorePenSettings();
    int QuerySaveOnClose();
    int LoadPicture(const wchar_t* path, bool silent);
    void LogPrintf(const wchar_t* format, ...);

    WndDrawPad* GetCanvas() const { return m_pDrawPad; }
    int GetMmsAccountMode() const { return m_nMmsAccountMode; }

    void OnFileSave();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnFileOpen();
    void OnClearCanvas();
    void OnSendMms();
    void OnPenMenu();
    void OnColorMenu();
    void OnSendEmail();
    void OnSettings();
    void OnSendBluetooth();
    void OnSendFacebook();
    void OnUpdateColorMenu(CCmdUI* pCmdUI);
    void OnFileNew();
    void OnFileCamera();
    void OnStartupLoad();
    DECLARE_MESSAGE_MAP()

    // Asks a question owned by the view, captioned with the application name: IDYES, IDNO, or
    // IDCANCEL when it went unanswered (the box was taken away by the main window's close).
    int Ask(const wchar_t* question);
    // The same, true for Yes.
    bool AskYesNo(const wchar_t* question);
    // Writes the canvas as JPEG to a send command's work file; false, after telling the user, when
    // it could not be written (the file may still hold an earlier sketch).
    bool WriteWorkFile(const CString& path);

    bool m_bPenIsNotEraser = true;
    int m_nMmsAccountMode = 1;
    CString m_strWorkFile;
    int m_nJpegQuality = 100;
    CString m_strLogPath;
    // The send log as its file holds it, each line replacing the file whole, so that a link in its
    // place is replaced rather than written through; false when the log could not be begun.
    bool m_bLogOpen = false;
    std::string m_logBytes;
    WndDrawPad* m_pDrawPad = nullptr;
};
