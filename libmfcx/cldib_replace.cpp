// How the savers put a new file in place: the picture is written beside its target and takes the
// target's name only once it is complete and closed, so a full card, a lost write or a failed
// encoder leaves the old file as it was.
#include "libmfcx/cldib_internal.h"
#include "platform/win32_file.h"

namespace cldib_detail {

std::wstring PartialPathOf(const wchar_t* path) { return std::wstring(path) + L".new"; }

bool ReplaceWithPartial(const std::wstring& partial, const wchar_t* path, bool written)
{
    if (written && MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(partial.c_str());
    return false;
}

} // namespace cldib_detail
