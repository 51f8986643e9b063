// A file named on the command line is opened as the program's document: a file of 8 bytes or
// more opens (its size read and replaced), and the canvas starts empty; a shorter or missing
// file is reported by the framework and the start ends.
#include <gtest/gtest.h>

#include <cstring>

#include "app/VellumoraDoc.h"
#include "controls/WndDrawPad.h"
#include "platform/message_box/message_box_script.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

constexpr const char* kDocument = "\\My Documents\\sketch.jpg";

struct DocumentCase {
    const char* name;
    bool present;
    std::string bytes;
    const wchar_t* failure; // the framework's box, or null when the document opens
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

class DocumentOnTheCommandLine : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentOnTheCommandLine, OpensWithItsSizeReplacedOrEndsTheStart)
{
    const DocumentCase& c = GetParam();
    ProgramRun program;
    PlantSettings(program);
    if (c.present)
        WriteBytes(program.HostPath(kDocument), c.bytes);
    platform::ClearRecordedMessageBoxes();
    CSize docSize;
    bool canvasEmpty = false;
    bool ran = false;
    platform::HeadlessScript script = program.Screen().Script();
    if (c.failure != nullptr)
        script.Answer(IDOK);
    script.Call([&] {
        ran = true;
        auto* document = dynamic_cast<CVellumoraDoc*>(View()->GetDocument());
        docSize = document != nullptr ? document->m_docSize : CSize();
        canvasEmpty = !View()->GetCanvas()->IsModified();
        PostExit();
    });
    int result = program.Run({std::wstring(kDocument, kDocument + std::strlen(kDocument))});
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_FALSE(program.Screen().BlockedWithoutInput());
    if (c.failure == nullptr) {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(ran);
        EXPECT_EQ(docSize, CSize(800, 900));
        EXPECT_TRUE(canvasEmpty);
        EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
    } else {
        EXPECT_FALSE(ran) << "the program must not run after a failed start";
        EXPECT_EQ(MainFrame(), nullptr);
        ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, c.failure);
        EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.caption, L"Scrive-Lark");
    }
    // The program writes no document: the file is as it was.
    if (c.present) {
        EXPECT_EQ(ReadBytes(program.HostPath(kDocument)), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Program, DocumentOnTheCommandLine,
    ::testing::Values(
        // The size as the program would store it, 800 x 900.
        DocumentCase{"EightBytes", true, std::string("\x20\x03\x00\x00\x84\x03\x00\x00", 8), nullptr},
        // Another size is read and then replaced.
        DocumentCase{"EightBytesOfAnotherSize", true, std::string("\x01\x00\x00\x00\xFF\xFF\xFF\xFF", 8), nullptr},
        // A picture: its first 8 bytes are taken for the size; nothing of it is shown.
        DocumentCase{"Jpeg", true,
                     std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20), nullptr},
        DocumentCase{"SevenBytes", true, std::string("\x20\x03\x00\x00\x84\x03\x00", 7), L"Unexpected file format."},
        DocumentCase{"Empty", true, "", L"Unexpected file format."},
        DocumentCase{"Missing", false, "", L"File not found."}));

} // namespace
