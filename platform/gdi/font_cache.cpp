// FreeType behind the face cache: face names to font files, sizes, synthesised styles, glyphs.
//
// The face names the program uses map to fonts installed with the system ("Arial" to Liberation
// Sans, "Courier New" to Liberation Mono, everything else to DejaVu Sans); when a file is missing
// any TrueType font under /usr/share/fonts stands in. No font configuration service is consulted.
#include "platform/gdi/font_cache.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <tuple>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/gdi/surface_dc.h"

namespace platform {

struct FontFace {
    FT_Face face = nullptr;
    bool synthesiseBold = false;
    bool synthesiseItalic = false;
    FontMetrics metrics;
    std::unordered_map<wchar_t, GlyphImage> glyphs;
};

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts";

struct Family {
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};

const Family kSans = {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                      "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
                      "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
                      "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf"};
const Family kMono = {"/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
                      "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf",
                      "/usr/share/fonts/truetype/liberation2/LiberationMono-Italic.ttf",
                      "/usr/share/fonts/truetype/liberation2/LiberationMono-BoldItalic.ttf"};
const Family kDefault = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf"};

std::wstring Lower(const wchar_t* name)
{
    std::wstring result;
    for (int i = 0; i < LF_FACESIZE && name[i] != 0; ++i)
        result += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(name[i])));
    return result;
}

const Family& FamilyFor(const wchar_t* faceName)
{
    std::wstring name = Lower(faceName);
    if (name == L"arial" || name == L"liberation sans" || name == L"helvetica")
        return kSans;
    if (name == L"courier new" || name == L"courier" || name == L"liberation mono")
        return kMono;
    return kDefault; // "Tahoma", "MS Shell Dlg", "System" and every unknown name
}

bool Readable(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Any TrueType font of the system, for a machine without the usual families.
std::string AnyInstalledFont()
{
    static const std::string found = [] {
        std::vector<std::string> candidates;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(kFontFolder, error), end; !error && it != end;
             it.increment(error)) {
            std::string path = it->path().string();
            if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ttf") == 0)
                candidates.push_back(path);
        }
        std::sort(candidates.begin(), candidates.end());
        return candidates.empty() ? std::string() : candidates.front();
    }();
    return found;
}

class FaceCache {
public:
    FontFace* Resolve(const LOGFONTW& font)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_library == nullptr && FT_Init_FreeType(&m_library) != 0) {
            m_library = nullptr;
            return nullptr;
        }
        bool bold = font.lfWeight >= FW_SEMIBOLD;
        bool italic = font.lfItalic != 0;
        const Family& family = FamilyFor(font.lfFaceName);
        const char* styled =
            bold ? (italic ? family.boldItalic : family.bold) : (italic ? family.italic : family.regular);
        std::string path = styled;
        bool synthBold = false, synthItalic = false;
        if (!Readable(path)) {
            // Make the missing style from the regular face.
            path = family.regular;
            synthBold = bold;
            synthItalic = italic;
        }
        if (!Readable(path))
            path = AnyInstalledFont();
        if (path.empty())
            return nullptr;
        int height = font.lfHeight;
        if (height == 0)
            height = -(9 * DisplayDpi() / 72); // the display's default size, about nine points
        auto key = std::make_tuple(path, height, synthBold, synthItalic);
        auto found = m_faces.find(key);
        if (found != m_faces.end())
            return found->second.get();
        auto face = std::make_unique<FontFace>();
        if (FT_New_Face(m_library, path.c_str(), 0, &face->face) != 0)
            return nullptr;
        face->synthesiseBold = synthBold;
        face->synthesiseItalic = synthItalic;
        SetSize(*face, height);
        FontFace* result = face.get();
        m_faces.emplace(key, std::move(face));
        return result;
    }

    const GlyphImage& Glyph(FontFace* face, wchar_t ch)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto found = face->glyphs.find(ch);
        if (found != face->glyphs.end())
            return found->second;
        GlyphImage image;
        FT_Face ft = face->face;
        if (FT_Load_Char(ft, static_cast<FT_ULong>(ch), FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0) {
            if (face->synthesiseItalic)
                FT_GlyphSlot_Oblique(ft->glyph);
            if (face->synthesiseBold)
                FT_GlyphSlot_Embolden(ft->glyph);
            image.advance = static_cast<int>((ft->glyph->advance.x + 32) >> 6);
            if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bitmap = ft->glyph->bitmap;
                image.width = static_cast<int>(bitmap.width);
                image.rows = static_cast<int>(bitmap.rows);
                image.left = ft->glyph->bitmap_left;
                image.top = ft->glyph->bitmap_top;
                image.coverage.resize(static_cast<size_t>(image.width) * image.rows);
                for (int y = 0; y < image.rows; ++y) {
                    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
                    std::copy(source, source + image.width,
                              image.coverage.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
                }
            }
        }
        return face->glyphs.emplace(ch, std::move(image)).first->second;
    }

private:
    // A negative height is the character (em) height; a positive one the cell height, as the
    // platform measures it from the face's Windows ascent and descent.
    static void SetSize(FontFace& face, int height)
    {
        FT_Face ft = face.face;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        double unitsPerEm = ft->units_per_EM ? ft->units_per_EM : 2048;
        double cellUnits = os2 != nullptr ? os2->usWinAscent + os2->usWinDescent : ft->ascender - ft->descender;
        if (cellUnits <= 0)
            cellUnits = unitsPerEm;
        int pixels = height < 0 ? -height : static_cast<int>(std::lround(height * unitsPerEm / cellUnits));
        pixels = std::clamp(pixels, 1, 2000);
        FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixels));
        double scale = pixels / unitsPerEm;
        FontMetrics& m = face.metrics;
        double ascentUnits = os2 != nullptr ? os2->usWinAscent : ft->ascender;
        double descentUnits = os2 != nullptr ? os2->usWinDescent : -ft->descender;
        if (height > 0) {
            // The cell is what was asked for; the ascent takes its share of it.
            m.height = height;
            m.ascent = std::clamp(static_cast<int>(std::lround(height * ascentUnits / cellUnits)), 0, height);
            m.descent = height - m.ascent;
        } else {
            m.ascent = static_cast<int>(std::lround(ascentUnits * scale));
            m.descent = static_cast<int>(std::lround(descentUnits * scale));
            m.height = m.ascent + m.descent;
        }
        m.internalLeading = std::max(0, m.height - pixels);
        m.externalLeading = 0;
        double averageUnits = os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : unitsPerEm / 2;
        m.aveCharWidth = std::max(1, static_cast<int>(std::lround(averageUnits * scale)));
        m.maxCharWidth = std::max(1, static_cast<int>(std::lround(ft->max_advance_width * scale)));
        m.underlinePosition = std::max(1, static_cast<int>(std::lround(-ft->underline_position * scale)));
        m.underlineThickness = std::max(1, static_cast<int>(std::lround(ft->underline_thickness * scale)));
        m.strikeoutPosition =
            os2 != nullptr ? static_cast<int>(std::lround(os2->yStrikeoutPosition * scale)) : m.ascent / 3;
        m.fixedPitch = FT_IS_FIXED_WIDTH(ft) != 0;
        if (face.synthesiseBold)
            m.maxCharWidth += 1;
    }

    std::mutex m_lock;
    FT_Library m_library = nullptr;
    std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<FontFace>> m_faces;
};

FaceCache& TheCache()
{
    static FaceCache* cache = new FaceCache;
    return *cache;
}

} // namespace

FontFace* ResolveFont(const LOGFONTW& font) { return TheCache().Resolve(font); }

const FontMetrics& MetricsOf(const FontFace* face) { return face->metrics; }

const GlyphImage& GlyphOf(FontFace* face, wchar_t ch) { return TheCache().Glyph(face, ch); }

} // namespace platform
