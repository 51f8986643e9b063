/*
 * Turns the bytes of a registry file into UTF-8 text and back, with the byte-order mark choosing
 * the form. The form that DecodeRegistryBytes reports is what EncodeRegistryText needs to write
 * the text back, and decoding itself calls the encoder to prove that a UTF-16 file survives the
 * trip. UTF-8 bytes pass through unchecked apart from their mark.
 */
#include "platform/registry/registry_text_form.h"

#include <utility>

#include "platform/text/utf8.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const char kUtf16LittleMark[] = "\xFF\xFE";
const char kUtf16BigMark[] = "\xFE\xFF";

// A text shorter than the mark simply compares unequal, so an empty file counts as plain UTF-8.
bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

} // namespace

bool DecodeRegistryBytes(const std::string& bytes, RegistryTextForm& form, std::string& text, std::string& why)
{
    const bool little = StartsWith(bytes, kUtf16LittleMark);
    if (!little && !StartsWith(bytes, kUtf16BigMark)) {
        const bool marked = StartsWith(bytes, kUtf8Mark);
        form = marked ? RegistryTextForm::Utf8WithMark : RegistryTextForm::Utf8;
        text = marked ? bytes.substr(3) : bytes;
        return true;
    }
    form = little ? RegistryTextForm::Utf16LittleEndian : RegistryTextForm::Utf16BigEndian;
    std::string units = bytes.substr(2);
    if (units.size() % 2 != 0) {
        why = "is UTF-16 with an odd number of bytes";
        return false;
    }
    if (!little) {
        // The conversion below takes little-endian units: 00 41 becomes 41 00.
        for (size_t i = 0; i < units.size(); i += 2)
            std::swap(units[i], units[i + 1]);
    }
    text = NarrowFromWide(WideFromUtf16(reinterpret_cast<const BYTE*>(units.data()), units.size() / 2));
    // The comparison covers the whole file, mark included, so a unit that the conversions change
    // or drop refuses it.
    if (EncodeRegistryText(form, text) != bytes) {
        why = "holds UTF-16 units that are no text";
        return false;
    }
    return true;
}

std::string EncodeRegistryText(RegistryTextForm form, const std::string& text)
{
    switch (form) {
    case RegistryTextForm::Utf8:
        return text;
    case RegistryTextForm::Utf8WithMark:
        return kUtf8Mark + text;
    case RegistryTextForm::Utf16LittleEndian:
    case RegistryTextForm::Utf16BigEndian:
        break;
    }
    const bool little = form == RegistryTextForm::Utf16LittleEndian;
    std::string bytes = little ? kUtf16LittleMark : kUtf16BigMark;
    // A character beyond 0xFFFF gives two units, each ordered by itself. The unit 0x20AC is
    // written AC 20 in little-endian and 20 AC in big-endian.
    for (char16_t unit : Utf16FromWide(WideFromNarrow(text))) {
        char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

} // namespace platform
