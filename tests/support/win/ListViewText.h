// What a list view control itself shows, asked of the control by message: the program's
// own copy of the texts may differ from it only by a fault.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

namespace stvx::test {

inline std::wstring ControlCellText(HWND listView, int row, int column) {
    std::wstring text(1024, L'\0');
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    text.resize(SendMessageW(listView, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
    return text;
}

inline int ControlRowCount(HWND listView) {
    return static_cast<int>(SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0));
}

} // namespace stvx::test
