// The view's Open and Camera commands, the start-up load and placing a picture on the canvas.
// A loaded picture lives only for the command: the canvas keeps a device copy of what it is given,
// and every turned or shrunk copy made on the way is freed before the command returns.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "app/DlgRotateImage.h"
#include "app/SipButton.h"
#include "app/VellumoraView.h"
#include "controls/DlgPickFile.h"
#include "controls/WndDrawPad.h"
#include "lib/cwstrext.h"
#include "lib/posix_shim.h"
#include "libmfcx/cldib.h"
#include "settings/Settings.h"

namespace {

constexpr const wchar_t* kPictureFilter = L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$";
constexpr int kDefaultCameraWidth = 640;
constexpr int kDefaultCameraHeight = 480;

float Ratio(int width, int height) { return static_cast<float>(width) / static_cast<float>(height); }

// The turn of a camera picture of pw x ph for a canvas of cw x ch by the camera setting (other than
// asking the user): -2 follows the picture's Exif orientation, -3 turns a picture held the other
// way round from the canvas, any other value is the turn in degrees.
int CameraAngle(int rotation, const ExifOrientation& orientation, int pw, int ph, int cw, int ch)
{
    switch (rotation) {
    case -2:
        return orientation.value == 6 ? 90 : orientation.value == 8 ? -90 : 0;
    case -3: {
        const float pictureRatio = Ratio(pw, ph), canvasRatio = Ratio(cw, ch);
        const bool sameWay =
            (pictureRatio <= 1.0f && canvasRatio <= 1.0f) || (pictureRatio >= 1.0f && canvasRatio >= 1.0f);
        return sameWay ? 0 : 90;
    }
    default:
        return rotation;
    }
}

// Asks the user how to turn the picture; 0 when the dialog is cancelled or says "None", else the
// turn in degrees (-90 for "90 Left", +90 for "90 Right").
int AskTurn(CLDIB* picture)
{
    DlgRotateImage dialog(nullptr);
    dialog.SetImage(picture);
    if (dialog.DoModal() != IDOK)
        return 0;
    switch (dialog.GetChoice()) {
    case DlgRotateImage::kLeft:
        return -90;
    case DlgRotateImage::kRight:
        return 90;
    default:
        return 0;
    }
}

// Open and the camera refuse a picture too big to hold in the same words.
CString TooBigMessage(const wchar_t* path)
{
    CString message;
    message.Format(L"Image too big:\n'%s'", path);
    return message;
}

CString CameraErrorName(HRESULT result)
{
    switch (static_cast<std::uint32_t>(result)) {
    case 0x80004005u:
        return L"E_FAIL";
    case 0x8007000Eu:
        return L"E_OUTOFMEMORY";
    case 0x80070057u:
        return L"E_INVALIDARG";
    default: {
        CString code;
        code.Format(L"%08X", static_cast<unsigned>(result));
        return code;
    }
    }
}

} // namespace

void CVellumoraView::OnFileOpen()
{
    SipButtonGuard sip;
    if (m_pDrawPad == nullptr)
        return; // the first New always comes first; without a canvas there is nothing to load onto
    if (m_pDrawPad->IsModified() && AskYesNo(L"Do You want to save\nyour drawing?"))
        OnFileSave();

    CSettings* settings = GetSettings();
    DlgPickFile picker(settings->GetLastOpenPath(), this, DlgPickFile::kOpenMode);
    picker.SetFilter(kPictureFilter);
    if (picker.DoModal() != IDOK)
        return;
    CString path = picker.GetSelectedPath();
    LoadPicture(path, false);
    settings->SetLastOpenFile(path);
    settings->SetLastOpenPath(picker.GetSelectedFolder());
}

int CVellumoraView::LoadPicture(const wchar_t* path, bool silent)
{
    const wchar_t* dot = wcsrchr(path, L'.');
    CString extension = dot ? dot + 1 : L"";
    extension.Trim(); // a listed name may end in a blank; the format is the extension's

    CLDIB loaded;
    CString message;
    if (extension.CompareNoCase(L"jpg") == 0 || extension.CompareNoCase(L"jpeg") == 0) {
        int result = loaded.LoadJPEG(path, nullptr);
        if (result == -99)
            message = TooBigMessage(path);
        else if (result != 0)
            message.Format(L"Error Load JPEG:\n'%s'", path);
    } else if (extension.CompareNoCase(L"bmp") == 0) {
        if (loaded.LoadBMP(path) != 0)
            message.Format(L"Error Load BMP:\n'%s'", path);
    } else if (extension.CompareNoCase(L"png") == 0) {
        int result = loaded.LoadPNG(path, m_pDrawPad->GetCanvasColor());
        if (result == -99)
            message = TooBigMessage(path);
        else if (result != 0)
            message.Format(L"Error Load PNG:\n'%s'", path);
    } else {
        message.Format(L"Error Loading:\n'%s'\nUnsupported File Format", path);
    }
    if (!message.IsEmpty()) {
        ::MessageBoxW(m_hWnd, message, AfxGetAppName(), MB_OK);
        return -1;
    }

    int cw = 0, ch = 0;
    m_pDrawPad->GetCanvasSize(&cw, &ch);
    CLDIB* picture = &loaded;
    int pw = picture->GetWidth(), ph = picture->GetHeight();

    // A picture held the other way round from the canvas may be turned; the user decides.
    std::unique_ptr<CLDIB> turned;
    const float canvasRatio = Ratio(cw, ch), pictureRatio = Ratio(pw, ph);
    const bool sameWay = (canvasRatio > 1.0f && pictureRatio > 1.0f) || (canvasRatio < 1.0f && pictureRatio < 1.0f);
    if (!sameWay) {
        int angle = AskTurn(picture);
        if (angle != 0)
            turned.reset(picture->Rotate(angle));
        if (turned) {
            picture = turned.get();
            pw = picture->GetWidth();
            ph = picture->GetHeight();
        }
    }

    std::unique_ptr<CLDIB> shrunk;
    if (pw < cw || ph < ch) {
        if (silent || AskYesNo(L"Resize Canvas to fit loaded bitmap ?")) {
            CRect client;
            GetClientRect(&client);
            CreateCanvas(std::min(pw, client.Width()), std::min(ph, client.Height()));
        }
    } else if (pw > cw || ph > ch) {
        const float scale =
            std::min(static_cast<float>(cw) / static_cast<float>(pw), static_cast<float>(ch) / static_cast<float>(ph));
        shrunk.reset(picture->Shrink(static_cast<int>(static_cast<float>(pw) * scale),
                                     static_cast<int>(static_cast<float>(ph) * scale)));
        if (shrunk)
            picture = shrunk.get();
    }
    m_pDrawPad->SetImage(picture);
    return 0;
}

void CVellumoraView::OnStartupLoad()
{
    if (m_pDrawPad == nullptr)
        return;
    CSettings* settings = GetSettings();
    CString path;
    switch (settings->GetStartOpt()) {
    case 1:
        path = settings->GetLastSaveFile();
        break;
    case 2:
        path = settings->GetLastOpenFile();
        break;
    default:
        return;
    }
    if (!WcsIsBlank(path) && PosixAccess(path, 0) == 0)
        LoadPicture(path, true);
}

void CVellumoraView::OnFileCamera()
{
    SipButtonGuard sip;
    if (m_pDrawPad == nullptr)
        return;
    CSettings* settings = GetSettings();
    int width = settings->GetCameraXRes();
    int height = settings->GetCameraYRes();
    if (width < 1 || height < 1) {
        width = kDefaultCameraWidth;
        height = kDefaultCameraHeight;
    }
    SHCAMERACAPTURE request;
    std::memset(&request, 0, sizeof request);
    request.cbSize = kShCameraCaptureDeviceSize;
    request.hwndOwner = AfxGetMainWnd() ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    request.pszInitialDir = nullptr;
    request.pszDefaultFileName = nullptr;
    request.pszTitle = L"Scrivelark";
    request.StillQuality = CAMERACAPTURE_STILLQUALITY_NORMAL;
    request.VideoTypes = static_cast<CAMERACAPTURE_VIDEOTYPES>(0);
    request.nResolutionWidth = static_cast<DWORD>(width);
    request.nResolutionHeight = static_cast<DWORD>(height);
    request.nVideoTimeLimit = 0;
    request.Mode = CAMERACAPTURE_MODE_STILL;

    HRESULT result = ::SHCameraCapture(&request);
    if (result != S_OK && result != S_FALSE) {
        CString message = L"Error Camera Capture\n" + CameraErrorName(result);
        ::MessageBoxW(m_hWnd, message, AfxGetAppName(), MB_OK);
        return;
    }

    int cw = 0, ch = 0;
    m_pDrawPad->GetCanvasSize(&cw, &ch);
    const int rotation = settings->GetCameraRotation();
    ExifOrientation orientation;
    int pw = 0, ph = 0, angle = 0;
    // The size the picture goes on the canvas at, before it is turned: its own when it fits.
    auto canvasSize = [&]() -> SIZE {
        if (angle == -90 || angle == 90) {
            if (cw >= ph && ch >= pw)
                return SIZE{pw, ph};
            const double scale = std::min(static_cast<double>(cw) / ph, static_cast<double>(ch) / pw);
            return SIZE{static_cast<int>(pw * scale), static_cast<int>(ph * scale)};
        }
        if (cw >= pw && ch >= ph)
            return SIZE{pw, ph};
        const float scale =
            std::min(static_cast<float>(cw) / static_cast<float>(pw), static_cast<float>(ch) / static_cast<float>(ph));
        return SIZE{static_cast<int>(static_cast<float>(pw) * scale), static_cast<int>(static_cast<float>(ph) * scale)};
    };
    // Unless the user is to see the whole picture to choose its turn, the turn follows from the
    // picture's size and orientation alone, so the picture is shrunk as it is read: a camera
    // picture is tens of megabytes whole and a few hundred kilobytes on the canvas.
    auto fit = [&](int width, int height) -> SIZE {
        pw = width;
        ph = height;
        if (rotation == -1)
            return SIZE{pw, ph};
        angle = CameraAngle(rotation, orientation, pw, ph, cw, ch);
        return canvasSize();
    };
    CLDIB picture;
    if (int loaded = picture.LoadJPEGShrunk(request.szFile, &orientation, fit); loaded != 0) {
        // A shot too big to open is refused as Open refuses it, in the same words.
        CString message = L"Error Loading Camera Captured File";
        if (loaded == -99)
            message = TooBigMessage(request.szFile);
        ::MessageBoxW(m_hWnd, message, AfxGetAppName(), MB_OK);
        return;
    }
    if (rotation == -1)
        angle = AskTurn(&picture);

    // The camera shrinks before it turns, so only the small copy is ever turned.
    const SIZE size = canvasSize();
    CLDIB* shown = &picture;
    std::unique_ptr<CLDIB> shrunk, turned;
    if ((size.cx != pw || size.cy != ph) && (picture.GetWidth() != size.cx || picture.GetHeight() != size.cy)) {
        shrunk.reset(picture.Shrink(size.cx, size.cy)); // not shrunk while read: null for a size it refuses
        shown = shrunk.get();
    }
    if (shown != nullptr && (angle == -90 || angle == 90)) {
        turned.reset(shown->Rotate(angle));
        shown = turned.get();
    }
    if (shown != nullptr)
        m_pDrawPad->SetImage(shown);
}
