// GUIDs as text: the one form written, and which texts read back as a GUID.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32_com.h"

namespace {

constexpr GUID kGuid{0x0A1B2C3D, 0x4E5F, 0x00A0, {0xB1, 0xC2, 0x03, 0xD4, 0xE5, 0xF6, 0x07, 0x18}};
constexpr wchar_t kText[] = L"{0A1B2C3D-4E5F-00A0-B1C2-03D4E5F60718}";

TEST(GuidText, AGuidIsWrittenInCapitalsWithItsLeadingZerosAndReadsBack)
{
    wchar_t text[39];
    EXPECT_EQ(StringFromGUID2(kGuid, text, 39), 39);
    EXPECT_EQ(std::wstring(text), kText);
    GUID read{};
    EXPECT_EQ(CLSIDFromString(text, &read), S_OK);
    EXPECT_TRUE(read == kGuid);

    wchar_t small[38];
    EXPECT_EQ(StringFromGUID2(kGuid, small, 38), 0) << "no room for the terminator";
}

TEST(GuidText, OnlyTheRegistryFormReadsAsAGuid)
{
    struct Case {
        const wchar_t* text;
        bool reads;
    } cases[] = {
        {L"{0A1B2C3D-4E5F-00A0-B1C2-03D4E5F60718}", true},
        {L"{0a1b2c3d-4e5f-00a0-b1c2-03d4e5f60718}", true}, // small letters are digits too
        {L"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", true}, // every field at its largest
        {L"{00000000-0000-0000-0000-000000000000}", true},
        {L"", false},
        {L"0A1B2C3D-4E5F-00A0-B1C2-03D4E5F60718", false},     // no braces
        {L"{0A1B2C3D-4E5F-00A0-B1C2-03D4E5F60718", false},    // cut before the closing brace
        {L"{0A1B2C3D-4E5F-00A0-B1C2-03D4E5F6071}", false},    // a digit short
        {L"{0A1B2C3D-4E5F-00A0-B1C2-03D4E5F60718}x", false},  // something after it
        {L" {0A1B2C3D-4E5F-00A0-B1C2-03D4E5F60718}", false},  // something before it
        {L"{0A1B2C3D4E5F-00A0-B1C2-03D4E5F607180}", false},   // a hyphen out of place
        {L"{0A1B2C3G-4E5F-00A0-B1C2-03D4E5F60718}", false},   // a letter past F
        {L"{+A1B2C3D-4E5F-00A0-B1C2-03D4E5F60718}", false},   // a sign a number parser would take
        {L"{0x1B2C3D-4E5F-00A0-B1C2-03D4E5F60718}", false},   // a prefix a number parser would take
        {L"{\uFF10A1B2C3D-4E5F-00A0-B1C2-03D4E5F6071}", false}, // a full-width digit is no digit here
        {L"{0A1B2C3D-4E5F-00A0-B1C2-03D4E5F607\u0661\u0668}", false}, // nor an Arabic-Indic one
    };
    for (const Case& c : cases) {
        GUID read = kGuid;
        HRESULT result = CLSIDFromString(c.text, &read);
        EXPECT_EQ(result, c.reads ? S_OK : CO_E_CLASSSTRING) << c.text;
        if (!c.reads) {
            EXPECT_TRUE(read == GUID{}) << "a refused text leaves the GUID zero";
        }
    }
    GUID read{};
    EXPECT_EQ(CLSIDFromString(L"{00000000-0000-0000-0000-00000000000A}", &read), S_OK);
    EXPECT_EQ(read.Data4[7], 0x0A);
    EXPECT_EQ(CLSIDFromString(nullptr, &read), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromString(kText, nullptr), E_INVALIDARG);
}

} // namespace
