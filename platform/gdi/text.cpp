// Fonts and text: CreateFont, the text calls and their measurement.
//
// Text is laid out in whole pixels: each glyph advances the pen by its rounded advance, the cell of
// a line is the font's height, and the glyph images are grey coverage blended over the
// destination in the text colour. In OPAQUE mode the cell behind the text is first filled with the
// background colour.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/gdi/font_cache.h"
#include "platform/gdi/raster.h"
#include "platform/win32_gdi.h"

namespace platform {
namespace {

// Resolves the selected font, or the stock system font when none is selected, to a face. The
// result can be null, and the text calls check for that before they measure or draw.
FontFace* FaceOf(const DeviceContext& dc)
{
    const GdiFont* font = dc.state.font != nullptr ? dc.state.font : StockFont(SYSTEM_FONT);
    return ResolveFont(font->logFont);
}

const LOGFONTW& LogFontOf(const DeviceContext& dc)
{
    const GdiFont* font = dc.state.font != nullptr ? dc.state.font : StockFont(SYSTEM_FONT);
    return font->logFont;
}

// Control characters and DEL take no room and draw nothing. A CR or LF kept in a single-line text
// therefore leaves its width unchanged.
bool Invisible(wchar_t ch) { return ch < 0x20 || ch == 0x7F; }

int Advance(FontFace* face, wchar_t ch) { return Invisible(ch) ? 0 : GlyphOf(face, ch).advance; }

// Adds up the same rounded advances that DrawRun uses without `dx`, so a measured width matches
// where the pen ends. A count of 0 reads no text, which lets callers pass null with it.
int Width(FontFace* face, const wchar_t* text, int count)
{
    int width = 0;
    for (int i = 0; i < count; ++i)
        width += Advance(face, text[i]);
    return width;
}

// Draws one run with its cell's top-left corner at (x, y), target coordinates. `dx`, when given,
// holds the advance of each character. Underlines and strike-outs follow the font; `marks` lists
// characters to underline on their own (the mnemonic after '&').
void DrawRun(DeviceContext& dc, FontFace* face, int x, int y, const wchar_t* text, int count, const int* dx,
             const RECT* limit, const std::vector<int>* marks = nullptr)
{
    const FontMetrics& m = MetricsOf(face);
    const LOGFONTW& lf = LogFontOf(dc);
    Pixel color = PixelFromColorRef(dc.state.textColor);
    int baseline = y + m.ascent;
    int pen = x;
    // Holds the left edge of each character plus the final pen position, so the last character has
    // a right edge as well. With x = 10 and advances 5, 7 and 4 it holds 10, 15, 22, 26, and a
    // mark on index 1 is ruled from 15 to 22.
    std::vector<int> starts(static_cast<size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        starts[i] = pen;
        wchar_t ch = text[i];
        if (!Invisible(ch)) {
            const GlyphImage& glyph = GlyphOf(face, ch);
            // The glyph's left offset is added to the pen, and its top is measured upward from the
            // baseline, hence the subtraction. Rows of coverage are packed, so the width also
            // serves as the row step.
            BlendCoverage(dc, pen + glyph.left, baseline - glyph.top, glyph.coverage.data(), glyph.width, glyph.rows,
                          glyph.width, color, limit);
        }
        // The caller's spacing moves the pen even past an invisible character; without it such a
        // character adds 0.
        pen += dx != nullptr ? dx[i] : Advance(face, ch);
    }
    starts[count] = pen;
    // Draws a horizontal bar in the text colour, cut to the limit, or nothing when the two do not
    // meet. Underline, strike-out and mnemonic marks share it, so they are clipped alike.
    auto rule = [&](int left, int right, int top) {
        RECT r{left, top, right, top + m.underlineThickness};
        if (limit != nullptr && !IntersectRects(r, *limit, r))
            return;
        FillTargetRect(dc, r, color);
    };
    if (lf.lfUnderline)
        rule(x, pen, baseline + m.underlinePosition);
    if (lf.lfStrikeOut)
        rule(x, pen, baseline - m.strikeoutPosition);
    // An underlined font already has a rule under the whole run, so separate marks would add
    // nothing.
    if (marks != nullptr && !lf.lfUnderline)
        for (int index : *marks)
            if (index >= 0 && index < count)
                rule(starts[index], starts[index + 1], baseline + m.underlinePosition);
}

// Takes the cell by value because the intersection overwrites it; the caller's rectangle stays
// whole.
void FillOpaque(DeviceContext& dc, RECT cell, const RECT* limit)
{
    if (limit != nullptr && !IntersectRects(cell, *limit, cell))
        return;
    FillTargetRect(dc, cell, PixelFromColorRef(dc.state.bkColor));
}

// ---- DrawText layout

struct Line {
    std::wstring text;
    std::vector<int> marks; // indexes of characters underlined as mnemonics
    int width = 0;
};

// Removes the '&' prefixes: "&&" is one '&', "&x" underlines x (unless hidden).
void StripPrefixes(const std::wstring& in, std::wstring& out, std::vector<int>& marks, bool showMarks)
{
    for (size_t i = 0; i < in.size(); ++i) {
        // A '&' with a character after it is skipped and that character is kept. The mark is the
        // output's size before the append, so it indexes the stripped text: "&File && E&xit"
        // becomes "File & Exit" with marks 0 and 8. The pair "&&" gives no mark.
        if (in[i] == L'&' && i + 1 < in.size()) {
            ++i;
            if (in[i] != L'&' && showMarks)
                marks.push_back(static_cast<int>(out.size()));
        } else if (in[i] == L'&') {
            // A '&' at the very end has nothing to underline and is dropped.
            continue;
        }
        out += in[i];
    }
}

std::wstring ExpandTabs(const std::wstring& text, UINT format, FontFace* face)
{
    if (text.find(L'\t') == std::wstring::npos)
        return text;
    // Without DT_EXPANDTABS each tab turns into one space. The length stays the same, so the mark
    // indexes still fit.
    if (!(format & DT_EXPANDTABS)) {
        std::wstring copy = text;
        std::replace(copy.begin(), copy.end(), L'\t', L' ');
        return copy;
    }
    // Tab stops every eight average characters, made of spaces in the face's width.
    int stop = 8 * MetricsOf(face).aveCharWidth;
    // At least 1, because the loop below adds this until it reaches the stop and would not end
    // with a space of zero width.
    int space = std::max(1, Advance(face, L' '));
    std::wstring result;
    int width = 0;
    for (wchar_t ch : text) {
        if (ch == L'\t') {
            // Finds the first stop beyond the current width, so a tab that falls exactly on a stop
            // moves a whole stop on. With stops every 48 pixels and 4-pixel spaces, a tab at 50
            // aims for 96 and takes 12 spaces. That ends at 98, since whole spaces may overshoot.
            int next = (width / stop + 1) * stop;
            while (width < next) {
                result += L' ';
                width += space;
            }
        } else {
            result += ch;
            width += Advance(face, ch);
        }
    }
    return result;
}

// Breaks one paragraph into lines no wider than `limit` where spaces allow it. With 10-pixel
// characters and a limit of 50, "one two three" gives "one", "two" and "three". An empty paragraph
// still adds one empty line, which keeps blank lines in the height. Widths are left at 0 for
// LayOut to fill in.
void AddWrapped(std::vector<Line>& lines, const Line& paragraph, int limit, FontFace* face)
{
    const std::wstring& t = paragraph.text;
    size_t start = 0;
    while (true) {
        // Take words while they fit; a word wider than the line stands alone and is cut by the clip.
        size_t end = start, lastBreak = std::wstring::npos;
        int width = 0;
        while (end < t.size()) {
            int w = Advance(face, t[end]);
            if (t[end] == L' ')
                lastBreak = end;
            // A space does not force a break, as trailing spaces are trimmed below. The test `end
            // > start` lets at least one character through even when the limit is 0 or negative,
            // so each pass moves forward.
            if (width + w > limit && end > start && t[end] != L' ') {
                // Goes back to the last space if one lies after the line's start. Otherwise the
                // first word is too wide by itself, and the line runs on to the end of that word.
                if (lastBreak != std::wstring::npos && lastBreak > start)
                    end = lastBreak;
                else
                    while (end < t.size() && t[end] != L' ')
                        ++end;
                break;
            }
            width += w;
            ++end;
        }
        Line line;
        size_t trimmed = end;
        while (trimmed > start && t[trimmed - 1] == L' ')
            --trimmed;
        line.text = t.substr(start, trimmed - start);
        // Marks are kept if they fall in this line and are shifted to its start: a mark at 9 in a
        // line that starts at 8 becomes 1.
        for (int mark : paragraph.marks)
            if (mark >= static_cast<int>(start) && mark < static_cast<int>(trimmed))
                line.marks.push_back(mark - static_cast<int>(start));
        lines.push_back(std::move(line));
        start = end;
        // The spaces at a break belong to neither line, so the next one starts at a word.
        while (start < t.size() && t[start] == L' ')
            ++start;
        if (start >= t.size())
            break;
    }
}

// Shortens a line that is too wide and ends it with three dots. With 10-pixel characters, 5-pixel
// dots and a limit of 50, "abcdefg" measures 70 and is cut to "abc...", 45 wide. If even the dots
// do not fit, the text shrinks to the dots alone.
void Ellipsize(Line& line, int limit, FontFace* face)
{
    if (line.width <= limit)
        return;
    const std::wstring dots = L"...";
    int dotsWidth = Width(face, dots.c_str(), 3);
    std::wstring& t = line.text;
    while (!t.empty() && Width(face, t.c_str(), static_cast<int>(t.size())) + dotsWidth > limit)
        t.pop_back();
    t += dots;
    // Marks on characters that were cut would now point at the dots or past the end, so they are
    // removed.
    line.marks.erase(std::remove_if(line.marks.begin(), line.marks.end(),
                                    [&](int m) { return m >= static_cast<int>(t.size()) - 3; }),
                     line.marks.end());
}

// Turns the text into measured lines. Prefixes go first so that '&' takes no width, then the text
// is split into paragraphs, tabs are replaced, and lines are wrapped and measured. Each step
// relies on the one before it, and the order must hold.
std::vector<Line> LayOut(const wchar_t* text, int count, const RECT& rect, UINT format, FontFace* face)
{
    std::wstring all(text, static_cast<size_t>(count));
    std::wstring stripped;
    std::vector<int> marks;
    if (format & DT_NOPREFIX)
        stripped = all;
    else
        StripPrefixes(all, stripped, marks, !(format & DT_HIDEPREFIX));
    // Paragraphs end at CR LF, LF or CR; a single-line text keeps them as invisible characters.
    std::vector<Line> paragraphs;
    Line current;
    for (size_t i = 0; i < stripped.size(); ++i) {
        wchar_t ch = stripped[i];
        if (!(format & DT_SINGLELINE) && (ch == L'\r' || ch == L'\n')) {
            // CR LF counts as one break; without the extra step it would give an empty paragraph
            // between the two characters.
            if (ch == L'\r' && i + 1 < stripped.size() && stripped[i + 1] == L'\n')
                ++i;
            paragraphs.push_back(std::move(current));
            current = Line{};
            continue;
        }
        // Marks index the whole stripped text, so each is moved to its place in the current
        // paragraph.
        if (!marks.empty() && std::find(marks.begin(), marks.end(), static_cast<int>(i)) != marks.end())
            current.marks.push_back(static_cast<int>(current.text.size()));
        current.text += ch;
    }
    // Added even when empty, so there is at least one line: empty text gives one, and "a" followed
    // by LF gives two.
    paragraphs.push_back(std::move(current));
    std::vector<Line> lines;
    int limit = rect.right - rect.left;
    for (Line& paragraph : paragraphs) {
        paragraph.text = ExpandTabs(paragraph.text, format, face);
        // DT_SINGLELINE wins over DT_WORDBREAK when both are given.
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE))
            AddWrapped(lines, paragraph, limit, face);
        else
            lines.push_back(std::move(paragraph));
    }
    for (Line& line : lines) {
        line.width = Width(face, line.text.c_str(), static_cast<int>(line.text.size()));
        if (format & DT_END_ELLIPSIS) {
            Ellipsize(line, limit, face);
            // Measured again because the shortened text has a new width, and alignment and
            // DT_CALCRECT use this value.
            line.width = Width(face, line.text.c_str(), static_cast<int>(line.text.size()));
        }
    }
    return lines;
}

} // namespace
} // namespace platform

using namespace platform;

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (font == nullptr)
        return nullptr;
    auto* object = NewGdiObject<GdiFont>();
    if (object == nullptr)
        return nullptr;
    object->logFont = *font;
    // Forces an end on the name, as a caller's array may be filled to its last element.
    object->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return HandleFromObject(object);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    // Compared with zero before narrowing: a plain cast of 256 to BYTE would give 0 and lose the
    // flag.
    font.lfItalic = static_cast<BYTE>(italic != 0);
    font.lfUnderline = static_cast<BYTE>(underline != 0);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // The structure starts out zeroed, so a name cut to LF_FACESIZE - 1 characters is still ended,
    // and a null name stays empty.
    if (faceName != nullptr)
        std::wcsncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || metrics == nullptr)
        return FALSE;
    FontFace* face = FaceOf(*context);
    if (face == nullptr)
        return FALSE;
    const FontMetrics& m = MetricsOf(face);
    const LOGFONTW& lf = LogFontOf(*context);
    // Filled in a zeroed local and copied out at the end, so members not set here are 0 and a
    // failed call leaves the caller's structure alone.
    TEXTMETRICW tm{};
    tm.tmHeight = m.height;
    tm.tmAscent = m.ascent;
    tm.tmDescent = m.descent;
    tm.tmInternalLeading = m.internalLeading;
    tm.tmExternalLeading = m.externalLeading;
    tm.tmAveCharWidth = m.aveCharWidth;
    tm.tmMaxCharWidth = m.maxCharWidth;
    // Weight 0 means "don't care" in a LOGFONT, so the normal weight, 400, is reported for it.
    tm.tmWeight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
    tm.tmDigitizedAspectX = DisplayDpi();
    tm.tmDigitizedAspectY = DisplayDpi();
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    // The pitch bit is set for variable-pitch fonts, as the platform reports it.
    tm.tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR |
                                            (m.fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = lf.lfCharSet;
    *metrics = tm;
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0))
        return FALSE;
    FontFace* face = FaceOf(*context);
    if (face == nullptr)
        return FALSE;
    // The height is the font's, whatever the text: a count of 0 gives width 0 and one full line
    // height. Line breaks are not followed.
    size->cx = Width(face, text, count);
    size->cy = MetricsOf(face).height;
    return TRUE;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || (text == nullptr && count > 0))
        return FALSE;
    RECT limit{};
    // The rectangle counts only when an option asks for it; otherwise it is ignored even if given.
    bool hasRect = rect != nullptr && (options & (ETO_OPAQUE | ETO_CLIPPED));
    if (hasRect)
        limit = TargetRect(*context, *rect);
    if ((options & ETO_OPAQUE) && hasRect)
        FillTargetRect(*context, limit, PixelFromColorRef(context->state.bkColor));
    // Comes after the fill, so an empty string with ETO_OPAQUE still paints the rectangle, a
    // common way to fill an area.
    if (count == 0)
        return TRUE;
    FontFace* face = FaceOf(*context);
    if (face == nullptr)
        return FALSE;
    int n = static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF));
    // ETO_OPAQUE alone fills the rectangle but does not confine the text to it.
    const RECT* clip = (hasRect && (options & ETO_CLIPPED)) ? &limit : nullptr;
    int tx = x + context->OffsetX(), ty = y + context->OffsetY();
    if (context->state.bkMode == OPAQUE) {
        int width = 0;
        // Must add up the same steps as DrawRun, `dx` included, or the background would not match
        // the text drawn over it.
        for (int i = 0; i < n; ++i)
            width += dx != nullptr ? dx[i] : Advance(face, text[i]);
        FillOpaque(*context, RECT{tx, ty, tx + width, ty + MetricsOf(face).height}, clip);
    }
    DrawRun(*context, face, tx, ty, text, n, dx, clip);
    return TRUE;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    // Checked before the cast, where -1 would turn into 4294967295 characters.
    if (count < 0)
        return FALSE;
    return ExtTextOutW(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || rect == nullptr || text == nullptr)
        return 0;
    // A negative count means the text ends at its terminating zero.
    if (count < 0)
        count = static_cast<int>(std::wcslen(text));
    FontFace* face = FaceOf(*context);
    if (face == nullptr)
        return 0;
    const FontMetrics& m = MetricsOf(face);
    // External leading is added to each line, the last one included, so it also counts in the
    // returned height.
    int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
    std::vector<Line> lines = LayOut(text, count, *rect, format, face);
    int textHeight = lineHeight * static_cast<int>(lines.size());
    int widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);

    // Measures without drawing. The old width has already served as the wrapping limit, and only
    // now is the right edge moved to the widest line, which may lie further out if a word did not
    // fit.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return textHeight;
    }

    // Vertical placement applies to single lines only, as the platform documents it.
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - textHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - textHeight;
    }
    RECT area = TargetRect(*context, *rect);
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : &area;
    int dx = context->OffsetX(), dy = context->OffsetY();
    int y = top;
    for (const Line& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - line.width;
        // The fill is as tall as the line step, leading included, so the backgrounds of successive
        // lines meet without gaps.
        if (context->state.bkMode == OPAQUE)
            FillOpaque(*context, RECT{x + dx, y + dy, x + dx + line.width, y + dy + lineHeight}, clip);
        DrawRun(*context, face, x + dx, y + dy, line.text.c_str(), static_cast<int>(line.text.size()), nullptr, clip,
                &line.marks);
        y += lineHeight;
    }
    // For these placements the result is the distance from the rectangle's top to the bottom of
    // the text: 22 + 16 - 10 = 28 in the centred case above.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return top + textHeight - rect->top;
    return textHeight;
}
