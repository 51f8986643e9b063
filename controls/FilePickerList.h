// The file browser's report list: a list view that offers Delete and Cancel on a tap and hold.
#pragma once

#include "platform/mfc.h"

class WndFilePicker;

class FilePickerList : public CListCtrl {
    DECLARE_DYNAMIC(FilePickerList)
public:
    explicit FilePickerList(WndFilePicker* browser) : m_browser(browser) {}

    // The row and column under a point in screen coordinates; -1 for each when there is none.
    void HitTest(POINT screenPoint, int& row, int& column);

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    WndFilePicker* m_browser;
};
