// The face cache: the one place where FreeType is met. It maps a logical font to an installed
// font file at a pixel size, and keeps the grey-level glyph images and metrics it renders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32_gdi.h"

namespace platform {

struct FontFace; // opaque; owned by the cache for the life of the process

struct GlyphImage {
    int width = 0;
    int rows = 0;
    int left = 0;                       // from the pen position to the image's left edge
    int top = 0;                        // from the baseline up to the image's top edge
    int advance = 0;                    // whole pixels
    std::vector<std::uint8_t> coverage; // width * rows, 255 = fully covered
};

struct FontMetrics {
    int height = 0; // ascent + descent: the cell height
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlinePosition = 0; // pixels below the baseline
    int underlineThickness = 1;
    int strikeoutPosition = 0; // pixels above the baseline
    bool fixedPitch = false;
};

// How face names become font files: the pinned files of the usual Debian fonts (the default, so
// that what tests draw is the same on every machine), or the system's font configuration
// (fontconfig, whose aliases give each name its installed face), which the real window uses.
enum class FontLookup { PinnedFiles, Fontconfig };
void SetFontLookup(FontLookup lookup);
// The folder the pinned files lie under (/usr/share/fonts/truetype by default); setting it forgets
// the faces taken from the one before.
void SetPinnedFontRoot(const std::string& folder);
// The pinned files asked for but not found since the start or the last SetPinnedFontRoot.
std::vector<std::string> PinnedFontsNotFound();

// The face for a logical font, or null when no font file can be read at all.
FontFace* ResolveFont(const LOGFONTW& font);
const FontMetrics& MetricsOf(const FontFace* face);
// The rendered glyph of a code point; a code point the face lacks gives its missing-glyph box.
const GlyphImage& GlyphOf(FontFace* face, wchar_t ch);

} // namespace platform
