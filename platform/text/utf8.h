// The layer's one UTF-8 codec: the host speaks UTF-8 in file names, program arguments, mail
// fields and the files the layer keeps, and the code pages of the text API are UTF-8 here.
//
// Two rules for what is not well formed, chosen by the caller:
// - Text: a byte that begins no well-formed sequence becomes U+FFFD (one per byte), and a wide
//   character that is no character (a surrogate outside a well-formed pair, a value above
//   U+10FFFF) becomes U+FFFD; a well-formed surrogate pair, as text from 16-bit units holds it, is
//   one character. Refuse is the same rule with failure in place of U+FFFD.
// - File names: a host name is bytes, not text, and must come back byte for byte. A byte that
//   begins no well-formed sequence becomes U+DC00 + the byte (U+DC80..U+DCFF: lone low surrogates,
//   which no well-formed UTF-8 decodes to), and that character encodes back to the byte. A wide
//   name that no host name decodes to (any other surrogate, a value above U+10FFFF, escaped bytes
//   that would read back as a character) has no host form. Internal to the platform layer.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class Utf8Rule {
    Replace, // text: U+FFFD for what is not well formed
    Refuse,  // text: fail on what is not well formed
    Escape,  // file names: bytes kept as U+DC80..U+DCFF
};

// False only when the rule is Refuse and the input is not well formed, or, for Escape, when the
// wide text has no host form; `out` is empty then.
bool Utf8Decode(std::string_view bytes, Utf8Rule rule, std::wstring& out);
bool Utf8Encode(std::wstring_view text, Utf8Rule rule, std::string& out);

// Text by the Replace rule: never fails.
std::wstring WideFromNarrow(std::string_view text);
std::string NarrowFromWide(std::wstring_view text);

// File names by the Escape rule.
std::wstring WideFromHostName(std::string_view name);
// False when the name has no host form.
bool HostNameFromWide(std::wstring_view name, std::string& out);

} // namespace platform
