// A list view row's texts, kept in one block: each sub-item set on its own, in any order, keeps
// the others as they were.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system_controls/listview.h"

namespace {

TEST(ListViewTexts, EachSubItemSetInAnyOrderKeepsTheOthers)
{
    struct Step {
        int subItem;
        const wchar_t* text;
        std::vector<std::wstring> after; // sub-items 0 to 3 afterwards
    };
    const Step steps[] = {
        {2, L"12 KB", {L"", L"", L"12 KB", L""}}, // beyond the end: the ones between are empty
        {0, L"photo.jpg", {L"photo.jpg", L"", L"12 KB", L""}},
        {1, L"12/17/2026", {L"photo.jpg", L"12/17/2026", L"12 KB", L""}},
        {1, L"", {L"photo.jpg", L"", L"12 KB", L""}}, // emptied, not removed
        {0, L"a much longer name than before.jpg", {L"a much longer name than before.jpg", L"", L"12 KB", L""}},
        {2, L"1", {L"a much longer name than before.jpg", L"", L"1", L""}},
        {-1, L"ignored", {L"a much longer name than before.jpg", L"", L"1", L""}},
    };
    platform::ListViewTexts texts;
    for (const Step& step : steps) {
        texts.Set(step.subItem, step.text);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::wstring(texts.Get(i)), step.after[static_cast<size_t>(i)])
                << "after setting " << step.subItem << " to \"" << std::wstring(step.text) << "\", sub-item " << i;
    }
}

} // namespace
