// Asks whether a picture about to become the canvas background should be turned by a quarter
// turn: a square preview, a list of "None", "90 Left" and "90 Right", and the soft key "Ok". The
// dialog never changes the picture it is given; the caller turns it after reading the choice.
#pragma once

#include "platform/mfc.h"

class CLDIB;
class UI_ImgView;

class DlgRotateImage : public CDialog {
    DECLARE_DYNAMIC(DlgRotateImage)

public:
    enum { kNone = 0, kLeft = 1, kRight = 2 };

    explicit DlgRotateImage(CWnd* parent);
    ~DlgRotateImage() override;

    // The picture to show; the caller keeps it alive until the dialog has ended.
    void SetImage(CLDIB* picture) { m_pSource = picture; }
    // 0 none, 1 "90 Left" (a -90 turn), 2 "90 Right" (a +90 turn); read after IDOK.
    int GetChoice() const { return m_nChoice; }
    void UpdatePreview();

    UI_ImgView* Preview() const { return m_pPreview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelChangeRotation();
    DECLARE_MESSAGE_MAP()

private:
    int SelectedChoice() const;

    int m_nChoice = 0;
    UI_ImgView* m_pPreview = nullptr; // deletes itself with its window
    CLDIB* m_pSource = nullptr;       // borrowed
};
