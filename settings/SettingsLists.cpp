// The two recent-entry lists, the work paths formed from the record's folders and the indexed
// access to the four canvas colours.
#include "settings/Settings.h"

#include "lib/cwstrext.h"
#include "settings/SettingsMru.h"

void PutAtFrontOfMru(std::vector<CString>& list, const CString& entry, size_t limit)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == entry) {
            list.erase(it);
            list.insert(list.begin(), entry);
            return;
        }
    }
    list.insert(list.begin(), entry);
    if (list.size() > limit)
        list.pop_back();
}

void CSettings::AddRecentFile(LPCTSTR path)
{
    if (WcsIsBlank(path))
        return;
    PutAtFrontOfMru(MRUFile, CString(path), kMaxRecentFiles);
}

CString CSettings::GetMostRecentFile() const { return MRUFile.empty() ? CString() : MRUFile.front(); }

bool CSettings::GetFacebookMru(int index, CString& out) const
{
    if (index < 0 || static_cast<size_t>(index) >= MFACEBOOK_MRU.size()) {
        out.Empty();
        return false;
    }
    out = MFACEBOOK_MRU[static_cast<size_t>(index)];
    return true;
}

CString CSettings::GetTmpSavePath() const { return DataFolder + L"tmpsave.jpg"; }

CString CSettings::GetSkinsFolder() const
{
    // AppFolder ends in a backslash already; the doubled one is what every caller has always got.
    return AppFolder + L"\\Skins\\";
}

COLORREF& CSettings::CanvasCustomAt(int index)
{
    // Negative indexes wrap too, so no index reaches outside the four colours.
    switch (((index % 4) + 4) % 4) {
    case 0:
        return CanvasCustom0;
    case 1:
        return CanvasCustom1;
    case 2:
        return CanvasCustom2;
    default:
        return CanvasCustom3;
    }
}

COLORREF CSettings::GetCanvasCustom(int index) const { return const_cast<CSettings*>(this)->CanvasCustomAt(index); }

void CSettings::SetCanvasCustom(int index, COLORREF colour) { CanvasCustomAt(index) = colour; }
