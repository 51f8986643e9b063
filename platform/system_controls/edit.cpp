// The "EDIT" class: single- and multi-line text fields with a caret, a selection made with the
// stylus or the keys, the program's own clipboard, a text limit, digits-only and read-only fields,
// word wrap, and a vertical scroll bar for multi-line fields. The parent hears EN_UPDATE before a
// change shows and EN_CHANGE after it, EN_MAXTEXT when typing meets the limit, and EN_SETFOCUS and
// EN_KILLFOCUS.
#include <algorithm>
#include <cwctype>
#include <optional>

#include "platform/scoped_hdc_state.h"
#include "platform/system_controls/control_look.h"
#include "platform/system_controls/edit.h"
#include "platform/system_controls/edit_model.h"
#include "platform/system_controls/press_tracker.h"
#include "platform/text/copy_text.h"

namespace platform {
namespace {

// The limits a field starts with and the ones "no limit" (EM_LIMITTEXT 0) gives.
constexpr int kInitialLimit = 30000;
// These are 32766 and 65535 characters. EM_LIMITTEXT also falls back to them when asked for more;
// until it is sent, both kinds of field use the initial limit.
constexpr int kSingleLineMaxLimit = 0x7FFE;
constexpr int kMultiLineMaxLimit = 0xFFFF;

// The clipboard of the program: cut and copy put text here, paste takes it.
std::wstring& Clipboard()
{
    // One string shared by all fields, made on first use. Callers get a reference, so Copy can
    // assign to it directly.
    static std::wstring text;
    return text;
}

// One object per window, reached through StateOf. The text, font and style are the source; lines,
// lineHeight and area are derived from them by Layout. After changing the text or font, call
// Refresh before using the lines again, since they hold positions in the text. There is at least
// one line from the start, so code may index the caret's line before the first layout.
struct EditState {
    EditText text;
    HFONT font = nullptr;
    int limit = kInitialLimit;
    // Follows WM_SETFOCUS and WM_KILLFOCUS; Paint uses it to decide whether the caret and
    // selection show.
    bool focus = false;
    bool modified = false;
    // Zero shows the text as it is; anything else is drawn and measured in place of each
    // character, and stops Copy.
    wchar_t passwordChar = 0;
    int firstLine = 0; // multi-line: the top line shown
    int scrollX = 0;   // pixels of the text scrolled off to the left
    PressTracker press;
    // Layout, made again whenever the text, the font or the size changes.
    std::vector<EditLine> lines{EditLine{}};
    // Never below 1, because VisibleLines and PositionAt divide by it.
    int lineHeight = 1;
    RECT area{}; // where text goes inside the client area
};

EditState* StateOf(HWND window) { return ControlStateOf<EditState>(window); }
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }
bool IsMultiLine(HWND window) { return (StyleOf(window) & ES_MULTILINE) != 0; }
bool IsReadOnly(HWND window) { return (StyleOf(window) & ES_READONLY) != 0; }

// --- Measuring and layout -------------------------------------------------------------------

// A DC with the field's font selected, for measuring.
class MeasureDc {
public:
    MeasureDc(HWND window, const EditState& s) : m_window(window), m_dc(GetDC(window))
    {
        if (m_dc) {
            // The DC's state is saved before the font goes in, so that restoring it brings the
            // former font back.
            m_state.emplace(m_dc);
            SelectObject(m_dc, ControlFontOrDefault(s.font));
        }
    }
    ~MeasureDc()
    {
        m_state.reset(); // the font goes out before the DC goes back
        if (m_dc)
            ReleaseDC(m_window, m_dc);
    }
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
    std::optional<ScopedHDCState> m_state;
};

wchar_t Shown(const EditState& s, wchar_t ch) { return s.passwordChar ? s.passwordChar : ch; }

// Measures one character by itself. Layout, hit testing, caret placing and painting all add up
// these same widths, so they agree on where each character stands; a change to the measure must
// reach all of them.
int CharWidth(HDC dc, const EditState& s, wchar_t ch)
{
    // Tested before the password character is put in, so line breaks take no room in any field.
    if (ch == L'\r' || ch == L'\n')
        return 0;
    wchar_t shown = Shown(s, ch);
    // A tab is as wide as a space; Paint leaves the gap empty.
    if (shown == L'\t')
        shown = L' ';
    SIZE size{};
    GetTextExtentPoint32W(dc, &shown, 1, &size);
    return size.cx;
}

// The x of a position on its line, from the line's start, in pixels.
int XOf(HDC dc, const EditState& s, const EditLine& line, int pos)
{
    // Stops at the line's end, so a position past it gives the full width, and one before the line
    // gives 0.
    int x = 0;
    const std::wstring& text = s.text.Text();
    for (int i = line.start; i < pos && i < line.end; ++i)
        x += CharWidth(dc, s, text[i]);
    return x;
}

int LineWidth(HDC dc, const EditState& s, const EditLine& line) { return XOf(dc, s, line, line.end); }

// The gap left of a single-line text: with 100 pixels of room and 60 of text, 20 when centred and
// 40 when right-aligned. Text that fills the field or overflows it gets 0, which leaves its
// placing to scrollX alone.
int AlignOffset(HWND window, HDC dc, const EditState& s, const EditLine& line)
{
    DWORD style = StyleOf(window);
    if (style & ES_MULTILINE)
        return 0;
    int room = (s.area.right - s.area.left) - LineWidth(dc, s, line);
    if (room <= 0)
        return 0;
    if (style & ES_CENTER)
        return room / 2;
    if (style & ES_RIGHT)
        return room;
    return 0;
}

// Counts whole lines only: 100 pixels at 16 a line give 6. A field too low for one line still
// counts 1, so paging always moves.
int VisibleLines(const EditState& s) { return std::max(1, (s.area.bottom - s.area.top) / s.lineHeight); }

// Rebuilds lineHeight, area and lines, in that order: centring needs the line height, and wrapping
// needs the width of the area. The text and selection are left alone.
void Layout(HWND window, EditState& s)
{
    MeasureDc dc(window, s);
    if (!dc.Get()) {
        // Nothing to measure with: one line a paragraph, so that there are always lines.
        s.lines = BreakLines(s.text.Text(), IsMultiLine(window), false, 0, [](wchar_t) { return 0; });
        s.firstLine = 0;
        return;
    }
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    s.lineHeight = std::max<int>(1, metrics.tmHeight);
    RECT client;
    GetClientRect(window, &client);
    int margin = 2 * LookScale();
    s.area = {client.left + margin, client.top, client.right - margin, client.bottom};
    bool multi = IsMultiLine(window);
    if (multi) {
        s.area.top += LookScale();
    } else {
        // One line, centred from top to bottom.
        int top = client.top + std::max(0, (client.bottom - client.top - s.lineHeight) / 2);
        // A 24-pixel field with a 16-pixel line starts at 4. When the line is taller than the
        // field, it starts at the top and the area reaches below the client edge, so its height is
        // never less than a line.
        s.area.top = top;
        s.area.bottom = std::max(top + s.lineHeight, client.bottom);
    }
    // A multi-line field either wraps or scrolls sideways; ES_AUTOHSCROLL picks the second.
    bool wrap = multi && !(StyleOf(window) & ES_AUTOHSCROLL);
    HDC measure = dc.Get();
    const EditState& state = s;
    s.lines = BreakLines(s.text.Text(), multi, wrap, s.area.right - s.area.left,
                         [measure, &state](wchar_t ch) { return CharWidth(measure, state, ch); });
    // The text may have shrunk: with 3 lines left, a top line of 10 becomes 2.
    s.firstLine = std::clamp(s.firstLine, 0, std::max(0, static_cast<int>(s.lines.size()) - 1));
}

// The multi-line field's own vertical bar follows its lines; it stays, disabled, when all fit.
void UpdateScrollBar(HWND window, const EditState& s)
{
    if (!IsMultiLine(window) || !(StyleOf(window) & WS_VSCROLL))
        return;
    // The largest position a bar reaches is its maximum less the page plus 1. For 20 lines with 6
    // visible that is 19 - 6 + 1 = 14, the same last top line that ScrollLines allows.
    SCROLLINFO info{sizeof(info),
                    SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                    0,
                    static_cast<int>(s.lines.size()) - 1,
                    static_cast<UINT>(VisibleLines(s)),
                    s.firstLine,
                    0};
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

// Scrolls so that the caret shows.
void ShowCaretPosition(HWND window, EditState& s)
{
    // Needs lines that match the text, so after an edit Layout must run first. It changes only
    // firstLine and scrollX; callers update the bar and repaint.
    int line = LineOfPosition(s.lines, s.text.Caret());
    if (IsMultiLine(window)) {
        int visible = VisibleLines(s);
        if (line < s.firstLine)
            s.firstLine = line;
        else if (line >= s.firstLine + visible)
            s.firstLine = line - visible + 1;
    }
    bool hscroll = (StyleOf(window) & ES_AUTOHSCROLL) != 0;
    if (!hscroll) {
        s.scrollX = 0;
        return;
    }
    MeasureDc dc(window, s);
    if (!dc.Get())
        return;
    int x = XOf(dc.Get(), s, s.lines[static_cast<std::size_t>(line)], s.text.Caret());
    int width = s.area.right - s.area.left;
    // Jumps by a third of the width beyond the caret, so that typing does not scroll at each
    // character. With a width of 90 and no scroll, a caret at 90 sets scrollX to 30 and shows at
    // 60. Going left, a caret at 50 under a scroll of 60 gives 20 and shows at 30.
    if (x < s.scrollX)
        s.scrollX = std::max(0, x - width / 3);
    else if (x >= s.scrollX + width)
        s.scrollX = x - width + width / 3;
}

// The order matters: the caret is looked up in the new lines, and the bar reports the top line
// that results. With showCaret false the view stays where it is, as for a new size or font.
// Nothing is erased on invalidating, because Paint fills the whole client area.
void Refresh(HWND window, EditState& s, bool showCaret)
{
    Layout(window, s);
    if (showCaret)
        ShowCaretPosition(window, s);
    UpdateScrollBar(window, s);
    InvalidateRect(window, nullptr, FALSE);
}

// The text position nearest to a client point.
int PositionAt(HWND window, EditState& s, POINT p)
{
    MeasureDc dc(window, s);
    if (!dc.Get() || s.lines.empty())
        return 0;
    // Division rounds toward zero, so a point 5 pixels above the text would count as the top line.
    // The next test makes it the line before instead, which lets a drag above the field scroll
    // upward.
    int row = IsMultiLine(window) ? s.firstLine + (p.y - s.area.top) / s.lineHeight : 0;
    if (p.y < s.area.top && IsMultiLine(window))
        row = s.firstLine - 1;
    row = std::clamp(row, 0, static_cast<int>(s.lines.size()) - 1);
    const EditLine& line = s.lines[static_cast<std::size_t>(row)];
    // Undoes the offsets Paint adds, giving an x measured from the line's start.
    int x = p.x - s.area.left + s.scrollX - AlignOffset(window, dc.Get(), s, line);
    int left = 0;
    const std::wstring& text = s.text.Text();
    for (int i = line.start; i < line.end; ++i) {
        int w = CharWidth(dc.Get(), s, text[i]);
        // The nearer side of a character wins: on one 8 pixels wide, x 3 falls before it and x 4
        // after it.
        if (x < left + w / 2)
            return i;
        left += w;
    }
    return line.end;
}

// --- Changing the text ----------------------------------------------------------------------

// EN_UPDATE once the change is formatted, EN_CHANGE once it shows.
void AnnounceChange(HWND window)
{
    // The parent may destroy the window while it handles either message, hence the IsWindow tests.
    // The state may be gone on return, so callers must not touch it afterwards.
    NotifyParent(window, EN_UPDATE);
    if (IsWindow(window))
        UpdateWindow(window);
    if (IsWindow(window))
        NotifyParent(window, EN_CHANGE);
}

// Puts text in place of the selection within the limit; false when nothing could go in.
// Whether the line would still fit its field with text in place of the selection.
bool FitsWidth(HWND window, const EditState& s, const std::wstring& text)
{
    // Measures a copy of the whole text as one line, so it suits single-line fields only. With no
    // DC to measure with, the text is let in.
    MeasureDc dc(window, s);
    if (!dc.Get())
        return true;
    std::wstring line = s.text.Text();
    line.replace(static_cast<std::size_t>(s.text.SelStart()),
                 static_cast<std::size_t>(s.text.SelEnd() - s.text.SelStart()), text);
    int width = 0;
    for (wchar_t ch : line)
        width += CharWidth(dc.Get(), s, ch);
    return width <= s.area.right - s.area.left;
}

// Typing, pasting, deleting and EM_REPLACESEL all change the text through here; deleting passes an
// empty text. byUser is false only for EM_REPLACESEL, which skips the width test and sends no
// EN_MAXTEXT when part of the text went in. The text is taken by value because it is trimmed here.
bool Insert(HWND window, EditState& s, std::wstring text, bool byUser)
{
    // The selection's characters will go, so they count as room: a limit of 10 with 10 characters,
    // 3 of them selected, leaves 3. Room is negative when the limit was lowered below the present
    // length, hence the max with 0.
    int room = s.limit - (s.text.Length() - (s.text.SelEnd() - s.text.SelStart()));
    bool truncated = false;
    if (static_cast<int>(text.size()) > std::max(room, 0)) {
        text.resize(static_cast<std::size_t>(std::max(room, 0)));
        // A CR LF is never split.
        if (!text.empty() && text.back() == L'\r')
            text.pop_back();
        truncated = true;
    }
    // A line that does not scroll sideways takes only what fits its width.
    if (byUser && !IsMultiLine(window) && !(StyleOf(window) & ES_AUTOHSCROLL)) {
        // Gives up characters from the end until the rest fits. It stops at an empty text even if
        // what remains in the field is still too wide, so deleting is never blocked.
        while (!text.empty() && !FitsWidth(window, s, text)) {
            text.pop_back();
            truncated = true;
        }
    }
    // An empty text still goes on when there is a selection, since that is how a deletion is made.
    // With neither, nothing has changed and EN_UPDATE and EN_CHANGE are not sent.
    if (text.empty() && !s.text.HasSelection()) {
        if (truncated)
            NotifyParent(window, EN_MAXTEXT);
        return false;
    }
    // Text, modified flag and layout are all up to date before the parent hears anything, so a
    // handler that queries the field gets the new state. The state is not used after the first
    // notification.
    s.text.ReplaceSelection(text);
    s.modified = true;
    Refresh(window, s, true);
    if (truncated && byUser)
        NotifyParent(window, EN_MAXTEXT);
    AnnounceChange(window);
    return true;
}

// Keeps ASCII 0 to 9 only. Paste compares lengths to learn whether anything was dropped.
std::wstring DigitsOnly(const std::wstring& text)
{
    std::wstring digits;
    for (wchar_t ch : text) {
        if (ch >= L'0' && ch <= L'9')
            digits += ch;
    }
    return digits;
}

// Without a selection, or in a password field, the clipboard keeps what it had.
void Copy(const EditState& s)
{
    if (s.text.HasSelection() && !s.passwordChar)
        Clipboard() = s.text.Selected();
}

// With nothing selected Insert returns early, so the parent is not told of a change.
void DeleteSelection(HWND window, EditState& s) { Insert(window, s, std::wstring(), true); }

void Paste(HWND window, EditState& s)
{
    if (IsReadOnly(window))
        return;
    std::wstring text = Clipboard();
    if (!IsMultiLine(window)) {
        // A single line takes the text up to its first line break.
        std::size_t end = text.find_first_of(L"\r\n");
        if (end != std::wstring::npos)
            text.resize(end);
    }
    // A digits-only field takes no letters, whichever way they come.
    if (StyleOf(window) & ES_NUMBER) {
        std::wstring digits = DigitsOnly(text);
        // One wrong character refuses the whole paste: "12a" puts in nothing, not "12".
        if (digits.size() != text.size())
            return;
    }
    if (!text.empty())
        Insert(window, s, text, true);
}

// --- Keys -----------------------------------------------------------------------------------

void MoveCaret(HWND window, EditState& s, int pos, bool extend)
{
    // Extending keeps the anchor and moves only the caret's end; otherwise both ends meet at pos
    // and the selection goes. The text is unchanged, so no new layout is needed.
    s.text.Select(extend ? s.text.Anchor() : pos, pos);
    ShowCaretPosition(window, s);
    UpdateScrollBar(window, s);
    InvalidateRect(window, nullptr, FALSE);
}

// Only works out the position; the caller moves the caret. The target row is clamped, so a page up
// from row 2 with 6 lines visible lands on row 0.
int VerticalMove(HWND window, EditState& s, int lines)
{
    int caret = s.text.Caret();
    int row = LineOfPosition(s.lines, caret);
    int target = std::clamp(row + lines, 0, static_cast<int>(s.lines.size()) - 1);
    // No row left in that direction: up goes to the start of the line, down to its end.
    if (target == row)
        return lines < 0 ? s.lines[static_cast<std::size_t>(row)].start : s.lines[static_cast<std::size_t>(row)].end;
    MeasureDc dc(window, s);
    if (!dc.Get())
        return caret;
    // Finds the character nearest the caret's present x on the target line, by the same half-width
    // rule as PositionAt.
    int x = XOf(dc.Get(), s, s.lines[static_cast<std::size_t>(row)], caret);
    const EditLine& line = s.lines[static_cast<std::size_t>(target)];
    int left = 0;
    for (int i = line.start; i < line.end; ++i) {
        int w = CharWidth(dc.Get(), s, s.text.Text()[i]);
        if (x < left + w / 2)
            return i;
        left += w;
    }
    return line.end;
}

void KeyDown(HWND window, EditState& s, UINT key)
{
    // GetKeyState sets the high bit while a key is down, which makes the result negative.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    // Refers into s.lines, so it holds only until the next layout. Home and End read it before
    // moving; the deleting keys must not use it after Insert.
    const EditLine& line = s.lines[static_cast<std::size_t>(LineOfPosition(s.lines, s.text.Caret()))];
    switch (key) {
    case VK_LEFT:
        // An arrow without Shift first collapses the selection to the side it points to, with no
        // further step.
        if (s.text.HasSelection() && !shift)
            MoveCaret(window, s, s.text.SelStart(), false);
        else
            MoveCaret(window, s, s.text.Previous(s.text.Caret()), shift);
        break;
    case VK_RIGHT:
        if (s.text.HasSelection() && !shift)
            MoveCaret(window, s, s.text.SelEnd(), false);
        else
            MoveCaret(window, s, s.text.Next(s.text.Caret()), shift);
        break;
    case VK_HOME:
        MoveCaret(window, s, control ? 0 : line.start, shift);
        break;
    case VK_END:
        MoveCaret(window, s, control ? s.text.Length() : line.end, shift);
        break;
    case VK_UP:
    case VK_DOWN:
        if (IsMultiLine(window))
            MoveCaret(window, s, VerticalMove(window, s, key == VK_UP ? -1 : 1), shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (IsMultiLine(window))
            MoveCaret(window, s, VerticalMove(window, s, (key == VK_PRIOR ? -1 : 1) * VisibleLines(s)), shift);
        break;
    case VK_DELETE:
        if (IsReadOnly(window))
            break;
        if (shift) { // Shift+Delete cuts
            Copy(s);
            DeleteSelection(window, s);
            break;
        }
        // Delete without a selection selects the next character, then takes the common path. If
        // Next gives the caret itself, the selection is empty and nothing changes.
        if (!s.text.HasSelection())
            s.text.Select(s.text.Caret(), s.text.Next(s.text.Caret()));
        DeleteSelection(window, s);
        break;
    default:
        break;
    }
}

// Ctrl with a letter arrives in WM_CHAR as a control code. Copying is handled before the read-only
// test because it leaves the text alone; everything after that test edits.
void Char(HWND window, EditState& s, wchar_t ch)
{
    switch (ch) {
    case 3: // Ctrl+C
        Copy(s);
        return;
    case 24: // Ctrl+X
        if (!IsReadOnly(window)) {
            Copy(s);
            // Copy takes nothing from a password field, so deleting here would lose the text.
            if (!s.passwordChar)
                DeleteSelection(window, s);
        }
        return;
    case 22: // Ctrl+V
        Paste(window, s);
        return;
    default:
        break;
    }
    if (IsReadOnly(window))
        return;
    // Backspace mirrors Delete: it selects the previous character and removes the selection.
    if (ch == 8) {
        if (!s.text.HasSelection())
            s.text.Select(s.text.Previous(s.text.Caret()), s.text.Caret());
        DeleteSelection(window, s);
        return;
    }
    // Enter is stored as a CR LF pair; a single-line field ignores it.
    if (ch == L'\r') {
        if (IsMultiLine(window))
            Insert(window, s, L"\r\n", true);
        return;
    }
    // Drops the remaining control codes, Tab among them, so a tab gets in only by pasting or from
    // the program.
    if (ch < 0x20)
        return;
    if ((StyleOf(window) & ES_NUMBER) && !(ch >= L'0' && ch <= L'9'))
        return; // a digits-only field refuses the character
    Insert(window, s, std::wstring(1, ch), true);
}

// --- Scrolling ------------------------------------------------------------------------------

// Moves the top line by a scroll bar code; returns the number of lines moved.
int ScrollLines(HWND window, EditState& s, int code)
{
    // The last top line that still fills the field: 20 lines with 6 visible give 14. With fewer
    // lines than fit it is 0, and the clamp below then allows no scrolling.
    int last = std::max(0, static_cast<int>(s.lines.size()) - VisibleLines(s));
    int top = s.firstLine;
    switch (code) {
    case SB_LINEUP:
        --top;
        break;
    case SB_LINEDOWN:
        ++top;
        break;
    case SB_PAGEUP:
        top -= VisibleLines(s);
        break;
    case SB_PAGEDOWN:
        top += VisibleLines(s);
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = last;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The scroll message carries only 16 bits of position, so the thumb's full position is
        // asked from the bar.
        SCROLLINFO info{sizeof(info), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(window, SB_VERT, &info);
        top = info.nTrackPos;
        break;
    }
    default:
        return 0;
    }
    top = std::clamp(top, 0, last);
    // Negative when scrolling up. At either end it is 0, and neither the bar nor the window is
    // touched.
    int moved = top - s.firstLine;
    if (moved) {
        s.firstLine = top;
        UpdateScrollBar(window, s);
        InvalidateRect(window, nullptr, FALSE);
    }
    return moved;
}

// --- Painting -------------------------------------------------------------------------------

void Paint(HWND window)
{
    EditState* s = StateOf(window);
    // Made before the early return, so BeginPaint and EndPaint run even when nothing is drawn;
    // otherwise the area would stay invalid and WM_PAINT would keep coming.
    ControlPaint paint(window);
    HDC dc = paint.Dc();
    if (!dc || !s)
        return;
    const RECT& client = paint.Client();
    bool enabled = IsWindowEnabled(window) != FALSE;
    // A read-only or disabled field asks the parent with WM_CTLCOLORSTATIC, for which
    // ControlColors defaults to the button face.
    bool plain = IsReadOnly(window) || !enabled;
    HBRUSH background = ControlColors(window, dc, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    FillRect(dc, &client, background);
    // Read after ControlColors, so it includes a text colour the parent has set. A disabled field
    // is grey whatever the parent chose.
    COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    // Declared after paint, so it is destroyed first and the DC is restored before EndPaint.
    ScopedHDCState keep(dc);
    SelectObject(dc, ControlFontOrDefault(s->font));
    SetBkMode(dc, TRANSPARENT);
    // Keeps text that is scrolled sideways out of the left and right margins.
    IntersectClipRect(dc, s->area.left, client.top, s->area.right, client.bottom);

    bool showSelection = s->focus || (StyleOf(window) & ES_NOHIDESEL);
    int selStart = s->text.SelStart();
    int selEnd = s->text.SelEnd();
    const std::wstring& text = s->text.Text();
    // One row more than the whole ones, for a line cut off at the bottom.
    int visible = IsMultiLine(window) ? VisibleLines(*s) + 1 : 1;
    for (int row = s->firstLine; row < static_cast<int>(s->lines.size()) && row < s->firstLine + visible; ++row) {
        const EditLine& line = s->lines[static_cast<std::size_t>(row)];
        int y = s->area.top + (row - s->firstLine) * s->lineHeight;
        int x = s->area.left - s->scrollX + AlignOffset(window, dc, *s, line);
        for (int i = line.start; i < line.end; ++i) {
            int w = CharWidth(dc, *s, text[i]);
            // The end is exclusive: a selection from 2 to 5 marks characters 2, 3 and 4.
            bool selected = showSelection && i >= selStart && i < selEnd;
            if (selected)
                FillSolid(dc, {x, y, x + w, y + s->lineHeight}, GetSysColor(COLOR_HIGHLIGHT));
            wchar_t shown = Shown(*s, text[i]);
            if (shown != L'\t') {
                SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
                TextOutW(dc, x, y, &shown, 1);
            }
            x += w;
        }
        // The caret is painted here as a bar, so whatever moves it must invalidate the window. If
        // a wrapped line ends where the next begins, both rows pass the range test, and
        // LineOfPosition picks the one that draws it.
        if (s->focus && s->text.Caret() >= line.start && s->text.Caret() <= line.end &&
            LineOfPosition(s->lines, s->text.Caret()) == row) {
            int cx = s->area.left - s->scrollX + AlignOffset(window, dc, *s, line) + XOf(dc, *s, line, s->text.Caret());
            FillSolid(dc, {cx, y, cx + LookScale(), y + s->lineHeight}, GetSysColor(COLOR_WINDOWTEXT));
        }
    }
}

// --- The window procedure -------------------------------------------------------------------

LRESULT SetSelection(HWND window, EditState& s, WPARAM wParam, LPARAM lParam)
{
    // A start of -1 drops the selection and leaves the caret where it is. An end of -1 means the
    // end of the text, so 0 and -1 select everything. The view does not scroll; EM_SCROLLCARET
    // does that.
    int start = static_cast<int>(static_cast<LONG_PTR>(wParam));
    int end = static_cast<int>(lParam);
    if (start == -1) {
        s.text.Select(s.text.Caret(), s.text.Caret());
    } else {
        if (end == -1 || end > s.text.Length())
            end = s.text.Length();
        s.text.Select(std::clamp(start, 0, s.text.Length()), end);
    }
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

LRESULT GetSelection(const EditState& s, WPARAM wParam, LPARAM lParam)
{
    if (wParam)
        *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s.text.SelStart());
    if (lParam)
        *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s.text.SelEnd());
    // The result packs both ends into 16 bits each, so a larger end gives -1. The pointers, either
    // of which may be null, receive the full values before that.
    if (s.text.SelEnd() > 0xFFFF)
        return -1;
    return MAKELONG(s.text.SelStart(), s.text.SelEnd());
}

LRESULT LineMessage(HWND window, EditState& s, UINT message, WPARAM wParam)
{
    // Goes through a signed type so that the program's -1, meaning the caret's line, survives the
    // conversion.
    int arg = static_cast<int>(static_cast<LONG_PTR>(wParam));
    int count = static_cast<int>(s.lines.size());
    switch (message) {
    case EM_GETLINECOUNT:
        return IsMultiLine(window) ? count : 1;
    case EM_LINEINDEX: {
        int row = arg == -1 ? LineOfPosition(s.lines, s.text.Caret()) : arg;
        return row >= 0 && row < count ? s.lines[static_cast<std::size_t>(row)].start : -1;
    }
    case EM_LINEFROMCHAR:
        return LineOfPosition(s.lines, arg == -1 ? s.text.Caret() : arg);
    case EM_LINELENGTH: {
        if (arg < 0 || arg > s.text.Length())
            return 0;
        // EM_LINELENGTH takes a character position, not a line number, so the line has to be found
        // first.
        const EditLine& line = s.lines[static_cast<std::size_t>(LineOfPosition(s.lines, arg))];
        return line.end - line.start;
    }
    case EM_GETFIRSTVISIBLELINE:
        return IsMultiLine(window) ? s.firstLine : 0;
    default:
        return 0;
    }
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    EditState* s = StateOf(window);
    // Messages can arrive before WM_NCCREATE and after WM_NCDESTROY, when there is no state. Past
    // this test the other cases may use s without checking it.
    if (!s && message != WM_NCCREATE)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        AttachControlState<EditState>(window, [create](EditState& state) {
            // A name below 0x10000 is a resource ordinal and not a pointer to text, so it must not
            // be read.
            if (create && create->lpszName && reinterpret_cast<std::uintptr_t>(create->lpszName) >= 0x10000)
                state.text.SetText(create->lpszName);
            // ES_PASSWORD has no effect in a multi-line field.
            if (create && (create->style & ES_PASSWORD) && !(create->style & ES_MULTILINE))
                state.passwordChar = L'*';
        });
        return TRUE;
    }
    case WM_NCDESTROY:
        // s points to a freed object from here on.
        FreeControlState<EditState>(window);
        return 0;
    case WM_CREATE:
    case WM_SIZE:
        // WM_CREATE makes the first real layout, using the text taken at WM_NCCREATE.
        Refresh(window, *s, false);
        return 0;
    case WM_GETDLGCODE:
        // A multi-line field asks for all keys, so that a dialog does not take Enter from it.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | (IsMultiLine(window) ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        Refresh(window, *s, false);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT:
        s->text.SetText(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
        // Text set by the program does not count as an edit. The scroll offsets belonged to the
        // old text and are cleared before the new layout.
        s->modified = false;
        s->firstLine = 0;
        s->scrollX = 0;
        Refresh(window, *s, false);
        // A multi-line field does not report text that the program sets.
        if (!IsMultiLine(window))
            AnnounceChange(window);
        return TRUE;
    case WM_GETTEXT:
        return CopyText(s->text.Text(), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return s->text.Length();
    case WM_ENABLE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the erasing as done, since Paint fills the whole client area; erasing first would
        // flicker.
        return 1;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_SETFOCUS:
        s->focus = true;
        InvalidateRect(window, nullptr, FALSE);
        NotifyParent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focus = false;
        // Ends a drag, so later mouse moves no longer extend the selection.
        s->press.Cancel();
        InvalidateRect(window, nullptr, FALSE);
        NotifyParent(window, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != window)
            SetFocus(window);
        // SetFocus runs other handlers, which may destroy this window or move the focus on. The
        // state is therefore looked up again before use.
        if (!(s = StateOf(window)) || GetFocus() != window)
            return 0;
        int pos = PositionAt(window, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        bool extend = (wParam & MK_SHIFT) != 0;
        // The press makes later WM_MOUSEMOVE messages extend the selection from the anchor that
        // MoveCaret sets here.
        s->press.Down(window, 0);
        MoveCaret(window, *s, pos, extend);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s->press.IsPressed())
            MoveCaret(window, *s, PositionAt(window, *s, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        return 0;
    case WM_LBUTTONUP:
        s->press.Up(0);
        return 0;
    case WM_CAPTURECHANGED:
        s->press.Cancel();
        return 0;
    case WM_KEYDOWN:
        KeyDown(window, *s, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        Char(window, *s, static_cast<wchar_t>(wParam));
        return 0;
    case WM_VSCROLL:
        if (IsMultiLine(window))
            ScrollLines(window, *s, LOWORD(wParam));
        return 0;
    case EM_SCROLL:
        if (!IsMultiLine(window))
            return FALSE;
        // The low word is the number of lines moved, the high word TRUE for a field that can
        // scroll.
        return MAKELONG(ScrollLines(window, *s, static_cast<int>(wParam)), TRUE);
    case EM_LINESCROLL: {
        if (!IsMultiLine(window))
            return FALSE;
        int last = std::max(0, static_cast<int>(s->lines.size()) - VisibleLines(*s));
        // lParam counts lines and wParam characters; either may be negative.
        s->firstLine = std::clamp(s->firstLine + static_cast<int>(lParam), 0, last);
        if ((StyleOf(window) & ES_AUTOHSCROLL) && wParam) {
            MeasureDc dc(window, *s);
            TEXTMETRICW metrics{};
            if (dc.Get())
                GetTextMetricsW(dc.Get(), &metrics);
            // Characters count at the font's average width: from 30 pixels, -5 characters at 8
            // pixels each would be -10 and stops at 0. Without a DC the width is 0 and the offset
            // stays.
            s->scrollX =
                std::max(0, s->scrollX + static_cast<int>(static_cast<LONG_PTR>(wParam)) * metrics.tmAveCharWidth);
        }
        UpdateScrollBar(window, *s);
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    }
    case EM_SCROLLCARET:
        ShowCaretPosition(window, *s);
        UpdateScrollBar(window, *s);
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    case EM_GETSEL:
        return GetSelection(*s, wParam, lParam);
    case EM_SETSEL:
        return SetSelection(window, *s, wParam, lParam);
    case EM_REPLACESEL:
        // This is the program's own change, so it works in a read-only field too, but the text
        // limit still holds.
        Insert(window, *s, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"", false);
        return 0;
    case EM_LIMITTEXT: {
        int limit = static_cast<int>(wParam);
        int most = IsMultiLine(window) ? kMultiLineMaxLimit : kSingleLineMaxLimit;
        // Text already longer than the new limit stays; only later insertions are held to it.
        s->limit = (limit <= 0 || limit > most) ? most : limit;
        return 0;
    }
    case EM_GETLIMITTEXT:
        return s->limit;
    case EM_SETREADONLY: {
        DWORD style = StyleOf(window);
        // The window style is the only record of this, and IsReadOnly reads it afresh each time.
        SetWindowLongW(window, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        InvalidateRect(window, nullptr, FALSE);
        return TRUE;
    }
    case EM_GETMODIFY:
        return s->modified;
    case EM_SETMODIFY:
        s->modified = wParam != 0;
        return 0;
    case EM_SETPASSWORDCHAR:
        // The new character may have another width, so the layout is made again. Zero shows the
        // real text.
        s->passwordChar = static_cast<wchar_t>(wParam);
        Refresh(window, *s, false);
        return 0;
    case EM_GETPASSWORDCHAR:
        return s->passwordChar;
    case EM_GETLINECOUNT:
    case EM_LINEINDEX:
    case EM_LINEFROMCHAR:
    case EM_LINELENGTH:
    case EM_GETFIRSTVISIBLELINE:
        return LineMessage(window, *s, message, wParam);
    case WM_COPY:
        Copy(*s);
        return 0;
    case WM_CUT:
        if (!IsReadOnly(window)) {
            Copy(*s);
            DeleteSelection(window, *s);
        }
        return 0;
    case WM_PASTE:
        Paste(window, *s);
        return 0;
    case WM_CLEAR:
        // Clearing does not touch the clipboard, unlike WM_CUT.
        if (!IsReadOnly(window))
            DeleteSelection(window, *s);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

// With CS_DBLCLKS a quick second press arrives as WM_LBUTTONDBLCLK, which EditProc treats like a
// first one. The class must be registered before any field is created.
void RegisterEditClass() { RegisterControlClass(WC_EDITW, EditProc, CS_DBLCLKS); }

} // namespace platform
