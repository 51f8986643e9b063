// Text handed out into the caller's buffer by every window that keeps text: a plain window, an edit
// field, a drop-down list and a header's items. Each must write no further than the buffer the
// caller sized, end what it wrote, and count only what it copied.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/controls_test_support.h"

using namespace controls_test;

namespace {

constexpr wchar_t kText[] = L"Scrive-Lark"; // 11 characters
constexpr wchar_t kUntouched = L'#';

struct Capacity {
    int capacity;
    int copied;
    const wchar_t* expected; // what the buffer reads up to its terminator
};

const Capacity kCapacities[] = {
    {0, 0, nullptr},        // no room at all: the buffer is left alone
    {1, 0, L""},            // room for the terminator alone
    {6, 5, L"Scriv"},       // cut short
    {11, 10, L"Scrive-Lar"}, // one short of the whole text with its terminator
    {12, 11, kText},        // exactly the text and its terminator
    {64, 11, kText},        // more room than needed: nothing after the terminator is written
};

class TextHandedOut : public ControlsTest {
protected:
    // Asks `window` for its text through `ask` (which returns the count it reports) for each
    // capacity, into a buffer one longer than it says, filled with a mark beforehand.
    template <class Ask>
    void CheckEveryCapacity(Ask ask)
    {
        for (const Capacity& row : kCapacities) {
            SCOPED_TRACE(testing::Message() << "capacity " << row.capacity);
            std::vector<wchar_t> buffer(static_cast<std::size_t>(row.capacity) + 1, kUntouched);
            int copied = ask(buffer.data(), row.capacity);
            if (row.expected == nullptr) {
                EXPECT_EQ(copied, 0);
                EXPECT_EQ(buffer[0], kUntouched);
                continue;
            }
            EXPECT_EQ(copied, row.copied);
            EXPECT_EQ(std::wstring(buffer.data()), row.expected);
            EXPECT_EQ(buffer[static_cast<std::size_t>(row.capacity)], kUntouched) << "written past the buffer";
        }
    }

    void CheckWindowText(HWND window)
    {
        ASSERT_NE(window, nullptr);
        CheckEveryCapacity([window](wchar_t* out, int capacity) {
            return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(capacity),
                                                 reinterpret_cast<LPARAM>(out)));
        });
        EXPECT_EQ(SendMessageW(window, WM_GETTEXT, 64, 0), 0) << "no buffer";
    }
};

TEST_F(TextHandedOut, APlainWindowHandsOutWhatFits)
{
    SetWindowTextW(parent, kText);
    CheckWindowText(parent);
}

TEST_F(TextHandedOut, AnEditFieldHandsOutWhatFits)
{
    CheckWindowText(Make(L"EDIT", kText, WS_BORDER | ES_AUTOHSCROLL, {20, 20, 300, 60}, 1000));
}

TEST_F(TextHandedOut, ADropDownListHandsOutItsChosenItemAsFarAsItFits)
{
    HWND combo = Make(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, {20, 20, 300, 200}, 1001);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kText));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    CheckWindowText(combo);
}

TEST_F(TextHandedOut, AHeaderHandsOutAnItemsTextAsFarAsItFits)
{
    HWND header = Make(WC_HEADERW, L"", 0, {20, 20, 300, 50}, 1002);
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_WIDTH;
    item.cxy = 100;
    item.pszText = const_cast<LPWSTR>(kText);
    ASSERT_EQ(SendMessageW(header, HDM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
    CheckEveryCapacity([header](wchar_t* out, int capacity) {
        HDITEMW asked{};
        asked.mask = HDI_TEXT;
        asked.pszText = out;
        asked.cchTextMax = capacity;
        EXPECT_TRUE(SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&asked)));
        return capacity > 0 ? static_cast<int>(std::wstring(out).size()) : 0;
    });
}

} // namespace
