// The settings file at the program's start: a missing or unreadable file is reported in a box
// captioned with the program's name and the defaults are used, and at every start the file is
// written again at once, complete, before the user does anything.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/message_box/message_box_script.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

const char* const kElements[] = {"System", "Drawing", "MRUFile", "Session"};

// What the file written at the start must be.
enum class Written {
    Defaults,      // the defaults, as on a first start
    AsPlanted,     // the planted file, which held every setting already
    DelayNineKept, // every setting, the one that the file held among them
};

struct StartCase {
    const char* name;
    // What is in place before the start: nothing (null), a complete file with BulbTimerDelay 9
    // (empty), or this text.
    const char* file;
    const wchar_t* box; // the box shown, or null
    Written written;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

#define DECLARATION "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"

std::map<std::string, std::set<std::string>>
AttributeNames(const std::function<std::map<std::string, std::string>(const char*)>& read)
{
    std::map<std::string, std::set<std::string>> names;
    for (const char* element : kElements) {
        for (const auto& entry : read(element))
            names[element].insert(entry.first);
    }
    return names;
}

class SettingsAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(SettingsAtStart, ReportsWhatCannotBeReadAndWritesTheFileAtOnce)
{
    const StartCase& c = GetParam();
    ProgramRun program;
    const std::string delayNine = SettingsFileWith({{"BulbTimerDelay", "9"}});
    if (c.file != nullptr)
        WriteBytes(program.HostPath(kSettingsFile), *c.file != 0 ? std::string(c.file) : delayNine);
    platform::ClearRecordedMessageBoxes();
    std::string fileWhileRunning;
    platform::HeadlessScript script = program.Screen().Script();
    if (c.box != nullptr)
        script.Answer(IDOK);
    script.Call([&] {
        fileWhileRunning = ReadBytes(program.HostPath(kSettingsFile));
        PostExit();
    });
    EXPECT_EQ(program.Run(), 0);
    ExpectRanThrough(program);

    const auto& boxes = platform::RecordedMessageBoxes();
    if (c.box == nullptr) {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].request.text, c.box);
        EXPECT_EQ(boxes[0].request.caption, L"Scrive-Lark");
        EXPECT_EQ(boxes[0].request.owner, nullptr) << "shown before the main window exists";
        EXPECT_EQ(boxes[0].request.type, static_cast<UINT>(MB_OK));
    }
    switch (c.written) {
    case Written::Defaults:
        EXPECT_EQ(fileWhileRunning, SettingsFileWith({}));
        break;
    case Written::AsPlanted:
        EXPECT_EQ(fileWhileRunning, delayNine);
        break;
    case Written::DelayNineKept: {
        // Every setting is in the file, whatever the file held before.
        const std::string defaults = SettingsFileWith({});
        EXPECT_EQ(AttributeNames([&](const char* e) { return SettingsInText(fileWhileRunning, e); }),
                  AttributeNames([&](const char* e) { return SettingsInText(defaults, e); }));
        EXPECT_EQ(SettingsInText(fileWhileRunning, "System")["BulbTimerDelay"], "9");
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, SettingsAtStart,
    ::testing::Values(StartCase{"NoFile", nullptr, L"No Config file. Using Default", Written::Defaults},
                      StartCase{"NotXml", "BulbTimerDelay=9\n", L"No Config file. Using Default", Written::Defaults},
                      // Well-formed, but without an element to read.
                      StartCase{"DeclarationOnly", DECLARATION, L"Error loading conf (2)", Written::Defaults},
                      // A file of one setting is completed at the start.
                      StartCase{"OneSetting", DECLARATION "<Settings><System BulbTimerDelay=\"9\" /></Settings>\n",
                                nullptr, Written::DelayNineKept},
                      StartCase{"Complete", "", nullptr, Written::AsPlanted}));

} // namespace
