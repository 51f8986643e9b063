/*
 * Forwards both calls to the font cache, which holds the folder and the list of files not found.
 */
#include "platform/testing/pinned_fonts.h"

#include "platform/gdi/font_cache.h"

namespace platform::testing {

void SetPinnedFontFolder(const std::string& folder) { SetPinnedFontRoot(folder); }

std::vector<std::string> MissingPinnedFonts() { return PinnedFontsNotFound(); }

} // namespace platform::testing
