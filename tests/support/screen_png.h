// Screens as pictures: save the device screen as a PNG and compare it with a reference PNG within
// a tolerance. On a mismatch the screen and a picture of the differences are written next to the
// reference (name.actual.png, name.diff.png). A missing reference is written when the variable
// SCRIVELARK_UPDATE_REFERENCES is set, and is a failure otherwise.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test_support {

bool SaveScreenPng(const std::string& path);

// tolerance: the largest difference of one colour channel that still counts as equal.
::testing::AssertionResult ScreenMatchesReference(const std::string& referencePath, int tolerance = 0);

} // namespace test_support
