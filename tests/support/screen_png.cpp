#include "tests/support/screen_png.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/backend/host_screen.h"

namespace test_support {
namespace {

struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<png_byte> bytes; // three a pixel
};

Rgb ScreenRgb()
{
    platform::ScreenPixels pixels = platform::GetScreenPixels();
    Rgb rgb{pixels.width, pixels.height, {}};
    rgb.bytes.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 3);
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* row = pixels.bits + static_cast<std::ptrdiff_t>(y) * pixels.stride;
        for (int x = 0; x < pixels.width; ++x) {
            png_byte* out = &rgb.bytes[(static_cast<std::size_t>(y) * pixels.width + x) * 3];
            out[0] = row[x * 4 + 2];
            out[1] = row[x * 4 + 1];
            out[2] = row[x * 4 + 0];
        }
    }
    return rgb;
}

bool WritePng(const std::string& path, const Rgb& rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb.width);
    image.height = static_cast<png_uint_32>(rgb.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.bytes.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, Rgb* rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    rgb->width = static_cast<int>(image.width);
    rgb->height = static_cast<int>(image.height);
    rgb->bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb->bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

std::string Beside(const std::string& reference, const char* suffix)
{
    std::filesystem::path path(reference);
    return (path.parent_path() / (path.stem().string() + suffix)).string();
}

} // namespace

bool SaveScreenPng(const std::string& path)
{
    Rgb rgb = ScreenRgb();
    return rgb.width > 0 && WritePng(path, rgb);
}

::testing::AssertionResult ScreenMatchesReference(const std::string& referencePath, int tolerance)
{
    Rgb actual = ScreenRgb();
    if (actual.width == 0)
        return ::testing::AssertionFailure() << "no screen";
    Rgb reference;
    if (!ReadPng(referencePath, &reference)) {
        if (std::getenv("SCRIVELARK_UPDATE_REFERENCES")) {
            if (WritePng(referencePath, actual))
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "cannot write " << referencePath;
        }
        WritePng(Beside(referencePath, ".actual.png"), actual);
        return ::testing::AssertionFailure()
            << "no reference picture " << referencePath << " (set SCRIVELARK_UPDATE_REFERENCES=1 to make it)";
    }
    if (reference.width != actual.width || reference.height != actual.height) {
        WritePng(Beside(referencePath, ".actual.png"), actual);
        return ::testing::AssertionFailure() << "the screen is " << actual.width << "x" << actual.height
                                             << ", the reference " << reference.width << "x" << reference.height;
    }
    Rgb diff = actual;
    int different = 0;
    int firstX = -1;
    int firstY = -1;
    for (int i = 0; i < actual.width * actual.height; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual.bytes[i * 3 + c]) - int(reference.bytes[i * 3 + c])));
        png_byte* out = &diff.bytes[static_cast<std::size_t>(i) * 3];
        if (worst > tolerance) {
            if (different++ == 0) {
                firstX = i % actual.width;
                firstY = i / actual.width;
            }
            out[0] = 255;
            out[1] = 0;
            out[2] = 0;
        } else {
            // Matching pixels are kept, faded, so the differences stand out where they are.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<png_byte>(128 + out[c] / 4);
        }
    }
    if (different == 0)
        return ::testing::AssertionSuccess();
    WritePng(Beside(referencePath, ".actual.png"), actual);
    WritePng(Beside(referencePath, ".diff.png"), diff);
    return ::testing::AssertionFailure() << different << " pixels differ by more than " << tolerance
                                         << ", the first at (" << firstX << ", " << firstY << "); see "
                                         << Beside(referencePath, ".diff.png");
}

} // namespace test_support
