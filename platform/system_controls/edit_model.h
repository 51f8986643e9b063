// The text of an edit control apart from its window: the characters, the selection (an anchor and
// a caret), moving by characters with CR LF as one step, and breaking the text into display lines
// (at line breaks, and at spaces where a multi-line control wraps). Internal to the platform layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class EditText {
public:
    const std::wstring& Text() const { return m_text; }
    int Length() const { return static_cast<int>(m_text.size()); }
    // Replaces everything; the caret goes to the start, with nothing selected.
    void SetText(std::wstring text);

    int Anchor() const { return m_anchor; }
    int Caret() const { return m_caret; }
    int SelStart() const { return m_anchor < m_caret ? m_anchor : m_caret; }
    int SelEnd() const { return m_anchor < m_caret ? m_caret : m_anchor; }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::wstring Selected() const;
    // Both ends are kept inside the text and never between CR and LF.
    void Select(int anchor, int caret);

    // Puts text in place of the selection; the caret follows the inserted text.
    void ReplaceSelection(const std::wstring& text);

    // One character back or forward; a CR LF pair is one step.
    int Previous(int pos) const;
    int Next(int pos) const;

private:
    int Snap(int pos) const;

    std::wstring m_text;
    int m_anchor = 0;
    int m_caret = 0;
};

// A display line: the characters [start, end) and where the next line begins (after its break).
struct EditLine {
    int start = 0;
    int end = 0;
    int next = 0;
};

// Lines of the text: one for a single-line control; for a multi-line one, a line per CR LF (or LF)
// and, with wrap, more where a line is wider than width (at the last space that fits, or inside a
// word too long for a line). There is always at least one line.
std::vector<EditLine> BreakLines(const std::wstring& text, bool multiline, bool wrap, int width,
                                 const std::function<int(wchar_t)>& charWidth);
// The line holding a position (a position at a wrap belongs to the line it starts).
int LineOfPosition(const std::vector<EditLine>& lines, int pos);

} // namespace platform
