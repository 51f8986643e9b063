// Helpers shared by the picture tests: a temporary device root, patterned pictures, host file access
// and the texts of the boxes the picture code shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libmfcx/cldib.h"
#include "platform/device.h"
#include "platform/message_box.h"
#include "platform/message_box/message_box_script.h"

namespace cldib_test {

// A fresh device root for each test, removed afterwards; boxes start unrecorded.
class DeviceRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Memory-backed when the host has it: the file tests write thousands of small files.
        std::string pattern =
            (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/cldib-test-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        platform::SetDeviceRoot(m_root);
        platform::ClearRecordedMessageBoxes();
        platform::ClearMessageBoxScript();
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Host path of a file in the device root's top folder.
    std::string HostPath(const std::string& name) const { return m_root + "/" + name; }
    static std::wstring DevicePath(const std::string& name) { return L"\\" + std::wstring(name.begin(), name.end()); }

    std::vector<std::uint8_t> ReadHostFile(const std::string& name) const
    {
        std::ifstream in(HostPath(name), std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void WriteHostFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream out(HostPath(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string m_root;
};

// A colour for every pixel that differs between neighbours in all three channels, so that a
// picture read upside down, mirrored or shifted by a pixel never matches.
inline void PatternPixel(int x, int y, int* r, int* g, int* b)
{
    *r = (x * 37 + y * 11 + 5) & 0xFF;
    *g = (x * 13 + y * 71 + 90) & 0xFF;
    *b = (x * 101 + y * 29 + 200) & 0xFF;
}

inline void FillPattern(CLDIB& picture)
{
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) {
            int r, g, b;
            PatternPixel(x, y, &r, &g, &b);
            picture.SetPixelRGB(x, y, r, g, b);
        }
}

// Pixel (x, y) as 0x00RRGGBB, read through the picture's own accessors.
inline std::uint32_t Rgb(const CLDIB& picture, int x, int y)
{
    RGBQUAD q = picture.GetPixel(x, y);
    return std::uint32_t{q.rgbRed} << 16 | std::uint32_t{q.rgbGreen} << 8 | q.rgbBlue;
}

inline std::uint32_t PatternRgb(int x, int y)
{
    int r, g, b;
    PatternPixel(x, y, &r, &g, &b);
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// The text of the consistency-check box for a line of the bitmap class.
inline std::wstring AssertionText(int line)
{
    return L"ASSERTION Failed: \nlibmfcx/cldib.cpp(" + std::to_wstring(line) + L"):\n";
}

inline std::vector<std::wstring> RecordedTexts()
{
    std::vector<std::wstring> texts;
    for (const auto& record : platform::RecordedMessageBoxes())
        texts.push_back(record.request.text);
    return texts;
}

} // namespace cldib_test
