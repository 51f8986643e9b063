/*
 * Cuts a text into arguments in one left-to-right pass, tracking whether an argument has begun and
 * whether a quote is open.
 */
#include "platform/shell/command_line_split.h"

namespace platform {

std::vector<std::wstring> SplitCommandLine(const std::wstring& text)
{
    std::vector<std::wstring> arguments;
    std::wstring current;
    bool inArgument = false;
    bool quoted = false;
    size_t i = 0;
    while (i < text.size()) {
        wchar_t c = text[i];
        if (!quoted && (c == L' ' || c == L'\t')) {
            if (inArgument)
                arguments.push_back(current);
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        // Set even for a quote, so that "" with nothing inside still yields an empty argument.
        inArgument = true;
        if (c == L'\\') {
            size_t backslashes = 0;
            while (i < text.size() && text[i] == L'\\') {
                ++backslashes;
                ++i;
            }
            if (i < text.size() && text[i] == L'"') {
                // Three backslashes and a quote: 3 / 2 gives one backslash, and the odd one makes
                // the quote literal.
                current.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    current += L'"';
                    ++i;
                }
                // An even run leaves the quote for the next turn, which opens or closes.
            } else {
                current.append(backslashes, L'\\');
            }
            continue;
        }
        if (c == L'"')
            quoted = !quoted;
        else
            current += c;
        ++i;
    }
    // Text that ends without a separator, or inside an open quote, still gives its last argument.
    if (inArgument)
        arguments.push_back(current);
    return arguments;
}

} // namespace platform
