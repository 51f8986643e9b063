// CLDIB: the program's one raster-picture type. A device-independent bitmap whose header and colour
// table live in one heap block and whose pixels live in a platform DIB section, so the same pixels can
// be handed to the drawing calls and read or written directly.
//
// The class is split by concern over several sources: cldib.cpp (life cycle, geometry, pixels),
// cldib_bmp.cpp (BMP files), cldib_transform.cpp (copies, cut-outs, shrink, turns),
// cldib_ddb.cpp (device bitmaps, palettes, drawing), cldib_text.cpp (text with bitmap fonts),
// cldib_jpeg.cpp and cldib_png.cpp (codecs).
#pragma once

#include <functional>

#include "platform/win32_types.h"

// Orientation reported by the JPEG loader from the Exif Orientation tag; 0 means not known.
struct ExifOrientation {
    ExifOrientation() : value(0) {}
    WORD value;
};

namespace cldib_detail {
class BmpSource;
}

class CLDIB {
public:
    CLDIB();
    virtual ~CLDIB();

    CLDIB(const CLDIB&) = delete;
    CLDIB& operator=(const CLDIB&) = delete;

    // Life cycle.
    void Free();
    // A positive height makes a bottom-up picture, a negative one a top-down picture.
    BOOL Create(int width, int height, WORD bitCount);
    bool IsValid() const { return m_pHeader != nullptr; }

    // Geometry and access. The guarded getters report an empty object through the assertion box and
    // then give 0 or null.
    int GetWidth() const;
    int GetHeight() const; // number of rows, whatever the orientation
    WORD GetBitCount() const;
    int GetStride() const;
    BYTE* GetBits() const;
    RGBQUAD* GetColorTable() const { return m_pColorTable; }
    BITMAPINFO* GetHeader() const;
    DWORD GetNumColors() const;
    int GetPaletteEntries() const;
    // Row y counted from the top of the picture, for both orientations.
    BYTE* GetScanLine(int y) const;
    BYTE* GetPixelAddress(int x, int y) const;
    SIZE GetSize() const;
    bool IsBottomUp() const;
    DWORD GetImageSize() const;
    bool IsInside(int x, int y) const;
    void SetColorTable(const RGBQUAD* entries);

    // Pixel operations; they act on 24-bit pictures only and do not check coordinates.
    int SetPixelRGB(int x, int y, int r, int g, int b);
    int GetPixelRGB(int x, int y, int* r, int* g, int* b) const;
    void SetPixel(int x, int y, DWORD value);
    RGBQUAD GetPixel(int x, int y) const;

    // BMP files at the picture's own depth: 0 on success, -1 on any failure.
    int LoadBMP(const wchar_t* path);
    // The same reader on a BMP file held in memory (a picture the program carries).
    int LoadBMP(const BYTE* bytes, size_t size);
    int SaveBMP(const wchar_t* path) const;

    // JPEG files: 0 on success, -1 on failure, -99 (load) when the picture cannot be created.
    int SaveJPEG(const wchar_t* path, int quality, int subSampling) const;
    int LoadJPEG(const wchar_t* path, ExifOrientation* orientation);
    // LoadJPEG, shrunk as the rows are read to the size `fit` gives for the file's width and
    // height (asked once they are known, the orientation read by then): the pixels of LoadJPEG
    // followed by Shrink, without the whole picture ever being held. A size Shrink would refuse,
    // or the picture's own, leaves the picture whole. A picture too big to be made whole gives -99
    // all the same, before any row is read.
    int LoadJPEGShrunk(const wchar_t* path, ExifOrientation* orientation, const std::function<SIZE(int, int)>& fit);

    // PNG files: 0 on success or the negative code of the failing stage.
    int SavePNG(const wchar_t* path) const;
    int LoadPNG(const wchar_t* path, COLORREF background);

    // Transforms. The pictures returned are new heap objects that the caller deletes, or null.
    CLDIB* Clone() const;
    CLDIB* Crop(int x, int y, int width, int height) const;
    bool Paste(int dx, int dy, const CLDIB* source, int sx, int sy, int width, int height);
    CLDIB* Shrink(int newWidth, int newHeight) const;
    CLDIB* Rotate(int degrees) const;
    void FlipVertical();

    // Device bitmaps, palettes and drawing.
    HBITMAP CreateDDB(HDC dc, BOOL useDefaultPalette) const;
    BOOL FromBitmap(HBITMAP bitmap, HPALETTE palette);
    HPALETTE CreatePalette() const;
    int Draw(HDC dc, const RECT* destination, const RECT* source) const;

    // Text written with bitmap fonts; pixels are not clipped.
    int DrawText6x6(int x, int y, const wchar_t* text, COLORREF colour, int spacing, DWORD rop);
    int DrawTextFont(int x, int y, const wchar_t* text, COLORREF colour, int spacing, DWORD rop, int glyphWidth,
                     int glyphHeight, const unsigned char* font);
    int DrawTextGamma(int x, int y, const wchar_t* text, int spacing, double gamma, int unused1, int unused2,
                      int glyphWidth, int glyphHeight, const unsigned char* font);

private:
    int LoadJPEGShrunk(const wchar_t* path, ExifOrientation* orientation, const std::function<SIZE(int, int)>* fit);
    int ReadBMP(cldib_detail::BmpSource& source);

    BYTE* m_pHeader;        // BITMAPINFOHEADER followed by the colour table; owned
    RGBQUAD* m_pColorTable; // inside m_pHeader, or null
    BYTE* m_pBits;          // pixel memory of the section
    HBITMAP m_hSection;     // owns m_pBits
};
