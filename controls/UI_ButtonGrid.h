// A grid of bitmap buttons cut from two strips of the same size: every cell is painted from the
// normal strip, and the touched cell from the pressed strip. A touch posts the cell's command to
// the main window. The grid grows to its full size at its parent's bottom-right corner and shrinks
// to its first cell, which makes it a collapsible toolbar.
#pragma once

#include "platform/mfc.h"

class CLDIB;

class UI_ButtonGrid : public CWnd {
    DECLARE_DYNAMIC(UI_ButtonGrid)

public:
    UI_ButtonGrid();
    ~UI_ButtonGrid() override;

    BOOL Create(CBitmap* normal, CBitmap* pressed, int rows, int cols, int hgap, int vgap, DWORD style,
                const RECT& rect, CWnd* parent, UINT id);

    void SetCellId(int row, int col, int id);
    int GetCellId(int row, int col) const;
    // Ids of one row from column 0 on, until -1 or until every column has one.
    void SetRowIds(int row, int id, ...);
    void SetGaps(int hgap, int vgap);

    BOOL GetCellScreenRect(int row, int col, CRect* r) const;
    BOOL GetCellBitmapRect(int row, int col, CRect* r) const;
    BOOL HitTest(CPoint pt, int* row, int* col, CRect* cell) const;

    void Expand();
    void CollapseToBottom();
    void CollapseInPlace();

    // Cuts a strip into cells of cellW x cellH and scales each to newW x newH; the caller deletes
    // the result.
    static CLDIB* ScaleCellStrip(const CLDIB* src, int cellW, int cellH, int newW, int newH);

    int GetRows() const { return m_nRows; }
    int GetCols() const { return m_nCols; }
    CSize GetFullSize() const { return CSize(FullWidth(), FullHeight()); }
    bool GetPressedCell(int* row, int* col) const;

    // The cell whose popup is open looks pressed for as long as it is open, whatever the stylus
    // did meanwhile; -1 lets it go and draws it normally again.
    void HoldCell(int row, int col);
    bool GetHeldCell(int* row, int* col) const;

protected:
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT createStruct);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool IsCell(int row, int col) const { return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols; }
    int CellWidth() const { return m_nCols > 0 ? m_nStripWidth / m_nCols : 0; }
    int CellHeight() const { return m_nRows > 0 ? m_nStripHeight / m_nRows : 0; }
    int FullWidth() const { return m_nStripWidth + (m_nCols - 1) * m_nHGap; }
    int FullHeight() const { return m_nStripHeight + (m_nRows - 1) * m_nVGap; }
    void DrawCellFrom(CBitmap* strip, int row, int col);
    bool IsHeld(int row, int col) const { return m_nHeldRow == row && m_nHeldCol == col && row != -1; }

    CBitmap* m_pNormal = nullptr;  // owned by the caller
    CBitmap* m_pPressed = nullptr; // owned by the caller
    int m_nVGap = 4;
    int m_nHGap = 4;
    int m_nRows = 0;
    int m_nCols = 0;
    int* m_pIds = nullptr; // rows x columns, row-major
    int m_nPressedRow = -1;
    int m_nPressedCol = -1;
    int m_nHeldRow = -1; // the cell whose popup is open, or -1
    int m_nHeldCol = -1;
    int m_nStripWidth = 0;
    int m_nStripHeight = 0;
};
