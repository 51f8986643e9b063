/*
 * Gives a settings test a temporary folder that stands for the device's root, and plants and reads
 * the settings file inside it. SetUp makes the folders, points the process-wide device root at
 * them and empties the message-box script and record; TearDown puts the earlier root back and
 * deletes the tree. The file helpers use host paths under m_root, so they need SetUp to have run.
 */
#include "tests/settings/settings_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <tinyxml.h>

void SettingsFileTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "settings-test-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so `pattern` is the folder's path
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    std::filesystem::create_directories(m_root / "Program Files" / "Scrivelark");
    std::filesystem::create_directories(m_root / "My Documents");
    // Read before the root is replaced, or TearDown would restore this test's own folder.
    m_previousRoot = platform::DeviceRoot();
    platform::SetDeviceRoot(m_root.string());
    platform::ClearMessageBoxScript();
    platform::ClearRecordedMessageBoxes();
}

void SettingsFileTest::TearDown()
{
    platform::SetDeviceRoot(m_previousRoot);
    platform::ClearMessageBoxScript();
    platform::ClearRecordedMessageBoxes();
    // With an error_code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::filesystem::path SettingsFileTest::ConfigFile() const
{
    return m_root / "Program Files" / "Scrivelark" / "Scrivelark.xml";
}

void SettingsFileTest::WriteConfig(const std::string& bytes) const
{
    std::ofstream out(ConfigFile(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string SettingsFileTest::ReadConfig() const { return ReadFile(ConfigFile()); }

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string SettingsFileTest::ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::wstring> SettingsFileTest::BoxTexts() const
{
    std::vector<std::wstring> texts;
    for (const auto& box : platform::RecordedMessageBoxes())
        texts.push_back(box.request.text);
    return texts;
}

// Takes the first element of that name under the root; a missing file, root or element gives an
// empty list.
SettingsFileTest::Attributes SettingsFileTest::SavedAttributes(const char* element) const
{
    Attributes found;
    TiXmlDocument document;
    std::string text = ReadConfig();
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.FirstChildElement();
    const TiXmlElement* node = root ? root->FirstChildElement(element) : nullptr;
    for (const TiXmlAttribute* a = node ? node->FirstAttribute() : nullptr; a; a = a->Next())
        found.emplace_back(a->Name(), a->Value());
    return found;
}
