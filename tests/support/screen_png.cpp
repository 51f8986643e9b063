/*
 * Turns the device screen into packed RGB bytes, which are either saved as a PNG or compared with
 * a reference picture. A comparison checks the fonts, takes the screen, paints the masks, reads
 * the reference and checks its size before it looks at single pixels. Each of these stages can end
 * it with a message of its own. Failure pictures go through one helper, whose returned text is
 * placed in that message.
 */
#include "tests/support/screen_png.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/screen/host_screen.h"
#include "platform/testing/pinned_fonts.h"

namespace test_support {
namespace {

// Rows follow each other without padding, so pixel (x, y) starts at byte (y * width + x) * 3. The
// PNG functions and the comparison loop both rely on this layout.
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
        // Rows are reached through the stride, which may differ from four times the width.
        const std::uint8_t* row = pixels.bits + static_cast<std::ptrdiff_t>(y) * pixels.stride;
        for (int x = 0; x < pixels.width; ++x) {
            png_byte* out = &rgb.bytes[(static_cast<std::size_t>(y) * pixels.width + x) * 3];
            // The screen holds four bytes a pixel, blue first. Red and blue change places here and
            // the fourth byte is dropped.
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
    // A row stride of 0 tells libpng that the rows are packed; the other 0 asks for no conversion
    // to 8 bits, as the data already has that depth.
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.bytes.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, Rgb* rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Setting the format after the header has been read makes libpng convert the file to RGB,
    // whatever it stores. PNG_IMAGE_SIZE depends on it, so it has to come before the resize.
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

// The masks' flat colour: magenta, which no screen of the program shows.
void Mask(Rgb* rgb, const std::vector<RECT>& masks)
{
    for (const RECT& r : masks) {
        // Masks are clipped to the picture, and their right and bottom edges are exclusive. On a
        // screen 240 wide, a mask from left -5 to right 10 covers columns 0 to 9.
        for (int y = std::max(0, int(r.top)); y < std::min(rgb->height, int(r.bottom)); ++y) {
            for (int x = std::max(0, int(r.left)); x < std::min(rgb->width, int(r.right)); ++x) {
                png_byte* out = &rgb->bytes[(static_cast<std::size_t>(y) * rgb->width + x) * 3];
                out[0] = 255;
                out[1] = 0;
                out[2] = 255;
            }
        }
    }
}

// Writes a failure's picture into the build folder and says where.
std::string WriteFailurePicture(const std::string& reference, const char* suffix, const Rgb& rgb)
{
    std::string path = FailurePicturePath(reference, suffix);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // Either result is text for the failure message, so a picture that cannot be written does not
    // hide the mismatch itself.
    return WritePng(path, rgb) ? path : "(cannot write " + path + ")";
}

} // namespace

std::string FailurePicturePath(const std::string& referencePath, const char* suffix)
{
    std::filesystem::path reference(referencePath);
    // tests/ui/references/x.png -> ui
    std::string folder = reference.parent_path().parent_path().filename().string();
    // The stem drops ".png" because the suffix brings its own extension: x.png with ".diff.png"
    // becomes x.diff.png.
    return (std::filesystem::path(SCRIVELARK_BINARY_DIR) / "screen_failures" / folder /
            (reference.stem().string() + suffix))
        .string();
}

bool SaveScreenPng(const std::string& path)
{
    Rgb rgb = ScreenRgb();
    // A width of 0 means there is no screen; no file is written then.
    return rgb.width > 0 && WritePng(path, rgb);
}

::testing::AssertionResult ScreenMatchesReference(const std::string& referencePath, int tolerance,
                                                  const std::vector<RECT>& masks)
{
    // This comes before anything is written, so text in a wrong face can never become a new
    // reference.
    std::vector<std::string> missing = platform::testing::MissingPinnedFonts();
    if (!missing.empty()) {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "the text was drawn with a stand-in face: pinned font file";
        for (const std::string& file : missing)
            failure << " " << file;
        return failure << " is missing (scripts/install-deps.sh installs it)";
    }
    Rgb actual = ScreenRgb();
    if (actual.width == 0)
        return ::testing::AssertionFailure() << "no screen";
    // Masking ahead of the read means that a newly made reference and the failure pictures contain
    // the masked areas too.
    Mask(&actual, masks);
    Rgb reference;
    if (!ReadPng(referencePath, &reference)) {
        // The variable matters only when the reference could not be read. One that reads well is
        // compared as usual and is not replaced, so it has to be deleted to be made anew.
        if (std::getenv("SCRIVELARK_UPDATE_REFERENCES")) {
            if (WritePng(referencePath, actual))
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "cannot write " << referencePath;
        }
        std::string written = WriteFailurePicture(referencePath, ".actual.png", actual);
        return ::testing::AssertionFailure() << "no reference picture " << referencePath
                                             << " (set SCRIVELARK_UPDATE_REFERENCES=1 to make it); the screen is in "
                                             << written;
    }
    // The loop below uses one index for both pictures, which is valid only when their sizes are
    // equal.
    if (reference.width != actual.width || reference.height != actual.height) {
        std::string written = WriteFailurePicture(referencePath, ".actual.png", actual);
        return ::testing::AssertionFailure() << "the screen is " << actual.width << "x" << actual.height
                                             << ", the reference " << reference.width << "x" << reference.height
                                             << "; the screen is in " << written;
    }
    // With the same colour in both pictures, masked pixels differ by 0 and pass at any tolerance
    // from 0 up.
    Mask(&reference, masks);
    Rgb diff = actual;
    int different = 0;
    int firstX = -1;
    int firstY = -1;
    for (int i = 0; i < actual.width * actual.height; ++i) {
        // The channel that is furthest off decides. (10, 20, 30) against (12, 20, 25) gives 5,
        // which passes with a tolerance of 5 and counts as different with 4.
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual.bytes[i * 3 + c]) - int(reference.bytes[i * 3 + c])));
        // The pixel still holds the screen's colour here. Fading maps 0 to 128 and 255 to 191, so
        // a kept pixel can never look like the pure red of a difference.
        png_byte* out = &diff.bytes[static_cast<std::size_t>(i) * 3];
        if (worst > tolerance) {
            if (different++ == 0) {
                // The index runs row by row: at a width of 240, index 500 is x 20, y 2.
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
    std::string written = WriteFailurePicture(referencePath, ".actual.png", actual);
    std::string difference = WriteFailurePicture(referencePath, ".diff.png", diff);
    return ::testing::AssertionFailure() << different << " pixels differ by more than " << tolerance
                                         << ", the first at (" << firstX << ", " << firstY << "); see " << written
                                         << " and " << difference;
}

} // namespace test_support
