// Screens as pictures: save the device screen as a PNG and compare it with a reference PNG within
// a tolerance. On a mismatch the screen and a picture of the differences are written into the
// build folder (screen_failures/<folder>/<name>.actual.png and .diff.png), never beside the
// reference. A missing reference is written when the variable SCRIVELARK_UPDATE_REFERENCES is set,
// and is a failure otherwise. A comparison fails, naming the file, when a pinned font file was
// missing and another face drew the text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32_types.h"

namespace test_support {

bool SaveScreenPng(const std::string& path);

// tolerance: the largest difference of one colour channel that still counts as equal.
// masks: areas of the screen left out of the comparison (a text that is checked as text); they are
// filled with one flat colour in the pictures written, the reference included.
::testing::AssertionResult ScreenMatchesReference(const std::string& referencePath, int tolerance = 0,
                                                  const std::vector<RECT>& masks = {});

// Where a failed comparison's pictures go: the build folder's screen_failures/, under the name of
// the reference's test folder (ui/page_system_240x320.actual.png).
std::string FailurePicturePath(const std::string& referencePath, const char* suffix);

} // namespace test_support
