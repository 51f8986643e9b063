// The file browser's report list: a list view that offers Delete and Cancel on a tap and hold, and
// whose columns share the room its rows have.
#pragma once

#include "platform/mfc.h"

class WndFilePicker;

class FilePickerList : public CListCtrl {
    DECLARE_DYNAMIC(FilePickerList)
public:
    explicit FilePickerList(WndFilePicker* browser) : m_browser(browser) {}

    // The row and column under a point in screen coordinates; -1 for each when there is none.
    void HitTest(POINT screenPoint, int& row, int& column);

    // Name takes two thirds of the list's width, Date and Size a third each; while the vertical
    // scroll bar is shown, of the width it leaves.
    void FitColumns();

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnSize(UINT type, int cx, int cy);
    void OnContextMenu(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    WndFilePicker* m_browser;
};
