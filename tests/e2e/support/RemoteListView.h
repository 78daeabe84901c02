// Reading a list view that lives in another process (the program under test): its
// messages carry pointers, so the buffers are placed in that process's memory. (Its row
// count needs none: ControlRowCount, tests/support/win/ListViewText.h.)
#pragma once

#include <windows.h>

#include <string>

namespace stvx::test {

// The first descendant window of `parent` of that class, or null.
HWND FindDescendant(HWND parent, const wchar_t* windowClass);

// The text of one cell (column 0: the item's caption); empty when it cannot be read.
std::wstring ListViewCell(HWND listView, int row, int column);
// The title of one column; empty when it cannot be read.
std::wstring ListViewColumnCaption(HWND listView, int column);
// The middle of the row's caption, in screen coordinates.
POINT ListViewRowPoint(HWND listView, int row);

} // namespace stvx::test
