// A save that fails part way (a full card) must leave the file it would have replaced exactly as
// it was, and no half-written file beside it; a load that fails must leave the picture empty.
#include <algorithm>
#include <functional>

#include "tests/libmfcx/jpeg_png_test_support.h"
#include "platform/testing/write_budget.h"

using namespace codec_test;

namespace {

struct SaverCase {
    const char* name;
    const char* file;
    std::function<int(const CLDIB&, const wchar_t*)> save;
};

void PrintTo(const SaverCase& c, std::ostream* os) { *os << c.name; }

class SaveOnFullCard : public DeviceFolder, public testing::WithParamInterface<SaverCase> {};

TEST_P(SaveOnFullCard, KeepsTheOldFileWhole)
{
    const SaverCase& c = GetParam();
    const std::wstring target = Device(c.file);

    CLDIB old;
    FillSolid(old, 40, 30, 200, 20, 20);
    ASSERT_EQ(c.save(old, target.c_str()), 0);
    const Bytes oldBytes = ReadBytes(c.file);

    CLDIB fresh;
    FillGradient(fresh, 64, 48);
    // The size of the new file when the card has room, to cut the budget anywhere inside it.
    ASSERT_EQ(c.save(fresh, Device("sized").c_str()), 0);
    const long long newSize = static_cast<long long>(ReadBytes("sized").size());
    std::filesystem::remove(Host("sized"));

    // Nothing fits; the first bytes fit; half the file fits; all but its last byte fits.
    for (long long budget : {0LL, 20LL, newSize / 2, newSize - 1}) {
        SCOPED_TRACE(budget);
        platform::testing::SetWriteBudget(budget);
        EXPECT_NE(c.save(fresh, target.c_str()), 0);
        platform::testing::SetWriteBudget(-1);
        EXPECT_EQ(ReadBytes(c.file), oldBytes);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{c.file});
    }

    // With room on the card the new picture replaces the old one.
    ASSERT_EQ(c.save(fresh, target.c_str()), 0);
    EXPECT_EQ(static_cast<long long>(ReadBytes(c.file).size()), newSize);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{c.file});
}

TEST_P(SaveOnFullCard, ATargetThatCannotBeReplacedFailsAndLeavesNothingBehind)
{
    const SaverCase& c = GetParam();
    // A folder stands where the file should go: the new file is written, cannot take the name,
    // and is removed again.
    std::filesystem::create_directory(Host(c.file));
    CLDIB picture;
    FillGradient(picture, 8, 8);
    EXPECT_NE(c.save(picture, Device(c.file).c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_directory(Host(c.file)));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{c.file});
}

INSTANTIATE_TEST_SUITE_P(
    Savers, SaveOnFullCard,
    testing::Values(SaverCase{"Bmp", "p.bmp", [](const CLDIB& p, const wchar_t* path) { return p.SaveBMP(path); }},
                    SaverCase{"Jpeg", "p.jpg",
                              [](const CLDIB& p, const wchar_t* path) { return p.SaveJPEG(path, 90, 1); }},
                    SaverCase{"Png", "p.png", [](const CLDIB& p, const wchar_t* path) { return p.SavePNG(path); }}),
    [](const testing::TestParamInfo<SaverCase>& info) { return info.param.name; });

struct LoaderCase {
    const char* name;
    std::function<int(CLDIB&, const wchar_t*)> load;
    // A file of the format that fails after the picture was made (a cut in the pixel data).
    std::function<void(const CLDIB&, const wchar_t*)> save;
    std::size_t keep;
};

void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.name; }

class FailedLoad : public DeviceFolder, public testing::WithParamInterface<LoaderCase> {};

TEST_P(FailedLoad, LeavesThePictureEmpty)
{
    const LoaderCase& c = GetParam();
    CLDIB source;
    FillGradient(source, 64, 48);
    c.save(source, Device("whole").c_str());
    Bytes whole = ReadBytes("whole");
    ASSERT_GT(whole.size(), c.keep);
    WriteBytes("cut", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep)));
    WriteBytes("text", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});

    for (const char* name : {"missing", "text", "cut"}) {
        SCOPED_TRACE(name);
        CLDIB picture;
        FillSolid(picture, 5, 5, 1, 2, 3); // the earlier picture
        EXPECT_NE(c.load(picture, Device(name).c_str()), 0);
        EXPECT_FALSE(picture.IsValid());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, FailedLoad,
    testing::Values(LoaderCase{"Bmp", [](CLDIB& p, const wchar_t* path) { return p.LoadBMP(path); },
                               [](const CLDIB& p, const wchar_t* path) { ASSERT_EQ(p.SaveBMP(path), 0); }, 100},
                    // Cut inside the quantisation tables: the library fails in the header.
                    LoaderCase{"Jpeg", [](CLDIB& p, const wchar_t* path) { return p.LoadJPEG(path, nullptr); },
                               [](const CLDIB& p, const wchar_t* path) { ASSERT_EQ(p.SaveJPEG(path, 90, 1), 0); }, 40},
                    // Cut inside the image data: the picture is made before the rows run out.
                    LoaderCase{"Png", [](CLDIB& p, const wchar_t* path) { return p.LoadPNG(path, RGB(0, 0, 0)); },
                               [](const CLDIB& p, const wchar_t* path) { ASSERT_EQ(p.SavePNG(path), 0); }, 100}),
    [](const testing::TestParamInfo<LoaderCase>& info) { return info.param.name; });

} // namespace
