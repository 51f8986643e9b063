// The edit control's text, selection and line breaking (see edit_model.h).
#include "platform/system_controls/edit_model.h"

#include <algorithm>

namespace platform {

// Keeps an edit control's characters with two offsets, anchor and caret, which may stand in either
// order; SelStart and SelEnd sort them. An edit is a Select followed by ReplaceSelection, so
// typing, pasting and deleting can share one path, deletion being a replacement with empty text.
// BreakLines and LineOfPosition hold no state: they work on a table of offsets into the text,
// which goes stale once the text changes and must then be built again.
void EditText::SetText(std::wstring text)
{
    m_text = std::move(text);
    m_anchor = 0;
    m_caret = 0;
}

std::wstring EditText::Selected() const
{
    return m_text.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelEnd() - SelStart()));
}

int EditText::Snap(int pos) const
{
    pos = std::clamp(pos, 0, Length());
    // In "a\r\nb" position 2 lies between CR and LF and becomes 1. The bounds tests come first
    // because both neighbours of pos are read.
    if (pos > 0 && pos < Length() && m_text[pos - 1] == L'\r' && m_text[pos] == L'\n')
        --pos;
    return pos;
}

void EditText::Select(int anchor, int caret)
{
    m_anchor = Snap(anchor);
    m_caret = Snap(caret);
}

void EditText::ReplaceSelection(const std::wstring& text)
{
    int start = SelStart();
    m_text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelEnd() - start), text);
    // Both ends meet after the new text: putting "xy" over 2 to 5 leaves them at 4.
    m_anchor = m_caret = start + static_cast<int>(text.size());
}

int EditText::Previous(int pos) const
{
    if (pos <= 0)
        return 0;
    if (pos >= 2 && m_text[pos - 2] == L'\r' && m_text[pos - 1] == L'\n')
        return pos - 2;
    return pos - 1;
}

int EditText::Next(int pos) const
{
    if (pos >= Length())
        return Length();
    if (m_text[pos] == L'\r' && pos + 1 < Length() && m_text[pos + 1] == L'\n')
        return pos + 2;
    return pos + 1;
}

namespace {

// Breaks one paragraph [start, end) into lines no wider than width.
void WrapParagraph(const std::wstring& text, int start, int end, int width,
                   const std::function<int(wchar_t)>& charWidth, std::vector<EditLine>& lines)
{
    int pos = start;
    for (;;) {
        int used = 0;
        int fit = pos;
        while (fit < end && used + charWidth(text[fit]) <= width) {
            used += charWidth(text[fit]);
            ++fit;
        }
        if (fit >= end) {
            lines.push_back({pos, end, end});
            return;
        }
        // With unit-wide characters and width 8, "one two three" stops at fit 8; the space at 7
        // gives the line {0, 7, 8}, and the next starts at 8.
        int lastSpace = -1;
        for (int i = fit; i > pos; --i) {
            if (text[i] == L' ' || text[i - 1] == L' ') {
                lastSpace = text[i] == L' ' ? i : i - 1;
                break;
            }
        }
        int breakAt;
        int next;
        if (lastSpace >= pos && lastSpace + 1 > pos) {
            // The spaces at the break stay at the end of the line they end.
            next = lastSpace + 1;
            while (next < end && text[next] == L' ')
                ++next;
            breakAt = lastSpace;
        } else {
            // At least one character is taken even if none fits, or the loop would never advance.
            breakAt = next = std::max(fit, pos + 1); // a word wider than the line is cut
        }
        // Only spaces were left, so they join this line instead of starting an empty one.
        if (next >= end) {
            lines.push_back({pos, end, end});
            return;
        }
        lines.push_back({pos, breakAt, next});
        pos = next;
    }
}

} // namespace

std::vector<EditLine> BreakLines(const std::wstring& text, bool multiline, bool wrap, int width,
                                 const std::function<int(wchar_t)>& charWidth)
{
    std::vector<EditLine> lines;
    int length = static_cast<int>(text.size());
    if (!multiline) {
        lines.push_back({0, length, length});
        return lines;
    }
    int start = 0;
    for (;;) {
        int end = start;
        while (end < length && text[end] != L'\n' &&
               !(text[end] == L'\r' && end + 1 < length && text[end + 1] == L'\n'))
            ++end;
        int next = end >= length ? length : (text[end] == L'\r' ? end + 2 : end + 1);
        if (wrap && width > 0 && end > start) {
            WrapParagraph(text, start, end, width, charWidth, lines);
            // WrapParagraph stops at the paragraph's end, so its last line still has to be told to
            // skip the CR LF or LF.
            lines.back().next = next;
        } else {
            lines.push_back({start, end, next});
        }
        // Tested after the push, so text ending in a break gets a final empty line: "a\r\n" gives
        // {0, 1, 3} and {3, 3, 3}.
        if (end >= length)
            break;
        start = next;
    }
    return lines;
}

int LineOfPosition(const std::vector<EditLine>& lines, int pos)
{
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (pos < lines[i + 1].start)
            return static_cast<int>(i);
    }
    return lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
}

} // namespace platform
