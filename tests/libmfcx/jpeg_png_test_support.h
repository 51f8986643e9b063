// Shared by the JPEG and PNG tests: a temporary device root, file bytes, synthetic pictures and
// the command-line tools used to check files against programs nobody here wrote.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "libmfcx/cldib.h"
#include "platform/device.h"
#include "platform/message_box.h"
#include "platform/message_box/message_box_script.h"
#include "platform/testing/write_budget.h"
#include "platform/win32_file.h"

namespace codec_test {

using Bytes = std::vector<std::uint8_t>;

// Each test gets an empty device root of its own; the codecs see it through device paths.
class DeviceFolder : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "scrivelark-codec-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_previousRoot = platform::DeviceRoot();
        platform::SetDeviceRoot(m_root);
        platform::ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        platform::testing::SetWriteBudget(-1);
        platform::SetDeviceRoot(m_previousRoot);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    std::wstring Device(const std::string& name) const { return L"\\" + std::wstring(name.begin(), name.end()); }
    std::string Host(const std::string& name) const { return m_root + "/" + name; }

    // The names in the device root, sorted: what a write left beside its target.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_root))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    Bytes ReadBytes(const std::string& name) const
    {
        std::ifstream in(Host(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void WriteBytes(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(Host(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string m_root;
    std::string m_previousRoot;
};

// A smooth picture that survives lossy coding well: red grows to the right, green downwards.
inline void FillGradient(CLDIB& picture, int width, int height, bool bottomUp = false)
{
    ASSERT_TRUE(picture.Create(width, bottomUp ? height : -height, 24));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixelRGB(x, y, x * 255 / (width > 1 ? width - 1 : 1), y * 255 / (height > 1 ? height - 1 : 1),
                                96);
}

inline void FillSolid(CLDIB& picture, int width, int height, int r, int g, int b, bool bottomUp = false)
{
    ASSERT_TRUE(picture.Create(width, bottomUp ? height : -height, 24));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixelRGB(x, y, r, g, b);
}

// Largest difference of any byte of two 24-bit pictures of the same size.
inline int MaxDifference(const CLDIB& a, const CLDIB& b)
{
    int worst = 0;
    for (int y = 0; y < a.GetHeight(); ++y) {
        const BYTE* ra = a.GetScanLine(y);
        const BYTE* rb = b.GetScanLine(y);
        for (int i = 0; i < a.GetWidth() * 3; ++i)
            worst = std::max(worst, std::abs(ra[i] - rb[i]));
    }
    return worst;
}

struct Bgr {
    int b, g, r;
};

inline Bgr PixelAt(const CLDIB& picture, int x, int y)
{
    const BYTE* p = picture.GetScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

// Tools from the system's image packages; a test that needs a missing one is skipped.
inline bool HaveTool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline int RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// Runs a command and gives its standard output.
inline std::string ToolOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

inline std::string Quote(const std::string& path) { return "'" + path + "'"; }

#define SKIP_WITHOUT_TOOL(name)                                                                                        \
    do {                                                                                                               \
        if (!codec_test::HaveTool(name))                                                                               \
            GTEST_SKIP() << name << " is not installed";                                                               \
    } while (0)

} // namespace codec_test
