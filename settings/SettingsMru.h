// The rule both recent-entry lists follow, and their limits.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/mfc.h"

constexpr size_t kMaxRecentFiles = 4;
constexpr size_t kMaxFacebookMru = 3;

// An entry already in the list (compared exactly) moves to the front and the list keeps its length;
// a new one goes in front and the last entry drops out when the list grows past `limit`.
void PutAtFrontOfMru(std::vector<CString>& list, const CString& entry, size_t limit);
