// The font files the face cache takes by default. Part of platform/testing/, the seams only tests use: no
// code of the layer or the program includes it.
#pragma once

#include <string>
#include <vector>

namespace platform::testing {

// The folder the pinned files lie under (/usr/share/fonts/truetype); a test of missing files moves it.
void SetPinnedFontFolder(const std::string& folder);
// The pinned files asked for but not found since the start or the last SetPinnedFontFolder: where
// one is missing, another face stood in and a picture of text is not what it should be.
std::vector<std::string> MissingPinnedFonts();

} // namespace platform::testing
