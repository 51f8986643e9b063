/*
 * Splits a path in one scan from its end. The first backslash or dot met decides the cut, so a dot
 * in a folder name never starts an extension.
 */
#include "lib/split_path.h"

#include <cwchar>

#include "lib/cwstrext.h"

namespace {

// Characters first..last of path (inclusive) into out; an empty range when last < first.
void CopyPart(wchar_t* out, int max, const wchar_t* path, int first, int last)
{
    WcsMid(out, path, static_cast<unsigned>(first), static_cast<unsigned>(last), static_cast<unsigned>(max));
}

} // namespace

void SplitPath(const wchar_t* path, wchar_t* folder, int folderMax, wchar_t* name, int nameMax, wchar_t* ext,
               int extMax)
{
    // Emptied first because the returns below leave the parts that are absent unwritten.
    folder[0] = L'\0';
    name[0] = L'\0';
    ext[0] = L'\0';
    int length = static_cast<int>(std::wcslen(path));
    for (int i = length - 1; i >= 0; --i) {
        if (path[i] == L'\\') {
            CopyPart(folder, folderMax, path, 0, i);
            CopyPart(name, nameMax, path, i + 1, length - 1);
            return;
        }
        if (path[i] == L'.') {
            CopyPart(ext, extMax, path, i + 1, length - 1);
            // The dot fixed the extension; this looks for the folder's end. In "d\a.b" the dot is
            // at 3 and the backslash at 1, giving "d\", "a." and "b".
            for (int j = i - 1; j >= 0; --j) {
                if (path[j] == L'\\') {
                    CopyPart(folder, folderMax, path, 0, j);
                    CopyPart(name, nameMax, path, j + 1, i);
                    return;
                }
            }
            CopyPart(name, nameMax, path, 0, i);
            return;
        }
    }
    CopyPart(name, nameMax, path, 0, length - 1);
}
