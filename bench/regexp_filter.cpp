// The file browser's name filter over 100,000 file names: the program's own engine (RegExp)
// against PCRE2's interpreter (32-bit code units, no JIT) and the standard library's std::wregex,
// each with the same pattern, searched the same way. The figure to read is the ratio of RegExp's
// time per pass to PCRE2's.
#define PCRE2_CODE_UNIT_WIDTH 32
#include <benchmark/benchmark.h>

#include "bench/support/goals.h"
#include <pcre2.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "lib/regexp.h"

namespace {

// The `$` binds only to the alternative it ends, so bmp and png must close the name while jpg and
// jpeg may stand anywhere in it: "a.jpg.bak" is listed, "a.png.txt" is not.
constexpr const wchar_t* kFilter = L".*[Bb][Mm][Pp]$|.*[Jj][Pp][Gg]|.*[Jj][Pp][Ee][Gg]|.*[Pp][Nn][Gg]$";

// Names as a device folder holds them: mostly short, some long, pictures among documents.
const std::vector<std::wstring>& FileNames()
{
    // Built on the first call and kept, so every engine walks the same strings and later calls
    // cost only the static's guard.
    static const std::vector<std::wstring> names = [] {
        const wchar_t* extensions[] = {L".jpg", L".JPG",     L".jpeg",    L".png", L".PNG", L".bmp", L".txt",
                                       L".doc", L".png.txt", L".jpg.bak", L".mp3", L".xml", L""};
        const wchar_t alphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_- .";
        // A fixed seed repeats the same names from run to run, which keeps the timings comparable.
        std::mt19937 random(20241216);
        std::uniform_int_distribution<int> lengths(3, 28);
        // Both bounds are inclusive and sizeof counts the terminating null, hence the 2: 67
        // elements give a last index of 65, the dot. With 1, nulls would get into names and cut
        // short what c_str() readers see.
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

// Uses regex_search, not regex_match, which would demand that the whole name fit and so drop
// "a.jpg.bak".
int CountWithStd(const std::wregex& filter)
{
    int listed = 0;
    for (const std::wstring& name : FileNames())
        listed += std::regex_search(name, filter);
    return listed;
}

// PCRE2 compiled once, with its match data; the interpreter only (pcre2_jit_compile is never
// called).
class Pcre2Filter {
public:
    Pcre2Filter()
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // The cast holds only where wchar_t is 32 bits wide, matching PCRE2_CODE_UNIT_WIDTH. No
        // options are set, so case is handled by the pattern's own classes.
        m_code =
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kFilter), PCRE2_ZERO_TERMINATED, 0, &error, &offset, nullptr);
        if (!m_code) {
            std::fprintf(stderr, "pcre2_compile failed: %d at %zu\n", error, static_cast<size_t>(offset));
            std::abort();
        }
        // Sized for this pattern and reused by each Match, so the timed loop allocates no match
        // data; one filter must not be used by two threads at once.
        m_data = pcre2_match_data_create_from_pattern(m_code, nullptr);
    }
    ~Pcre2Filter()
    {
        pcre2_match_data_free(m_data);
        pcre2_code_free(m_code);
    }
    // The raw pointers are owned here; a copy would free them twice.
    Pcre2Filter(const Pcre2Filter&) = delete;
    Pcre2Filter& operator=(const Pcre2Filter&) = delete;

    bool Match(const std::wstring& name) const
    {
        // A negative result is either no match or a matching error, and both count as not listed.
        return pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(name.c_str()), name.size(), 0, 0, m_data, nullptr) >= 0;
    }

private:
    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_data = nullptr;
};

int CountWithPcre2(const Pcre2Filter& filter)
{
    int listed = 0;
    for (const std::wstring& name : FileNames())
        listed += filter.Match(name);
    return listed;
}

// Every engine must list the same names, or the comparison means nothing.
void CheckSameListing()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    RegExp ours(kFilter);
    std::wregex standard(kFilter);
    Pcre2Filter pcre2;
    int a = CountWithRegExp(ours);
    int b = CountWithStd(standard);
    int c = CountWithPcre2(pcre2);
    if (a != b || a != c) {
        std::fprintf(stderr, "listings differ: RegExp %d, std::wregex %d, PCRE2 %d\n", a, b, c);
        std::abort();
    }
}

void BM_RegExpFilter(benchmark::State& state)
{
    // Run before the timed loop, this also builds the name list, so neither cost is measured. Each
    // benchmark calls it because a command-line filter may select just one of them.
    CheckSameListing();
    RegExp filter(kFilter);
    for (auto _ : state)
        benchmark::DoNotOptimize(CountWithRegExp(filter));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(FileNames().size()));
}
BENCHMARK(BM_RegExpFilter)->Unit(benchmark::kMillisecond);

void BM_Pcre2InterpreterFilter(benchmark::State& state)
{
    CheckSameListing();
    Pcre2Filter filter;
    for (auto _ : state)
        benchmark::DoNotOptimize(CountWithPcre2(filter));
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(FileNames().size()));
}
BENCHMARK(BM_Pcre2InterpreterFilter)->Unit(benchmark::kMillisecond);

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

// Benchmarks are named here by string, so renaming one of the functions above means changing its
// entry too.
SCRIVELARK_BENCHMARK_MAIN({"name filter against PCRE2", "BM_RegExpFilter", "BM_Pcre2InterpreterFilter", 1.0},
                         {"name filter against std::wregex", "BM_RegExpFilter", "BM_StdWregexFilter", 0.1})
