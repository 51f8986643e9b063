// UTF-8 <-> wide conversion for the platform layer's own use at the host boundary (file names,
// window titles). Invalid input never fails: bad bytes become U+FFFD.
#pragma once

#include <string>

namespace platform {

std::string NarrowFromWide(const std::wstring& text);
std::wstring WideFromNarrow(const std::string& text);

} // namespace platform
