// The Camera command on a 4000 x 3000 JPEG that a camera held upright (Exif orientation 6), from
// the tap to the picture shown on the 480 x 614 canvas, against the same shot made plainly in the
// same run: the file copied into "My Documents" as the camera copies it, then decoded whole by
// libjpeg. The program runs on the headless screen and the benchmarks run inside its message loop,
// as commands would. Both measure the second and later shots, as a user takes several, and both
// remove their copy outside the timing.
//
// Both sides copy the same file the same way and are counted in the process's processor time
// (user and system), so the copy's writes and page allocation, which a neighbour's builds slow,
// weigh on both. The figure to read is CameraToCanvas / CopyAndDecode. The program's path runs
// about 1.06 times the instructions of the plain decode (counted with callgrind); the rest of its
// time is memory work a plain decode does not do: the shrunk picture, the turned picture and the
// canvas bitmap, whose blocks the pixel memory keeps from shot to shot (platform/gdi/
// pixel_memory.h), so that a later shot does not fault in fresh pages for them. On two cores of an
// 8-core machine whose other cores build and test, ten runs of the benchmark stage gave 1.15 to
// 1.25. The goal, at most 1.5, fails the path once it costs about a fifth more than that, as it did
// when those blocks were given back to the kernel at every shot (1.39 to 1.86 under such load). Each benchmark
// also reports its peak resident memory above what the process held when it began, beside the
// decoded picture's own size.
#include <fcntl.h>
#include <unistd.h>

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
std::string g_shot;    // host path of the first numbered shot in "My Documents"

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

// The shot as the camera stores it: the source read and written in blocks of 64 KiB into a new
// file of "My Documents". False when the copy failed.
bool CopyShot()
{
    int in = ::open(g_picture.c_str(), O_RDONLY | O_CLOEXEC);
    int out = ::open(g_shot.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool copied = in >= 0 && out >= 0;
    static char block[65536];
    for (ssize_t got = 0; copied && (got = ::read(in, block, sizeof block)) != 0;)
        copied = got > 0 && ::write(out, block, static_cast<size_t>(got)) == got;
    if (in >= 0)
        ::close(in);
    if (out >= 0 && ::close(out) != 0)
        copied = false;
    return copied;
}

// libjpeg alone decodes the shot into `pixels`, one buffer of blue-green-red rows that is kept
// from shot to shot: a warm full-size decode.
void DecodeInto(std::vector<unsigned char>& pixels)
{
    FILE* file = std::fopen(g_shot.c_str(), "rb");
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

// Each shot is removed outside the timing, so that the next finds the same name free.
void RemoveShot() { ::unlink(g_shot.c_str()); }

// The baseline: the shot copied and decoded plainly. A user takes several shots: like the
// program's, the measured ones are the second and later ones.
void CopyAndDecode(benchmark::State& state)
{
    long start = bench::ProcessStatusKb("VmRSS");
    bench::ResetProcessPeak();
    std::vector<unsigned char> pixels;
    if (!CopyShot()) {
        state.SkipWithError("the shot could not be copied");
        return;
    }
    DecodeInto(pixels);
    RemoveShot();
    for (auto _ : state) {
        if (!CopyShot()) {
            state.SkipWithError("the shot could not be copied");
            break;
        }
        DecodeInto(pixels);
        state.PauseTiming();
        RemoveShot();
        state.ResumeTiming();
    }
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
    auto shoot = [&] {
        ::SendMessageW(frame, WM_COMMAND, 4002, 0);
        ::UpdateWindow(canvas);
    };
    shoot(); // the first shot of the run is not measured, as for the baseline
    RemoveShot();
    for (auto _ : state) {
        shoot();
        state.PauseTiming();
        RemoveShot();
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
BENCHMARK(CopyAndDecode)->Unit(benchmark::kMillisecond)->MinTime(1.0);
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
    g_shot = g_root + "/My Documents/IMG_0001.jpg"; // the camera numbers its shots from 1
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
                                           "CopyAndDecode", 1.5}});
            ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, 4005, 0);
        });
        result = AfxWinMain();
    }
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(g_root, ignored);
    return result != 0 ? result : verdict;
}
