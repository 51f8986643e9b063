// The document of the single-document template. The sketch lives in the view's canvas; the
// document only keeps a size, stored as an 8-byte file.
#pragma once

#include "platform/afx_docview.h"
#include "platform/mfc.h"

class CVellumoraDoc : public CDocument {
    DECLARE_DYNCREATE(CVellumoraDoc)
public:
    CVellumoraDoc();
    ~CVellumoraDoc() override;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;

    CSize m_docSize;

protected:
    void OnFileSave();
    DECLARE_MESSAGE_MAP()
};
