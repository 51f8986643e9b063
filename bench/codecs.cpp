// The JPEG and PNG codecs of CLDIB against libjpeg-turbo and libpng driven directly with the same
// settings, on a 4000 x 3000 picture. Each pair runs in the same process on the same pixels, so the
// figure to read is the ratio of the codec's time to its library's. A last benchmark reports the
// peak memory of one JPEG load.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/support/goals.h"
#include "bench/support/in_turns.h"
#include "bench/support/process_status.h"
#include <jpeglib.h>
#include <png.h>

#include "libmfcx/cldib.h"
#include "platform/device.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kQuality = 100; // what the program writes
constexpr int kMode = 1;      // the default sub-sampling setting: 4:4:4

struct Fixture {
    std::string root;
    CLDIB picture;
    std::vector<unsigned char> bgr; // the same pixels, top-down rows of kWidth * 3 bytes

    Fixture()
    {
        char folder[] = "/tmp/scrivelark-bench-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
            std::abort();
        root = folder;
        platform::SetDeviceRoot(root);
        // Smooth shading with a little noise, closer to a photo or a sketch than flat colour.
        picture.Create(kWidth, -kHeight, 24);
        bgr.resize(static_cast<std::size_t>(kWidth) * kHeight * 3);
        unsigned noiseState = 12345;
        for (int y = 0; y < kHeight; ++y) {
            BYTE* row = picture.GetScanLine(y);
            for (int x = 0; x < kWidth; ++x) {
                noiseState = noiseState * 1103515245u + 12345u;
                int noise = static_cast<int>((noiseState >> 16) & 7);
                row[3 * x + 0] = static_cast<BYTE>((x * 255 / kWidth + noise) & 0xFF);
                row[3 * x + 1] = static_cast<BYTE>((y * 255 / kHeight + noise) & 0xFF);
                row[3 * x + 2] = static_cast<BYTE>(((x + y) * 127 / (kWidth + kHeight) + 64 + noise) & 0xFF);
            }
            std::memcpy(&bgr[static_cast<std::size_t>(y) * kWidth * 3], row, kWidth * 3);
        }
    }
    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string Host(const char* name) const { return root + "/" + name; }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

struct JpegFailure {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1); }

// The libraries' side saves as the codecs do: into a temporary beside the target, flushed and
// synced, then renamed over the target and the folder synced. Both sides then hand the disk the
// same work at the same moments, and the ratio is what the codec adds to its library.
std::string TemporaryFor(const std::string& path) { return path + ".tmp"; }

FILE* OpenTemporary(const std::string& path) { return std::fopen(TemporaryFor(path).c_str(), "wb"); }

bool CommitTemporary(FILE* file, const std::string& path)
{
    bool written = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(TemporaryFor(path).c_str(), path.c_str()) != 0)
        return false;
    int folder = ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    bool synced = folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    return synced;
}

bool RawSaveJpeg(const std::string& path, const std::vector<unsigned char>& bgr)
{
    FILE* file = OpenTemporary(path);
    if (!file)
        return false;
    jpeg_compress_struct cinfo{};
    JpegFailure err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegFail;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::fclose(file);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    for (int c = 0; c < 3; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&bgr[static_cast<std::size_t>(cinfo.next_scanline) * kWidth * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return CommitTemporary(file, path);
}

// The library sides decode into `pixels`, zeroed first as a new picture's memory is. A caller that
// keeps `pixels` from load to load gets what the codec gets from its kept block: the same pages,
// zeroed again, rather than fresh pages from the kernel. The two sides then ask the same of the
// machine's memory, and a neighbour's traffic moves neither more than the other.
bool RawLoadJpeg(const std::string& path, std::vector<unsigned char>& pixels)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct cinfo{};
    JpegFailure err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegFail;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
    pixels.assign(stride * cinfo.output_height, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return true;
}

bool RawSavePng(const std::string& path, const std::vector<unsigned char>& bgr)
{
    FILE* file = OpenTemporary(path);
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(kHeight);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png); // the library swaps, straight from the picture's rows
    for (int y = 0; y < kHeight; ++y)
        rows[y] = const_cast<png_bytep>(&bgr[static_cast<std::size_t>(y) * kWidth * 3]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return CommitTemporary(file, path);
}

bool RawLoadPng(const std::string& path, std::vector<unsigned char>& pixels)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_bytepp volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        std::free(rows);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_bgr(png);
    png_read_update_info(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    std::size_t rowBytes = png_get_rowbytes(png, info);
    pixels.assign(rowBytes * height, 0);
    rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = pixels.data() + y * rowBytes;
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    std::free(rows);
    return true;
}

// Saving waits on the disk (each side syncs its file and its folder), and a neighbour's build
// writes to that disk in bursts: the two sides of a save are timed in turns, so a burst weighs on
// both sides of a round alike.
void SaveJpegInTurns(benchmark::State& state)
{
    Fixture& f = Shared();
    bench::RunInTurns(
        state, "SaveJPEG", [&f] { return f.picture.SaveJPEG(L"\\codec.jpg", kQuality, kMode) == 0; }, "libjpeg",
        [&f] { return RawSaveJpeg(f.Host("raw.jpg"), f.bgr); });
}

void LoadJpegRaw(benchmark::State& state)
{
    Fixture& f = Shared();
    RawSaveJpeg(f.Host("load.jpg"), f.bgr);
    std::vector<unsigned char> pixels;
    for (auto _ : state)
        if (!RawLoadJpeg(f.Host("load.jpg"), pixels))
            state.SkipWithError("libjpeg failed");
}

void LoadJpegCodec(benchmark::State& state)
{
    Fixture& f = Shared();
    RawSaveJpeg(f.Host("load.jpg"), f.bgr);
    for (auto _ : state) {
        CLDIB loaded;
        if (loaded.LoadJPEG(L"\\load.jpg", nullptr) != 0)
            state.SkipWithError("LoadJPEG failed");
    }
}

// One round a repetition (a save takes seconds): the repetitions take turns at going first.
void SavePngInTurns(benchmark::State& state)
{
    Fixture& f = Shared();
    static bool codecFirst = true;
    codecFirst = !codecFirst;
    bench::RunInTurns(
        state, "SavePNG", [&f] { return f.picture.SavePNG(L"\\codec.png") == 0; }, "libpng",
        [&f] { return RawSavePng(f.Host("raw.png"), f.bgr); }, codecFirst);
}

void LoadPngRaw(benchmark::State& state)
{
    Fixture& f = Shared();
    RawSavePng(f.Host("load.png"), f.bgr);
    std::vector<unsigned char> pixels;
    for (auto _ : state)
        if (!RawLoadPng(f.Host("load.png"), pixels))
            state.SkipWithError("libpng failed");
}

void LoadPngCodec(benchmark::State& state)
{
    Fixture& f = Shared();
    RawSavePng(f.Host("load.png"), f.bgr);
    for (auto _ : state) {
        CLDIB loaded;
        if (loaded.LoadPNG(L"\\load.png", RGB(255, 255, 255)) != 0)
            state.SkipWithError("LoadPNG failed");
    }
}

// Kibibytes of a "Vm..." line of /proc/self/status.
// Peak resident memory a load adds, above what the process held before it: the high-water mark
// is reset first (writing 5 to clear_refs), so earlier benchmarks do not count.
template <typename Load>
void MeasurePeak(benchmark::State& state, Load load)
{
    Fixture& f = Shared();
    RawSaveJpeg(f.Host("load.jpg"), f.bgr);
    double peakMiB = 0;
    for (auto _ : state) {
        bench::ResetProcessPeak();
        long before = bench::ProcessStatusKb("VmRSS");
        load();
        long peak = bench::ProcessStatusKb("VmHWM");
        peakMiB = (peak - before) / 1024.0;
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["picture_MiB"] = kWidth * 3.0 * kHeight / (1024.0 * 1024.0);
}

void LoadJpegPeakMemoryRaw(benchmark::State& state)
{
    MeasurePeak(state, [] {
        std::vector<unsigned char> pixels; // made and given back by this load alone
        RawLoadJpeg(Shared().Host("load.jpg"), pixels);
    });
}

void LoadJpegPeakMemoryCodec(benchmark::State& state)
{
    MeasurePeak(state, [] {
        CLDIB loaded;
        loaded.LoadJPEG(L"\\load.jpg", nullptr);
    });
}

// With --benchmark_repetitions the fastest run of each benchmark ("min") is shown beside the
// median that the goals compare.
double Fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

#define CODEC_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest)

// scripts/bench.sh runs each three times: a run of each is kept short.
CODEC_BENCHMARK(SaveJpegInTurns)->MinTime(1.2);
CODEC_BENCHMARK(LoadJpegRaw)->MinTime(0.7);
CODEC_BENCHMARK(LoadJpegCodec)->MinTime(0.7);
CODEC_BENCHMARK(SavePngInTurns)->Iterations(1);
CODEC_BENCHMARK(LoadPngRaw)->MinTime(0.7);
CODEC_BENCHMARK(LoadPngCodec)->MinTime(0.7);
CODEC_BENCHMARK(LoadJpegPeakMemoryRaw)->Iterations(1);
CODEC_BENCHMARK(LoadJpegPeakMemoryCodec)->Iterations(1);

} // namespace

SCRIVELARK_BENCHMARK_MAIN({"JPEG save", "SaveJpegInTurns", "", 1.1, "ratio"}, {"JPEG load", "LoadJpegCodec", "LoadJpegRaw", 1.1},
                         {"PNG save", "SavePngInTurns", "", 1.1, "ratio"}, {"PNG load", "LoadPngCodec", "LoadPngRaw", 1.1})
