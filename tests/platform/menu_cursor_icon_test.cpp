// Cursors (the wait cursor that the backend shows) and icons read from resource bytes and drawn
// through their masks.
#include <gtest/gtest.h>

#include "platform/handles/handle_table.h"
#include "platform/screen/host_screen.h"
#include "platform/win32.h"
#include "tests/platform/menu_test_support.h"

namespace {

// A backend that only writes down the cursor shapes it is asked to show.
class ShapeRecorder final : public platform::HostBackend {
public:
    std::uint64_t NowMs() override { return 0; }
    void Present(const std::vector<RECT>&) override {}
    bool WaitForInput(int) override { return false; }
    void ShowCursorShape(platform::CursorShape shape) override { shapes.push_back(shape); }
    std::vector<platform::CursorShape> shapes;
};

// What a scoped wait cursor does: set the cursor, keep the one it replaced, set that one again.
class ScopedCursor {
public:
    explicit ScopedCursor(LPCWSTR id) : m_previous(SetCursor(LoadCursorW(nullptr, id))) {}
    ~ScopedCursor() { SetCursor(m_previous); }

private:
    HCURSOR m_previous;
};

TEST(Cursors, TheWaitCursorIsShownAndTheCursorItReplacedComesBack)
{
    ShapeRecorder backend;
    ASSERT_TRUE(platform::StartScreen(480, 640, &backend));
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    EXPECT_NE(arrow, wait);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), wait) << "system cursors are shared";
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, L"IDC_WAIT"), nullptr);

    SetCursor(arrow);
    backend.shapes.clear();
    {
        ScopedCursor outer(IDC_WAIT);
        EXPECT_EQ(GetCursor(), wait);
        SetCursor(arrow); // someone else sets the arrow in between
        {
            ScopedCursor inner(IDC_WAIT);
        }
        EXPECT_EQ(GetCursor(), arrow);
    }
    EXPECT_EQ(GetCursor(), arrow) << "the cursor of before the outer one";
    using platform::CursorShape;
    EXPECT_EQ(backend.shapes,
              (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Arrow, CursorShape::Wait, CursorShape::Arrow,
                                        CursorShape::Arrow}));

    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(GetStockObject(BLACK_BRUSH))), nullptr) << "not a cursor";
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_FALSE(DestroyCursor(wait)) << "system cursors stay";
    EXPECT_EQ(LoadCursorW(nullptr, IDC_WAIT), wait);

    // The display count: a hidden cursor shows the plain pointer even while the wait cursor is set.
    SetCursor(wait);
    backend.shapes.clear();
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(backend.shapes, (std::vector<CursorShape>{CursorShape::Arrow, CursorShape::Wait}));
    SetCursor(arrow);
    platform::StopScreen();
}

// A 4 x 2 icon of 4 bits per pixel, in the resource's layout.
std::vector<std::uint8_t> SmallIcon()
{
    menu_test::TemplateBytes b;
    b.Dword(40).Dword(4).Dword(4); // header size, width, twice the height
    b.Word(1).Word(4);             // planes, bits per pixel
    b.Dword(0).Dword(0).Dword(0).Dword(0).Dword(16).Dword(0);
    for (int i = 0; i < 16; ++i) // palette: 0 black, 1 red, 2 white, the rest green
        b.Dword(i == 0 ? 0x000000 : i == 1 ? 0xFF0000 : i == 2 ? 0xFFFFFF : 0x00FF00);
    // Colour rows, bottom row first (each padded to four bytes): bottom 1 1 1 1, top 1 0 2 1.
    b.Dword(0x00001111);
    b.Dword(0x00002110);
    // Mask rows, bottom first: bottom 0000, top 0110 (the middle two show the screen; the white
    // one inverts it).
    b.Dword(0x00000000);
    b.Dword(0x00000060);
    return b.bytes;
}

TEST(Icons, AnIconDrawsThroughItsMaskAndInvertsWhereItsColourSaysSo)
{
    HDC screenDc = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screenDc);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, 8, 8);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 8, 8};
    HBRUSH grey = CreateSolidBrush(RGB(0x40, 0x40, 0x40));
    FillRect(dc, &all, grey);
    auto bytes = SmallIcon();
    int before = platform::CountHandles(platform::HandleKind::Icon);
    HICON icon = CreateIconFromResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), TRUE, 0x30000, 0, 0, 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::Icon), before + 1);
    ASSERT_TRUE(DrawIconEx(dc, 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0)) << "opaque red";
    EXPECT_EQ(GetPixel(dc, 3, 2), RGB(0x40, 0x40, 0x40)) << "transparent";
    EXPECT_EQ(GetPixel(dc, 4, 2), RGB(0xBF, 0xBF, 0xBF)) << "inverted";
    EXPECT_EQ(GetPixel(dc, 5, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 6, 2), RGB(0x40, 0x40, 0x40)) << "nothing drawn beside it";

    // Twice the size, over a brush.
    ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 8, 4, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), DI_NORMAL));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 255, 255)) << "the brush shows through";
    EXPECT_EQ(GetPixel(dc, 5, 0), RGB(0, 0, 0)) << "white inverted";

    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DrawIcon(dc, 0, 0, icon)) << "a destroyed icon is refused";
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(platform::CountHandles(platform::HandleKind::Icon), before);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteObject(grey);
    DeleteDC(dc);
    ReleaseDC(nullptr, screenDc);
}

TEST(Icons, IconBytesThatDoNotHoldAWholePictureAreRefused)
{
    auto good = SmallIcon();
    for (std::size_t size = 0; size < good.size(); ++size) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(CreateIconFromResourceEx(cut.data(), static_cast<DWORD>(cut.size()), TRUE, 0x30000, 0, 0, 0), nullptr)
            << size;
    }
    struct Case {
        const char* why;
        std::size_t offset;
        std::uint32_t value;
    } cases[] = {
        {"a negative width", 4, 0xFFFFFFFC},
        {"a width beyond any icon", 4, 100000},
        {"a compressed picture", 16, 2},
        {"a palette of more than 256 colours", 32, 100000},
        {"a header larger than the bytes", 0, 5000},
    };
    for (const Case& c : cases) {
        auto bad = good;
        for (int i = 0; i < 4; ++i)
            bad[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        EXPECT_EQ(CreateIconFromResourceEx(bad.data(), static_cast<DWORD>(bad.size()), TRUE, 0x30000, 0, 0, 0), nullptr)
            << c.why;
    }
    // A cursor's bytes start with the hot spot.
    std::vector<std::uint8_t> cursor = {3, 0, 1, 0};
    cursor.insert(cursor.end(), good.begin(), good.end());
    HICON withHotSpot =
        CreateIconFromResourceEx(cursor.data(), static_cast<DWORD>(cursor.size()), FALSE, 0x30000, 0, 0, 0);
    EXPECT_NE(withHotSpot, nullptr);
    DestroyIcon(withHotSpot);
}

TEST(Icons, TheSystemIconIsSharedAndDrawsAtTheSystemSize)
{
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconW(nullptr, IDI_APPLICATION), icon);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIconW(nullptr, IDI_APPLICATION), icon) << "shared icons stay";
    HDC screenDc = GetDC(nullptr);
    int side = GetSystemMetrics(SM_CXICON);
    ASSERT_TRUE(DrawIcon(screenDc, 100, 100, icon));
    EXPECT_EQ(GetPixel(screenDc, 100, 100), RGB(0, 0, 0)) << "the frame's corner";
    EXPECT_EQ(GetPixel(screenDc, 100 + side - 1, 100 + side - 1), RGB(0, 0, 0));
    ReleaseDC(nullptr, screenDc);
}

} // namespace
