// Broken BMP files: the stored collection under malformed/, every truncation of good files, and
// seeded random damage. Each must end in -1 with an empty picture (or, for damage the format
// tolerates, a complete picture), never a crash or a read outside the file's data.
#include <filesystem>
#include <random>

#include "tests/libmfcx/bmp_fixture.h"
#include "tests/libmfcx/cldib_test_support.h"

using namespace cldib_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

class BmpMalformedTest : public DeviceRootTest {
protected:
    int Load(const Bytes& file, CLDIB& picture)
    {
        WriteHostFile("bad.bmp", file);
        return picture.LoadBMP(DevicePath("bad.bmp").c_str());
    }
};

TEST_F(BmpMalformedTest, EveryStoredBadFileFails)
{
    std::filesystem::path folder = std::filesystem::path(SCRIVELARK_TEST_DATA) / "libmfcx" / "malformed";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".bmp")
            continue;
        ++seen;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        Bytes file((std::istreambuf_iterator<char>(in)), {});
        CLDIB picture;
        ASSERT_TRUE(picture.Create(3, 3, 24));
        EXPECT_EQ(Load(file, picture), -1);
        EXPECT_FALSE(picture.IsValid());
        EXPECT_EQ(picture.GetColorTable(), nullptr);
    }
    EXPECT_GT(seen, 0) << "no BMP files in " << folder;
}

std::vector<Bytes> GoodFiles()
{
    BmpSpec indexed;
    indexed.width = 6;
    indexed.height = 4;
    indexed.bitCount = 8;
    indexed.table = CountingTable(256);
    BmpSpec fields;
    fields.width = 5;
    fields.height = -3;
    fields.bitCount = 16;
    fields.compression = BI_BITFIELDS;
    fields.table = MaskTable(0xF800, 0x07E0, 0x001F);
    BmpSpec rgb;
    rgb.width = 7;
    rgb.height = 5;
    return {BuildBmp(indexed), BuildBmp(fields), BuildBmp(rgb)};
}

// A file cut anywhere fails; only a cut inside the pixel rows, after the picture was made, shows
// the reader's box.
TEST_F(BmpMalformedTest, EveryTruncationFails)
{
    for (const Bytes& good : GoodFiles()) {
        size_t pixelsStart = Get32(good, kBfOffBits);
        for (size_t size = 0; size < good.size(); ++size) {
            SCOPED_TRACE(testing::Message() << "cut at " << size << " of " << good.size());
            platform::ClearRecordedMessageBoxes();
            CLDIB picture;
            ASSERT_EQ(Load(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)), picture), -1);
            ASSERT_FALSE(picture.IsValid());
            std::vector<std::wstring> expected;
            if (size >= pixelsStart)
                expected.push_back(L"Lho Koq Error");
            ASSERT_EQ(RecordedTexts(), expected);
        }
    }
}

// Random bytes of the headers and table changed: whatever the reader accepts must be a whole,
// consistent picture that can be written out again.
TEST_F(BmpMalformedTest, RandomDamageNeverBreaksThePicture)
{
    std::mt19937 random(20261216);
    for (const Bytes& good : GoodFiles()) {
        size_t headerBytes = Get32(good, kBfOffBits);
        for (int round = 0; round < 400; ++round) {
            Bytes damaged = good;
            int changes = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < changes; ++i) {
                // Mostly the headers, where the reader decides; now and then anywhere.
                size_t at = random() % 4 ? random() % headerBytes : random() % damaged.size();
                damaged[at] = static_cast<std::uint8_t>(random());
            }
            if (random() % 8 == 0)
                damaged.resize(random() % damaged.size());
            CLDIB picture;
            int result = Load(damaged, picture);
            ASSERT_TRUE(result == 0 || result == -1) << result;
            if (result != 0) {
                ASSERT_FALSE(picture.IsValid());
                continue;
            }
            ASSERT_TRUE(picture.IsValid());
            // A damaged size can make a valid picture of hundreds of megabytes (bfSize then limits
            // what is read); walking those only measures the machine.
            if (picture.GetImageSize() > (1u << 20))
                continue;
            // Touch every byte of the pixel memory and write the picture back out.
            unsigned sum = 0;
            for (DWORD i = 0; i < picture.GetImageSize(); ++i)
                sum += picture.GetBits()[i];
            (void)sum;
            ASSERT_EQ(picture.SaveBMP(DevicePath("again.bmp").c_str()), 0);
            CLDIB again;
            ASSERT_EQ(again.LoadBMP(DevicePath("again.bmp").c_str()), 0);
            ASSERT_EQ(again.GetImageSize(), picture.GetImageSize());
            ASSERT_EQ(std::memcmp(again.GetBits(), picture.GetBits(), picture.GetImageSize()), 0);
        }
    }
    platform::ClearRecordedMessageBoxes();
}

} // namespace
