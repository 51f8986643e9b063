// The forms an editor saves the registry file in, so that the program writes it back in the same
// form, byte for byte where it changes nothing.
#pragma once

#include <string>

namespace platform {

enum class RegistryTextForm { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

// The file's bytes as UTF-8 text without a byte-order mark. False, with `why`, for UTF-16 that would
// not come back byte for byte (an odd byte count, a unit that is no character): such a file is
// left alone.
bool DecodeRegistryBytes(const std::string& bytes, RegistryTextForm& form, std::string& text, std::string& why);
std::string EncodeRegistryText(RegistryTextForm form, const std::string& text);

} // namespace platform
