/*
 * Lays equal cells out with gaps between them and turns a touch into a command posted to the main
 * window. Create records the strips and grid size; every rectangle, the hit test and the window's
 * size are computed from those numbers. Two states decide what looks pressed: the touched cell,
 * set on button-down and cleared on button-up, and the held cell, set by HoldCell. Painting
 * consults only the held cell, while touches and holds draw single cells straight to the window.
 * Ids can be set only after Create, which allocates their table anew.
 */
#include "controls/UI_ButtonGrid.h"

#include <cstdarg>
#include <cstring>

#include "libmfcx/cldib.h"

IMPLEMENT_DYNAMIC(UI_ButtonGrid, CWnd)

BEGIN_MESSAGE_MAP(UI_ButtonGrid, CWnd)
    ON_WM_PAINT()
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

UI_ButtonGrid::UI_ButtonGrid() = default;

UI_ButtonGrid::~UI_ButtonGrid() { delete[] m_pIds; }

// The window owns its object, so a grid must be made with new, and pointers to it are dead once
// the window is destroyed.
void UI_ButtonGrid::PostNcDestroy() { delete this; }

BOOL UI_ButtonGrid::Create(CBitmap* normal, CBitmap* pressed, int rows, int cols, int hgap, int vgap, DWORD style,
                           const RECT& rect, CWnd* parent, UINT id)
{
    // All of this must be set before CWnd::Create, because OnCreate runs inside that call and
    // sizes the window from the strip, the counts and the gaps.
    m_pNormal = normal;
    m_pPressed = pressed;
    m_nHGap = hgap;
    m_nVGap = vgap;
    BITMAP info{};
    if (normal && normal->GetBitmap(&info)) {
        m_nStripWidth = info.bmWidth;
        m_nStripHeight = info.bmHeight;
    }
    m_nRows = rows > 0 ? rows : 0;
    m_nCols = cols > 0 ? cols : 0;
    delete[] m_pIds;
    // The ids start at 0, so a cell that was never given one posts command 0 when touched.
    m_pIds = new int[static_cast<size_t>(m_nRows) * m_nCols]();
    return CWnd::Create(nullptr, L"UI_ButtonGrid", style, rect, parent, id);
}

void UI_ButtonGrid::SetCellId(int row, int col, int id)
{
    // Outside the grid nothing is stored, and GetCellId answers -1 there.
    if (IsCell(row, col))
        m_pIds[row * m_nCols + col] = id;
}

int UI_ButtonGrid::GetCellId(int row, int col) const { return IsCell(row, col) ? m_pIds[row * m_nCols + col] : -1; }

// With three columns, the arguments 10, 11, -1 fill columns 0 and 1 and leave column 2 as it was.
void UI_ButtonGrid::SetRowIds(int row, int id, ...)
{
    va_list more;
    va_start(more, id);
    for (int col = 0; col < m_nCols && id != -1; ++col) {
        SetCellId(row, col, id);
        // The next argument is read only while a column is left, so a full row needs no closing -1
        // and nothing past the last argument is fetched.
        if (col + 1 < m_nCols)
            id = va_arg(more, int);
    }
    va_end(more);
}

// Changes only the numbers: the window keeps its size and picture until something resizes and
// repaints it.
void UI_ButtonGrid::SetGaps(int hgap, int vgap)
{
    m_nHGap = hgap;
    m_nVGap = vgap;
}

// The rectangle is in the grid's own client coordinates, gaps included. With a strip 160 wide, 4
// columns and a gap of 4, a cell is 40 wide and column 2 starts at 2 * (40 + 4) = 88.
BOOL UI_ButtonGrid::GetCellScreenRect(int row, int col, CRect* r) const
{
    if (!IsCell(row, col) || !r)
        return FALSE;
    int left = col * (CellWidth() + m_nHGap);
    int top = row * (CellHeight() + m_nVGap);
    r->SetRect(left, top, left + CellWidth(), top + CellHeight());
    return TRUE;
}

// The same cell inside a strip, where cells touch: column 2 of that 160-wide strip starts at 80.
BOOL UI_ButtonGrid::GetCellBitmapRect(int row, int col, CRect* r) const
{
    if (!IsCell(row, col) || !r)
        return FALSE;
    int left = col * CellWidth();
    int top = row * CellHeight();
    r->SetRect(left, top, left + CellWidth(), top + CellHeight());
    return TRUE;
}

// A point in a gap belongs to no cell: the result is FALSE and the outputs keep their values. Each
// output pointer may be null.
BOOL UI_ButtonGrid::HitTest(CPoint pt, int* row, int* col, CRect* cell) const
{
    for (int i = 0; i < m_nRows; ++i) {
        for (int j = 0; j < m_nCols; ++j) {
            CRect r;
            GetCellScreenRect(i, j, &r);
            if (!r.PtInRect(pt))
                continue;
            if (row)
                *row = i;
            if (col)
                *col = j;
            if (cell)
                *cell = r;
            return TRUE;
        }
    }
    return FALSE;
}

bool UI_ButtonGrid::GetPressedCell(int* row, int* col) const
{
    if (row)
        *row = m_nPressedRow;
    if (col)
        *col = m_nPressedCol;
    return m_nPressedRow != -1;
}

void UI_ButtonGrid::Expand()
{
    // The top-left corner stays put. GetWindowRect answers in screen coordinates, while a child
    // window is placed in its parent's, hence the conversion.
    CRect place;
    GetWindowRect(&place);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&place);
    SetWindowPos(nullptr, place.left, place.top, FullWidth(), FullHeight(),
                 SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

void UI_ButtonGrid::CollapseToBottom()
{
    CRect parentClient;
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&parentClient);
    // Cells are laid out from the client area's origin, so a window of one cell's size shows just
    // row 0, column 0.
    SetWindowPos(nullptr, parentClient.right - CellWidth(), parentClient.bottom - CellHeight(), CellWidth(),
                 CellHeight(), SWP_SHOWWINDOW | SWP_NOZORDER);
}

void UI_ButtonGrid::CollapseInPlace()
{
    CRect place;
    GetWindowRect(&place);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&place);
    SetWindowPos(nullptr, place.left, place.top, CellWidth(), CellHeight(), SWP_SHOWWINDOW | SWP_NOZORDER);
}

int UI_ButtonGrid::OnCreate(LPCREATESTRUCT createStruct)
{
    if (CWnd::OnCreate(createStruct) == -1)
        return -1;
    // The full size, keeping the left and bottom edges of the creation rectangle.
    int bottom = createStruct->y + createStruct->cy;
    SetWindowPos(&wndTop, createStruct->x, bottom - FullHeight(), FullWidth(), FullHeight(), 0);
    return 0;
}

void UI_ButtonGrid::OnPaint()
{
    CPaintDC dc(this);
    if (m_nStripWidth <= 0 || m_nStripHeight <= 0 || !m_pNormal)
        return;
    CDC strip;
    strip.CreateCompatibleDC(&dc);
    platform::ScopedDCState keep(strip);
    strip.SelectObject(m_pNormal);
    CRect client;
    GetClientRect(&client);
    // The strip's top-left pixel supplies the background, so the gaps take on the colour of the
    // buttons' own corner.
    dc.FillSolidRect(&client, strip.GetPixel(0, 0));
    // Every cell from the normal strip but the one whose popup is open, which a paint meanwhile
    // keeps pressed.
    auto copyCells = [&](bool held) {
        for (int i = 0; i < m_nRows; ++i) {
            for (int j = 0; j < m_nCols; ++j) {
                if (IsHeld(i, j) != held)
                    continue;
                CRect from;
                CRect to;
                GetCellBitmapRect(i, j, &from);
                GetCellScreenRect(i, j, &to);
                dc.BitBlt(to.left, to.top, to.Width(), to.Height(), &strip, from.left, from.top, SRCCOPY);
            }
        }
    };
    copyCells(false);
    if (m_pPressed && m_nHeldRow != -1) {
        strip.SelectObject(m_pPressed);
        copyCells(true);
    }
}

// A cell outside the grid, such as -1, means no cell. The new state is stored before drawing, the
// old cell returns to normal, and holding the same cell again only redraws it pressed.
void UI_ButtonGrid::HoldCell(int row, int col)
{
    if (!IsCell(row, col)) {
        row = -1;
        col = -1;
    }
    int wasRow = m_nHeldRow;
    int wasCol = m_nHeldCol;
    m_nHeldRow = row;
    m_nHeldCol = col;
    if (wasRow != -1 && !(wasRow == row && wasCol == col)) {
        // Its popup has closed. The popup took the button-up of the touch that opened it, so that
        // touch ends here as well.
        if (m_nPressedRow == wasRow && m_nPressedCol == wasCol) {
            m_nPressedRow = -1;
            m_nPressedCol = -1;
        }
        DrawCellFrom(m_pNormal, wasRow, wasCol);
    }
    if (row != -1)
        DrawCellFrom(m_pPressed, row, col);
}

bool UI_ButtonGrid::GetHeldCell(int* row, int* col) const
{
    if (row)
        *row = m_nHeldRow;
    if (col)
        *col = m_nHeldCol;
    return m_nHeldRow != -1;
}

// Draws at once through a window DC instead of waiting for a paint, so a touch shows immediately.
// A missing bitmap or a cell outside the grid draws nothing.
void UI_ButtonGrid::DrawCellFrom(CBitmap* bitmap, int row, int col)
{
    CRect from;
    CRect to;
    if (!bitmap || !GetCellBitmapRect(row, col, &from) || !GetCellScreenRect(row, col, &to))
        return;
    CDC* dc = GetDC();
    if (!dc)
        return;
    CDC strip;
    strip.CreateCompatibleDC(dc);
    {
        // The inner block ends the bitmap's selection before the DC is deleted; a bitmap can be
        // selected into only one DC at a time, and other calls need it again.
        platform::ScopedDCState keep(strip);
        strip.SelectObject(bitmap);
        dc->BitBlt(to.left, to.top, to.Width(), to.Height(), &strip, from.left, from.top, SRCCOPY);
    }
    strip.DeleteDC();
    ReleaseDC(dc);
}

void UI_ButtonGrid::OnLButtonDown(UINT, CPoint point)
{
    int row = -1;
    int col = -1;
    CRect cell;
    // The hit test comes before the resize because the point refers to the window as it was
    // touched.
    if (!HitTest(point, &row, &col, &cell))
        return;
    // A collapsed grid opens as soon as its one visible cell is touched.
    CRect parentClient;
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&parentClient);
    SetWindowPos(&wndTop, parentClient.right - FullWidth(), parentClient.bottom - FullHeight(), FullWidth(),
                 FullHeight(), SWP_SHOWWINDOW | SWP_NOZORDER);
    // A cell still drawn pressed by an earlier touch whose button-up went elsewhere (to a popup or
    // a dialog) looks normal again: only the cell under the stylus and the one whose popup is open
    // look pressed.
    if (m_nPressedRow != -1 && !(m_nPressedRow == row && m_nPressedCol == col) && !IsHeld(m_nPressedRow, m_nPressedCol))
        DrawCellFrom(m_pNormal, m_nPressedRow, m_nPressedCol);
    DrawCellFrom(m_pPressed, row, col);
    // Recorded before the command is handled: the message is posted, not sent, so its handler runs
    // after this one has returned and can ask GetPressedCell which cell was touched.
    m_nPressedRow = row;
    m_nPressedCol = col;
    // No control window: the framework routes the command like a menu command.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, LOWORD(GetCellId(row, col)), 0);
}

// The release point does not matter: any button-up that reaches the grid ends the touch. A held
// cell keeps its pressed look until HoldCell lets it go.
void UI_ButtonGrid::OnLButtonUp(UINT, CPoint)
{
    if (m_nPressedRow == -1)
        return;
    if (!IsHeld(m_nPressedRow, m_nPressedCol))
        DrawCellFrom(m_pNormal, m_nPressedRow, m_nPressedCol);
    m_nPressedRow = -1;
    m_nPressedCol = -1;
}

CLDIB* UI_ButtonGrid::ScaleCellStrip(const CLDIB* src, int cellW, int cellH, int newW, int newH)
{
    if (!src || cellW <= 0 || cellH <= 0)
        return nullptr;
    // Whole cells only: a remainder at the right or bottom edge is dropped. A 160 x 40 strip of 40
    // x 40 cells scaled to 20 x 20 becomes 80 x 20.
    int rowsN = src->GetHeight() / cellH;
    int colsN = src->GetWidth() / cellW;
    CLDIB* scaled = new CLDIB;
    scaled->Create(newW * colsN, newH * rowsN, src->GetBitCount());
    for (int i = 0; i < rowsN; ++i) {
        for (int j = 0; j < colsN; ++j) {
            // Each cell is cut out and scaled alone, so pixels of neighbouring buttons cannot mix
            // at the borders. A cell that fails to crop or shrink is skipped and the rest still
            // follow.
            CLDIB* cell = src->Crop(j * cellW, i * cellH, cellW, cellH);
            if (!cell)
                continue;
            if (CLDIB* small = cell->Shrink(newW, newH)) {
                scaled->Paste(j * newW, i * newH, small, 0, 0, newW, newH);
                delete small;
            }
            delete cell;
        }
    }
    return scaled;
}
