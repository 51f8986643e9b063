// The file browser's name filter over 100,000 file names: the program's own engine (RegExp)
// against the standard library's std::wregex with the same pattern, searched the same way.
// The figure to read is the ratio of the two times per pass.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "lib/regexp.h"

namespace {

constexpr const wchar_t* kFilter = L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$";

// Names as a device folder holds them: mostly short, some long, pictures among documents.
const std::vector<std::wstring>& FileNames()
{
    static const std::vector<std::wstring> names = [] {
        const wchar_t* extensions[] = {L".jpg", L".JPG",     L".jpeg",    L".png", L".PNG", L".bmp", L".txt",
                                       L".doc", L".png.txt", L".jpg.bak", L".mp3", L".xml", L""};
        const wchar_t alphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- .";
        std::mt19937 random(20241216);
        std::uniform_int_distribution<int> lengths(3, 28);
        std::uniform_int_distribution<int> letters(0, static_cast<int>(sizeof alphabet / sizeof alphabet[0]) - 2);
        std::uniform_int_distribution<int> kinds(0, static_cast<int>(sizeof extensions / sizeof extensions[0]) - 1);
        std::vector<std::wstring> out;
        out.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            std::wstring name;
            for (int n = lengths(random); n > 0; --n)
                name += alphabet[letters(random)];
            out.push_back(name + extensions[kinds(random)]);
        }
        return out;
    }();
    return names;
}

int CountWithRegExp(RegExp& filter)
{
    int listed = 0;
    for (const std::wstring& name : FileNames())
        listed += filter.Match(name.c_str()) > 0;
    return listed;
}

int CountWithStd(const std::wregex& filter)
{
    int listed = 0;
    for (const std::wstring& name : FileNames())
        listed += std::regex_search(name, filter);
    return listed;
}

// Both engines must list the same names, or the comparison means nothing.
void CheckSameListing()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    RegExp ours(kFilter);
    std::wregex theirs(kFilter);
    int a = CountWithRegExp(ours);
    int b = CountWithStd(theirs);
    if (a != b) {
        std::fprintf(stderr, "listings differ: RegExp %d, std::wregex %d\n", a, b);
        std::abort();
    }
}

void BM_RegExpFilter(benchmark::State& state)
{
    CheckSameListing();
    RegExp filter(kFilter);
    for (auto _ : state)
        benchmark::DoNotOptimize(CountWithRegExp(filter));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(FileNames().size()));
}
BENCHMARK(BM_RegExpFilter)->Unit(benchmark::kMillisecond);

void BM_StdWregexFilter(benchmark::State& state)
{
    CheckSameListing();
    std::wregex filter(kFilter);
    for (auto _ : state)
        benchmark::DoNotOptimize(CountWithStd(filter));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(FileNames().size()));
}
BENCHMARK(BM_StdWregexFilter)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
