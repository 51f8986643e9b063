// Splitting one command-line text into an argument vector by the platform's rules, for the layer's
// services that start host programs from a text (the camera's capture command). No shell ever sees
// the text: what it names is one program and its arguments, nothing more.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Spaces and tabs separate arguments; double quotes group what they enclose into one argument.
// Backslashes are taken literally except before a double quote: 2n backslashes and a quote give n
// backslashes and open or close a quoted part, 2n + 1 backslashes and a quote give n backslashes
// and a literal quote.
std::vector<std::wstring> SplitCommandLine(const std::wstring& text);

} // namespace platform
