// The file browser listing big folders as the Save command shows them (filtered by the picture-name
// filter, folders first, files sorted, each row with its date and size) against reading the same
// host folder with readdir, stat and a sort of the names, in the same run:
//   - 100,000 files whose names start in lower case, and 100,000 whose first letters mix upper and
//     lower case: each listing within 2 times its baseline;
//   - 1,000 files of the first kind: the cost per file of the 100,000 within 1.5 times that of the
//     1,000 (the listing grows linearly);
//   - 10,000 sub-folders: within 2 times its baseline;
//   - the peak memory of listing the 100,000 mixed-case files within 2 times what the rows hold:
//     each row's name, date and size texts (wide characters) and its attributes (16 bytes).
#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/goals.h"
#include "bench/support/picker_device.h"
#include "bench/support/process_status.h"
#include "controls/FilePickerList.h"
#include "controls/WndFilePicker.h"
#include "platform/device.h"
#include "platform/host/headless_screen.h"
#include "platform/mfc.h"

namespace {


struct Folder {
    const char* name;
    int entries;
    enum Kind { LowerCaseFiles, MixedCaseFiles, SubFolders } kind;
};

constexpr Folder kThousand{"Thousand", 1000, Folder::LowerCaseFiles};
constexpr Folder kHundredThousand{"HundredThousand", 100000, Folder::LowerCaseFiles};
constexpr Folder kMixedCase{"MixedCase", 100000, Folder::MixedCaseFiles};
constexpr Folder kSubFolders{"SubFolders", 10000, Folder::SubFolders};

// The name of entry i: numbers scattered so that the names do not arrive sorted; picture names
// but for every eighth, which the filter leaves out.
std::string EntryName(const Folder& folder, int i)
{
    unsigned scattered = (static_cast<unsigned>(i) * 7919u) % 1000003u;
    if (folder.kind == Folder::SubFolders)
        return "folder " + std::to_string(scattered);
    static const char* const kLower[] = {"img_", "sketch ", "photo ", "note "};
    static const char* const kMixed[] = {"IMG_", "sketch ", "Photo ", "note ", "Zebra ", "apple "};
    std::string stem = folder.kind == Folder::MixedCaseFiles ? kMixed[i % 6] : kLower[i % 4];
    return stem + std::to_string(scattered) + (i % 8 == 7 ? ".txt" : ".jpg");
}

// The four folders.
void FillFolders(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    for (const Folder* folder : {&kThousand, &kHundredThousand, &kMixedCase, &kSubFolders}) {
        fs::path path = root / folder->name;
        fs::create_directories(path);
        for (int i = 0; i < folder->entries; ++i) {
            if (folder->kind == Folder::SubFolders)
                fs::create_directory(path / EntryName(*folder, i));
            else
                std::ofstream(path / EntryName(*folder, i)).put('x');
        }
    }
}

// In memory where the machine has a memory file system: writing 211,000 entries to a busy disk
// takes minutes, and both sides read the same folders either way.
std::filesystem::path InMemoryWherePossible()
{
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                             : std::filesystem::temp_directory_path();
}

class Device : public bench::PickerDevice {
public:
    Device() : PickerDevice(InMemoryWherePossible(), FillFolders) {}
    std::string HostPath(const Folder& folder) const { return Root() + "/" + folder.name; }
};

Device& TheDevice()
{
    static Device device;
    return device;
}

// What the rows hold: each row's texts in wide characters and 16 bytes of attributes.
double RowBytes(CListCtrl& list)
{
    double bytes = 0;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        for (int column = 0; column < 3; ++column)
            bytes += static_cast<double>(list.GetItemText(row, column).GetLength()) * sizeof(wchar_t);
        bytes += 16;
    }
    return bytes;
}

void BrowserLists(benchmark::State& state, const Folder& folder)
{
    Device& device = TheDevice();
    WndFilePicker browser(AfxGetInstanceHandle(), 0);
    if (!device.MakeSaveBrowser(browser)) {
        state.SkipWithError("the browser could not be made");
        return;
    }
    const CString path = CString(L"\\") + CString(folder.name);
    // The peak memory of the first listing, above what the process held before it.
    malloc_trim(0);
    bench::ResetProcessPeak();
    long before = bench::ProcessStatusKb("VmRSS");
    browser.ListFolder(path);
    device.Screen().RunUntilIdle();
    double peakBytes = static_cast<double>(bench::ProcessStatusKb("VmHWM") - before) * 1024.0;
    for (auto _ : state) {
        browser.ListFolder(path);
        device.Screen().RunUntilIdle(); // the list paints its first page
    }
    CListCtrl* list = browser.List();
    int expected = folder.kind == Folder::SubFolders ? folder.entries + 1 : folder.entries / 8 * 7 + 1;
    if (list->GetItemCount() != expected) {
        state.SkipWithError("the listing is not what the folder holds");
        return;
    }
    double rowBytes = RowBytes(*list);
    state.counters["time_per_entry"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * folder.entries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = peakBytes / (1 << 20);
    state.counters["rows_MB"] = rowBytes / (1 << 20);
    state.counters["memory_ratio"] = peakBytes / rowBytes;
    browser.DestroyWindow();
}

struct HostEntry {
    std::string name;
    mode_t mode;
    off_t size;
    time_t modified;
};

// The baseline: the host folder read with readdir and stat, and its names sorted.
void ReadStatSort(benchmark::State& state, const Folder& folder)
{
    const std::string path = TheDevice().HostPath(folder);
    std::vector<HostEntry> entries;
    for (auto _ : state) {
        entries.clear();
        DIR* dir = ::opendir(path.c_str());
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            struct stat info {};
            if (::stat((path + "/" + name).c_str(), &info) == 0)
                entries.push_back({std::move(name), info.st_mode, info.st_size, info.st_mtime});
        }
        ::closedir(dir);
        std::sort(entries.begin(), entries.end(),
                  [](const HostEntry& a, const HostEntry& b) { return a.name < b.name; });
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["time_per_entry"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * folder.entries, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each listing before its baseline, and the 100,000 mixed-case files first of all, so that its
// peak memory is measured on a process that has listed nothing yet. Each runs as many times as
// scripts/bench.sh asks (five, nine on its retry) and the median run is the figure.
#define LISTING(function, folder, seconds) \
    BENCHMARK_CAPTURE(function, folder, k##folder)->Unit(benchmark::kMillisecond)->MinTime(seconds)

LISTING(BrowserLists, MixedCase, 0.5);
LISTING(ReadStatSort, MixedCase, 0.5);
LISTING(BrowserLists, HundredThousand, 0.5);
LISTING(ReadStatSort, HundredThousand, 0.5);
LISTING(BrowserLists, Thousand, 0.5);
LISTING(ReadStatSort, Thousand, 0.5);
LISTING(BrowserLists, SubFolders, 0.5);
LISTING(ReadStatSort, SubFolders, 0.5);

} // namespace

SCRIVELARK_BENCHMARK_MAIN({"100,000 files", "BrowserLists/HundredThousand", "ReadStatSort/HundredThousand", 2.0},
                          {"100,000 mixed-case files", "BrowserLists/MixedCase", "ReadStatSort/MixedCase", 2.0},
                          {"10,000 sub-folders", "BrowserLists/SubFolders", "ReadStatSort/SubFolders", 2.0},
                          {"cost per file, 100,000 against 1,000", "BrowserLists/HundredThousand",
                           "BrowserLists/Thousand", 1.5, "time_per_entry"},
                          {"peak memory of 100,000 mixed-case files against what their rows hold",
                           "BrowserLists/MixedCase", "", 2.0, "memory_ratio"})
