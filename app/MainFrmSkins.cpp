// Loading the skin: five bitmaps from the chosen skin's folder, rescaled for screens smaller
// than the one the skins are drawn for; at start, the skin the program carries when the chosen
// one has no toolbar picture that loads.
#include "app/EmbeddedFiles.h"
#include "app/MainFrm.h"
#include "controls/UI_ButtonGrid.h"
#include "libmfcx/cldib.h"
#include "settings/Settings.h"

#include <algorithm>
#include <string>
#include <vector>
#include <memory>

namespace {

// The skin the program carries and installs as the default one.
constexpr const char* kCarriedSkin = "Renaissance";

// Turns `picture` into a device bitmap, rescaled cell by cell to newW x newH when `scale` is set;
// an empty handle when the rescaled strip cannot be made.
HBITMAP MakeStripBitmap(CDC& dc, const CLDIB& picture, bool scale, int cellW, int cellH, int newW, int newH)
{
    if (!scale)
        return picture.CreateDDB(dc.GetSafeHdc(), TRUE);
    std::unique_ptr<CLDIB> scaled(UI_ButtonGrid::ScaleCellStrip(&picture, cellW, cellH, newW, newH));
    if (!scaled)
        return nullptr;
    return scaled->CreateDDB(dc.GetSafeHdc(), TRUE);
}

void Replace(CBitmap& bitmap, HBITMAP handle)
{
    bitmap.DeleteObject();
    if (handle != nullptr)
        bitmap.Attach(handle);
}

} // namespace

void CMainFrame::LoadSkins()
{
    CString folder = GetSettings()->GetSkinsFolder() + GetSettings()->GetSkinDefault();
    LoadSkinPictures([&folder](CLDIB& picture, const wchar_t* name) { return picture.LoadBMP(folder + name) == 0; });
}

bool CMainFrame::LoadCarriedSkin()
{
    const std::vector<EmbeddedFile> carried = EmbeddedSkins();
    auto load = [&carried](CLDIB& picture, const wchar_t* name) {
        // The carried default skin's file of that name: "\\menu-sl-up.bmp" is
        // "Renaissance/menu-sl-up.bmp" there.
        std::string wanted = std::string(kCarriedSkin) + "/";
        for (const wchar_t* c = name + 1; *c != L'\0'; ++c)
            wanted += static_cast<char>(*c);
        for (const EmbeddedFile& file : carried) {
            if (wanted == file.relativePath)
                return picture.LoadBMP(file.bytes, file.size) == 0;
        }
        return false;
    };
    LoadSkinPictures(load);
    return m_bmpToolbarUp.m_hObject != nullptr;
}

void CMainFrame::LoadSkinPictures(const std::function<bool(CLDIB& picture, const wchar_t* name)>& load)
{
    int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    double f = std::min(screenWidth / 480.0, screenHeight / 640.0);
    bool scaleToolbar = screenWidth < 480;
    bool scaleMenus = screenHeight < 480;

    CClientDC windowDC(this);
    CDC dc;
    dc.CreateCompatibleDC(&windowDC);

    // The toolbar strips: six cells side by side; the pressed strip must match the normal one.
    CLDIB up;
    bool upLoaded = load(up, L"\\menu-sl-up.bmp");
    if (upLoaded) {
        int cw = up.GetWidth() / 6;
        int ch = up.GetHeight();
        Replace(m_bmpToolbarUp,
                MakeStripBitmap(dc, up, scaleToolbar, cw, ch, static_cast<int>(cw * f), static_cast<int>(ch * f)));
    }
    CLDIB down;
    if (upLoaded && load(down, L"\\menu-sl-dn.bmp") && down.GetWidth() == up.GetWidth() &&
        down.GetHeight() == up.GetHeight()) {
        int cw = down.GetWidth() / 6;
        int ch = down.GetHeight();
        Replace(m_bmpToolbarDown,
                MakeStripBitmap(dc, down, scaleToolbar, cw, ch, static_cast<int>(cw * f), static_cast<int>(ch * f)));
    }

    // The menu strips: square cells stacked vertically.
    struct MenuStrip {
        const wchar_t* name;
        int cells;
        CBitmap* bitmap;
        CSize* itemSize;
    };
    const MenuStrip strips[] = {
        {L"\\menu-sl-file.bmp", 5, &m_bmpFile, &m_sizeFileItem},
        {L"\\menu-sl-send.bmp", 4, &m_bmpSend, &m_sizeSendItem},
        {L"\\menu-sl-pencil.bmp", 5, &m_bmpPencil, nullptr},
    };
    for (const MenuStrip& strip : strips) {
        CLDIB picture;
        if (!load(picture, strip.name))
            continue;
        if (strip.itemSize != nullptr)
            *strip.itemSize = CSize(picture.GetWidth(), picture.GetHeight() / strip.cells);
        int side = picture.GetHeight() / strip.cells;
        int newSide = static_cast<int>(side * f);
        HBITMAP handle = MakeStripBitmap(dc, picture, scaleMenus, side, side, newSide, newSide);
        if (scaleMenus && handle != nullptr && strip.itemSize != nullptr)
            *strip.itemSize = CSize(newSide, newSide);
        Replace(*strip.bitmap, handle);
    }
}
