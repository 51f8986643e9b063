// Every JPEG and PNG file in malformed/ must fail to load with a code, show nothing and leave
// the program running. Each file's name says what is wrong with it.
#include <algorithm>

#include "tests/libmfcx/jpeg_png_test_support.h"

using namespace codec_test;

namespace {

std::vector<std::string> MalformedFiles(const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SCRIVELARK_TEST_DATA) + "/libmfcx/malformed"))
        if (entry.path().extension() == extension)
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class MalformedFile : public DeviceFolder, public testing::WithParamInterface<std::string> {
protected:
    std::wstring CopyIn()
    {
        std::filesystem::copy_file(std::string(SCRIVELARK_TEST_DATA) + "/libmfcx/malformed/" + GetParam(),
                                   Host(GetParam()));
        return Device(GetParam());
    }
};

std::string NameOf(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(0, info.param.rfind('.'));
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class MalformedJpeg : public MalformedFile {};

TEST_P(MalformedJpeg, FailsCleanly)
{
    std::wstring path = CopyIn();
    CLDIB picture;
    FillSolid(picture, 3, 3, 10, 20, 30); // an earlier picture, which a failed load must not leave
    ExifOrientation orientation;
    int result = picture.LoadJPEG(path.c_str(), &orientation);
    EXPECT_TRUE(result == -1 || result == -99) << result;
    EXPECT_FALSE(picture.IsValid());
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedJpeg, testing::ValuesIn(MalformedFiles(".jpg")), NameOf);

class MalformedPng : public MalformedFile {};

TEST_P(MalformedPng, FailsCleanly)
{
    std::wstring path = CopyIn();
    CLDIB picture;
    FillSolid(picture, 3, 3, 10, 20, 30); // an earlier picture, which a failed load must not leave
    int result = picture.LoadPNG(path.c_str(), RGB(255, 255, 255));
    EXPECT_LT(result, 0);
    EXPECT_FALSE(picture.IsValid());
    EXPECT_NE(result, -1) << "the file exists; -1 would mean it was not opened";
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedPng, testing::ValuesIn(MalformedFiles(".png")), NameOf);

} // namespace
