// FreeType behind the face cache: face names to font files, sizes, synthesised styles, glyphs.
//
// Face names become font files one of two ways. The pinned files: the names the program uses map
// to fonts installed with the system ("Arial" to Liberation Sans, "Courier New" to Liberation
// Mono, the handheld's interface face "Tahoma" and its aliases to DejaVu Sans Condensed,
// everything else to DejaVu Sans), and when a file is missing any TrueType font under
// /usr/share/fonts stands in, the missing file being noted; tests that compare pixels rely on
// these. Or fontconfig, asked for the best face for the name, weight and slant, its aliases turning
// "Arial" into whatever the machine has that fits; the real window uses this.
//
// The dialog templates were laid out for the handheld's interface face at 8 points, whose dialog
// base units are 6 by 13 pixels at 96 dpi. DejaVu Sans Condensed at the same size measures 6 by 13
// there and 12 by 24 at 192 dpi, where the wider DejaVu Sans gave 7 by 13 and 13 by 24 and ran
// controls off the screen. Fontconfig is asked for it by name too, so that the real window lays
// dialogs out as tests do.
//
// Rendering settings are the library's own defaults set explicitly (light hinting, no stem
// darkening, the version 40 interpreter): the FreeType library is made without reading
// FREETYPE_PROPERTIES, so what a machine's environment asks for changes no pixel.
#include "platform/gdi/font_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include "platform/gdi/surface_dc.h"
#include "platform/library_credits.h"
#include "platform/text/character_locale.h"
#include "platform/text/utf8.h"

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

// Files below the pinned font folder (/usr/share/fonts/truetype unless a test moves it).
struct Family {
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
    const char* configuredName; // what fontconfig is asked for instead of the name, or null
};

const Family kSans = {"liberation2/LiberationSans-Regular.ttf", "liberation2/LiberationSans-Bold.ttf",
                      "liberation2/LiberationSans-Italic.ttf", "liberation2/LiberationSans-BoldItalic.ttf", nullptr};
const Family kMono = {"liberation2/LiberationMono-Regular.ttf", "liberation2/LiberationMono-Bold.ttf",
                      "liberation2/LiberationMono-Italic.ttf", "liberation2/LiberationMono-BoldItalic.ttf", nullptr};
const Family kInterface = {"dejavu/DejaVuSansCondensed.ttf", "dejavu/DejaVuSansCondensed-Bold.ttf",
                           "dejavu/DejaVuSansCondensed-Oblique.ttf", "dejavu/DejaVuSansCondensed-BoldOblique.ttf",
                           "DejaVu Sans Condensed"};
const Family kDefault = {"dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf", "dejavu/DejaVuSans-Oblique.ttf",
                         "dejavu/DejaVuSans-BoldOblique.ttf", nullptr};

std::wstring Lower(const wchar_t* name)
{
    std::wstring result;
    for (int i = 0; i < LF_FACESIZE && name[i] != 0; ++i)
        result += LowerCase(name[i]);
    return result;
}

const Family& FamilyFor(const wchar_t* faceName)
{
    std::wstring name = Lower(faceName);
    if (name == L"arial" || name == L"liberation sans" || name == L"helvetica")
        return kSans;
    if (name == L"courier new" || name == L"courier" || name == L"liberation mono")
        return kMono;
    if (name == L"tahoma" || name == L"ms shell dlg" || name == L"ms shell dlg 2" || name == L"ms sans serif" ||
        name == L"system" || name == L"dejavu sans condensed")
        return kInterface;
    return kDefault; // every unknown name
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

// A font file, the face in it, and the styles FreeType has to make because the file lacks them.
struct FontFile {
    std::string path;
    int index = 0;
    bool synthesiseBold = false;
    bool synthesiseItalic = false;
};

// The pinned file of a family and style; a file that cannot be read is added to `missing`, and
// the regular face, or failing that any font of the system, stands in.
FontFile PinnedFile(const std::string& folder, const wchar_t* faceName, bool bold, bool italic,
                    std::vector<std::string>* missing)
{
    const Family& family = FamilyFor(faceName);
    const char* styled = bold ? (italic ? family.boldItalic : family.bold) : (italic ? family.italic : family.regular);
    FontFile file{folder + "/" + styled};
    if (Readable(file.path))
        return file;
    missing->push_back(file.path);
    file.path = folder + "/" + family.regular;
    file.synthesiseBold = bold;
    file.synthesiseItalic = italic;
    if (Readable(file.path))
        return file;
    missing->push_back(file.path);
    file.path = AnyInstalledFont();
    return file;
}

// The face fontconfig chooses for the name, weight and slant; an empty path when it has none.
FontFile ConfiguredFile(const std::wstring& faceName, bool bold, bool italic)
{
    FontFile file;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return file;
    const char* configuredName = FamilyFor(faceName.c_str()).configuredName;
    std::string family = configuredName ? configuredName : NarrowFromWide(faceName);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return file;
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    file.synthesiseBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    file.synthesiseItalic = italic && slant == FC_SLANT_ROMAN;
    FcPatternDestroy(match);
    return file;
}

void* Allocate(FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); }
void Free(FT_Memory, void* block) { std::free(block); }
void* Reallocate(FT_Memory, long, long newSize, void* block) { return std::realloc(block, static_cast<size_t>(newSize)); }

// A FreeType library with the default modules and the rendering settings stated here, never those
// of FREETYPE_PROPERTIES (which FT_Init_FreeType would read).
FT_Library NewLibrary()
{
    static FT_MemoryRec_ memory{nullptr, Allocate, Free, Reallocate};
    FT_Library library = nullptr;
    if (FT_New_Library(&memory, &library) != 0)
        return nullptr;
    FT_Add_Default_Modules(library);
    FT_Bool noStemDarkening = 1;
    FT_UInt interpreter = TT_INTERPRETER_VERSION_40;
    FT_UInt cffEngine = FT_HINTING_ADOBE;
    FT_Property_Set(library, "autofitter", "no-stem-darkening", &noStemDarkening);
    FT_Property_Set(library, "cff", "no-stem-darkening", &noStemDarkening);
    FT_Property_Set(library, "cff", "hinting-engine", &cffEngine);
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    return library;
}

class FaceCache {
public:
    void SetLookup(FontLookup lookup)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_lookup = lookup;
    }

    void SetPinnedFolder(const std::string& folder)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pinnedFolder = folder;
        m_pinned.clear();
        m_missing.clear();
    }

    std::vector<std::string> Missing()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_missing;
    }

    FontFace* Resolve(const LOGFONTW& font)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_library == nullptr)
            m_library = NewLibrary();
        if (m_library == nullptr)
            return nullptr;
        bool bold = font.lfWeight >= FW_SEMIBOLD;
        bool italic = font.lfItalic != 0;
        FontFile file = m_lookup == FontLookup::Fontconfig ? Configured(font.lfFaceName, bold, italic)
                                                           : Pinned(font.lfFaceName, bold, italic);
        if (file.path.empty())
            file = Pinned(font.lfFaceName, bold, italic);
        if (file.path.empty())
            return nullptr;
        int height = font.lfHeight;
        if (height == 0)
            height = -((8 * DisplayDpi() + 36) / 72); // the handheld's system font size, eight points
        auto key = std::make_tuple(file.path, file.index, height, file.synthesiseBold, file.synthesiseItalic);
        auto found = m_faces.find(key);
        if (found != m_faces.end())
            return found->second.get();
        auto face = std::make_unique<FontFace>();
        if (FT_New_Face(m_library, file.path.c_str(), file.index, &face->face) != 0)
            return nullptr;
        face->synthesiseBold = file.synthesiseBold;
        face->synthesiseItalic = file.synthesiseItalic;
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
    // Which file serves a family and style is looked up once per run, as fontconfig's answers are:
    // every text call resolves its font, and looking at the disk each time cost more than the drawing.
    const FontFile& Pinned(const wchar_t* faceName, bool bold, bool italic)
    {
        auto key = std::make_tuple(&FamilyFor(faceName), bold, italic);
        auto found = m_pinned.find(key);
        if (found == m_pinned.end())
            found = m_pinned.emplace(key, PinnedFile(m_pinnedFolder, faceName, bold, italic, &m_missing)).first;
        return found->second;
    }

    // Fontconfig's answer for a name and style, asked once.
    const FontFile& Configured(const wchar_t* faceName, bool bold, bool italic)
    {
        auto key = std::make_tuple(Lower(faceName), bold, italic);
        auto found = m_configured.find(key);
        if (found == m_configured.end())
            found = m_configured.emplace(key, ConfiguredFile(Lower(faceName), bold, italic)).first;
        return found->second;
    }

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
    FontLookup m_lookup = FontLookup::PinnedFiles;
    FT_Library m_library = nullptr;
    std::map<std::tuple<std::string, int, int, bool, bool>, std::unique_ptr<FontFace>> m_faces;
    std::map<std::tuple<std::wstring, bool, bool>, FontFile> m_configured;
    std::map<std::tuple<const Family*, bool, bool>, FontFile> m_pinned;
    std::string m_pinnedFolder = "/usr/share/fonts/truetype";
    std::vector<std::string> m_missing;
};

FaceCache& TheCache()
{
    static FaceCache* cache = new FaceCache;
    return *cache;
}

} // namespace

void SetFontLookup(FontLookup lookup) { TheCache().SetLookup(lookup); }

FontFace* ResolveFont(const LOGFONTW& font) { return TheCache().Resolve(font); }

const FontMetrics& MetricsOf(const FontFace* face) { return face->metrics; }

const GlyphImage& GlyphOf(FontFace* face, wchar_t ch) { return TheCache().Glyph(face, ch); }

} // namespace platform

namespace platform {

LibraryCredit FreeTypeCredit()
{
    LibraryCredit credit{L"FreeType", L"", L"https://freetype.org/",
                         {L"Portions of this software are copyright The FreeType Project",
                          L"David Turner, Robert Wilhelm and Werner Lemberg"}};
    // The version belongs to a library instance; a short-lived one answers as well as the cache's.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) {
        FT_Int major = 0, minor = 0, patch = 0;
        FT_Library_Version(library, &major, &minor, &patch);
        FT_Done_FreeType(library);
        credit.version = std::to_wstring(major) + L"." + std::to_wstring(minor) + L"." + std::to_wstring(patch);
    }
    return credit;
}

void SetPinnedFontRoot(const std::string& folder) { TheCache().SetPinnedFolder(folder); }

std::vector<std::string> PinnedFontsNotFound() { return TheCache().Missing(); }

} // namespace platform
