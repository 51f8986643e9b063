/*
 * Works out screen points inside list windows by asking the controls for their row rectangles
 * through messages. Rectangles come back in client coordinates and are converted last, so the
 * results can be queued as stylus input directly. The point is written only when the function
 * returns true.
 */
#include "tests/support/stylus_taps.h"

namespace test_support {

bool DropDownRowPoint(HWND combo, const std::wstring& item, POINT* at)
{
    // The open drop-down is a list window just below (or above) the field with the combo's items.
    int wanted = static_cast<int>(
        ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str())));
    if (wanted < 0)
        return false;
    LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    RECT field{};
    ::GetWindowRect(combo, &field);
    // Looks two pixels beyond the field, first below and then above. A window found there counts
    // as the drop-down only if it has as many rows as the combo has items.
    for (LONG y : {field.bottom + 2, field.top - 2}) {
        HWND list = ::WindowFromPoint(POINT{field.left + 4, y});
        if (!list || list == combo || ::SendMessageW(list, LB_GETCOUNT, 0, 0) != count)
            continue;
        RECT client{};
        ::GetClientRect(list, &client);
        RECT row{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(wanted), reinterpret_cast<LPARAM>(&row));
        // A row that is partly hidden is scrolled up, after which its rectangle has to be fetched
        // again.
        if (row.top < 0 || row.bottom > client.bottom) {
            ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(wanted), 0);
            ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(wanted), reinterpret_cast<LPARAM>(&row));
        }
        *at = POINT{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
        ::ClientToScreen(list, at);
        return true;
    }
    return false;
}

bool ListRowPoint(HWND list, int row, POINT* at)
{
    RECT bounds{};
    // LVM_GETITEMRECT reads from left which part of the row is wanted, then overwrites the
    // rectangle.
    bounds.left = LVIR_BOUNDS;
    if (!::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)))
        return false;
    RECT client{};
    ::GetClientRect(list, &client);
    // A row that is cut off is refused, not scrolled to as in DropDownRowPoint.
    if (bounds.top < client.top || bounds.bottom > client.bottom)
        return false;
    *at = POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    ::ClientToScreen(list, at);
    return true;
}

RECT ClientOnScreen(HWND window)
{
    // The two corners are converted separately, each pair of neighbouring fields being read as a
    // POINT.
    RECT client{};
    ::GetClientRect(window, &client);
    ::ClientToScreen(window, reinterpret_cast<POINT*>(&client.left));
    ::ClientToScreen(window, reinterpret_cast<POINT*>(&client.right));
    return client;
}

} // namespace test_support
