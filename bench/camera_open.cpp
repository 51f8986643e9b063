// The Camera command on a 4000 x 3000 JPEG that a camera held upright (Exif orientation 6), from
// the tap to the picture shown on the 480 x 614 canvas, against libjpeg decoding the same file on
// its own, in the same run. The program runs on the headless screen and the benchmarks run inside
// its message loop, as commands would. Both measure the second and later shots, as a user takes
// several. The figure to read is CameraToCanvas / RawDecode (the goal: no more than 1.5). Each benchmark also reports its peak resident memory above what the process
// held when it began, beside the decoded picture's own size.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <jpeglib.h>

#include <benchmark/benchmark.h>

#include "app/MainFrm.h"
#include "bench/support/goals.h"
#include "bench/support/process_status.h"
#include "app/VellumoraApp.h"
#include "app/VellumoraView.h"
#include "controls/WndDrawPad.h"
#include "libmfcx/cldib.h"
#include "platform/device.h"
#include "platform/host/headless_screen.h"
#include "platform/win32.h"
#include "settings/Settings.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr double kPictureBytes = double(kWidth) * kHeight * 3;

std::string g_root;
std::string g_picture; // host path of the camera's JPEG

void ReportPeak(benchmark::State& state, long residentAtStartKb)
{
    state.counters["peak_extra_MB"] = double(bench::ProcessStatusKb("VmHWM") - residentAtStartKb) / 1024.0;
    state.counters["picture_MB"] = kPictureBytes / (1024.0 * 1024.0);
}

// A camera-like picture: smooth gradients with fine noise, written by libjpeg at quality 90 with
// an Exif APP1 segment (orientation 6) ahead of the frame.
void WriteCameraJpeg(const std::string& path)
{
    std::vector<unsigned char> row(kWidth * 3);
    FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.write_JFIF_header = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    // Exif, little-endian: IFD0 with one entry, Orientation (274) SHORT 1 = 6.
    const unsigned char exif[] = {'E',  'x',  'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                                  0x12, 0x01, 3,   0,   1, 0, 0,   0,   6,  0, 0, 0, 0, 0, 0, 0};
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif, sizeof exif);
    std::uint32_t noise = 7;
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1664525u + 1013904223u;
            row[x * 3] = static_cast<unsigned char>((x * 255 / kWidth) ^ (noise >> 29));
            row[x * 3 + 1] = static_cast<unsigned char>(y * 255 / kHeight);
            row[x * 3 + 2] = static_cast<unsigned char>(((x + y) / 16) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

// libjpeg alone decodes the file into `pixels`, one buffer of blue-green-red rows that is kept
// from shot to shot: a warm full-size decode.
void DecodeInto(std::vector<unsigned char>& pixels)
{
    {
        FILE* file = std::fopen(g_picture.c_str(), "rb");
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr err{};
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&cinfo);
        const size_t stride = cinfo.output_width * 3;
        pixels.resize(stride * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The baseline. A user takes several shots: like the program's, the measured decodes are the
// second and later ones.
void RawDecode(benchmark::State& state)
{
    long start = bench::ProcessStatusKb("VmRSS");
    bench::ResetProcessPeak();
    std::vector<unsigned char> pixels;
    DecodeInto(pixels);
    for (auto _ : state)
        DecodeInto(pixels);
    ReportPeak(state, start);
}

WndDrawPad* TheCanvas()
{
    auto* frame = static_cast<CMainFrame*>(AfxGetMainWnd());
    return static_cast<CVellumoraView*>(frame->GetActiveView())->GetCanvas();
}

// The program's Camera command, through the whole command path: the camera hands out the file,
// the view loads it with its orientation, shrinks, turns and sets it on the canvas.
void CameraToCanvas(benchmark::State& state)
{
    HWND frame = AfxGetMainWnd()->m_hWnd;
    HWND canvas = TheCanvas()->m_hWnd;
    long start = bench::ProcessStatusKb("VmRSS");
    bench::ResetProcessPeak();
    // The camera numbers its shots; each is removed so that the next finds the same name free.
    auto removeShot = [] { std::filesystem::remove(g_root + "/My Documents/IMG_0001.jpg"); };
    auto shoot = [&] {
        ::SendMessageW(frame, WM_COMMAND, 4002, 0);
        ::UpdateWindow(canvas);
    };
    shoot(); // the first shot of the run is not measured, as for the baseline
    removeShot();
    for (auto _ : state) {
        shoot();
        state.PauseTiming();
        removeShot();
        state.ResumeTiming();
    }
    ReportPeak(state, start);
    int cw = 0, ch = 0;
    TheCanvas()->GetCanvasSize(&cw, &ch);
    state.counters["canvas_w"] = cw;
    state.counters["canvas_h"] = ch;
}

// Each runs as many times as scripts/bench.sh asks (five, nine on its retry) and the median run
// is the figure.
BENCHMARK(RawDecode)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CameraToCanvas)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    benchmark::Initialize(&argc, argv);
    if (GetVellumoraApp() != &theApp)
        return 1;
    char pattern[] = "/tmp/scrivelark-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return 1;
    g_root = pattern;
    platform::SetDeviceRoot(g_root);
    const fs::path top = SCRIVELARK_SOURCE_DIR;
    fs::create_directories(g_root + "/Program Files/Scrivelark/Skins");
    fs::create_directories(g_root + "/My Documents");
    fs::copy(top / "resources/skins", g_root + "/Program Files/Scrivelark/Skins", fs::copy_options::recursive);
    // The Exif rule, and the default canvas: the view's client area, 480 x 614 below the task bar.
    std::ofstream(g_root + "/Program Files/Scrivelark/Scrivelark.xml")
        << "<?xml version=\"1.0\" ?>\n<Settings><System CameraRotation=\"-2\" /><Drawing XPoint=\"-1\" "
           "YPoint=\"-1\" /><MRUFile /><Session /></Settings>\n";
    g_picture = g_root + "/camera.jpg";
    WriteCameraJpeg(g_picture);
    HKEY key = nullptr;
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const std::wstring source = L"\\camera.jpg";
    ::RegSetValueExW(key, L"Picture", 0, REG_SZ, reinterpret_cast<const BYTE*>(source.c_str()),
                     static_cast<DWORD>((source.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);

    int result = 0;
    int verdict = 0;
    {
        platform::HeadlessScreen screen(480, 640);
        // The benchmarks run once the program waits for its first input, inside its message loop.
        screen.Script().Call([&verdict] {
            verdict = bench::RunAndJudge({{"camera picture to canvas, second and later shots", "CameraToCanvas",
                                           "RawDecode", 1.5}});
            ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, 4005, 0);
        });
        result = AfxWinMain();
    }
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
    return result != 0 ? result : verdict;
}
