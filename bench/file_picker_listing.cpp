// The file browser listing a folder of 10,000 files as the Save command shows it (filtered by the
// picture-name filter, folders first, files sorted, each row with its date and size), against the
// baseline of reading the same folder's names, sizes and times with FindFirstFile and FindNextFile
// alone, in the same run. The figure to read is the ratio of the two (goal: within 3 times).
#include <benchmark/benchmark.h>

#include "bench/support/goals.h"
#include "bench/support/picker_device.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "controls/FilePickerList.h"
#include "controls/WndFilePicker.h"
#include "platform/device.h"
#include "platform/host/headless_screen.h"
#include "platform/mfc.h"

namespace {

constexpr int kFiles = 10000;

// "\Many": 10,000 files of varied names, kinds and sizes, most of them pictures, in no
// particular order, and a few sub-folders.
void FillMany(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    fs::path folder = root / "Many";
    fs::create_directories(folder);
    for (const char* sub : {"Zeta", "alpha", "(old)", "Camera"})
        fs::create_directory(folder / sub);
    const char* kinds[] = {".jpg", ".JPG", ".png", ".bmp", ".jpeg", ".txt", ".PNG", ".doc"};
    for (int i = 0; i < kFiles; ++i) {
        // Numbers scattered so that the names do not arrive sorted.
        unsigned scattered = (static_cast<unsigned>(i) * 7919u) % 100003u;
        std::string name = (i % 3 ? "IMG_" : "sketch ") + std::to_string(scattered) + kinds[i % 8];
        fs::path file = folder / name;
        std::ofstream(file).put('x');
        fs::resize_file(file, static_cast<std::uintmax_t>(scattered) * 37u); // sparse, from 0 B to MB
    }
}

class Device : public bench::PickerDevice {
public:
    Device() : PickerDevice(std::filesystem::temp_directory_path(), FillMany) {}
};

void BM_FilePickerListsTenThousandFiles(benchmark::State& state)
{
    Device device;
    WndFilePicker browser(AfxGetInstanceHandle(), 0);
    if (!device.MakeSaveBrowser(browser)) {
        state.SkipWithError("the browser could not be made");
        return;
    }
    device.Screen().RunUntilIdle();
    // The folder was just written: the first look at it also waits for the file system to settle
    // the new entries. Both benchmarks look once before they measure.
    browser.ListFolder(L"\\Many");
    device.Screen().RunUntilIdle();
    for (auto _ : state) {
        browser.ListFolder(L"\\Many");
        device.Screen().RunUntilIdle(); // the list paints its first page
    }
    // ".." and four folders, then the 7,500 pictures of the 10,000 files.
    if (browser.List()->GetItemCount() != 5 + kFiles / 8 * 6)
        state.SkipWithError("the listing is not what the folder holds");
    state.SetItemsProcessed(state.iterations() * kFiles);
    browser.DestroyWindow();
}
BENCHMARK(BM_FilePickerListsTenThousandFiles)->Unit(benchmark::kMillisecond)->MinTime(0.4);

// Baseline: the folder search alone, keeping each record's name, size and time. False when the
// folder cannot be searched.
bool SearchTheFolder()
{
    WIN32_FIND_DATAW record{};
    HANDLE search = ::FindFirstFileW(L"\\Many\\*", &record);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    std::size_t names = 0;
    unsigned long long sizes = 0;
    unsigned long long times = 0;
    do {
        names += std::wstring(record.cFileName).size();
        sizes += (static_cast<unsigned long long>(record.nFileSizeHigh) << 32) | record.nFileSizeLow;
        times ^= record.ftLastWriteTime.dwLowDateTime;
    } while (::FindNextFileW(search, &record));
    ::FindClose(search);
    benchmark::DoNotOptimize(names);
    benchmark::DoNotOptimize(sizes);
    benchmark::DoNotOptimize(times);
    return true;
}

void BM_FindFilesBaseline(benchmark::State& state)
{
    Device device;
    SearchTheFolder(); // as the listing does, once before measuring
    for (auto _ : state) {
        if (!SearchTheFolder()) {
            state.SkipWithError("the folder cannot be searched");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_FindFilesBaseline)->Unit(benchmark::kMillisecond)->MinTime(0.4);

} // namespace

SCRIVELARK_BENCHMARK_MAIN({"listing 10,000 files", "BM_FilePickerListsTenThousandFiles", "BM_FindFilesBaseline", 3.0})
