/*
 * Subclasses the list view's header to tell when the user resized a column. Widths are saved at
 * mouse-down and compared at mouse-up or on a double click. The first changed column is reported
 * through OnColumnResize.
 */
#include "ui/main/TntListViewEx.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

namespace stvx {

TTntListViewEx::TTntListViewEx(kit::Form* owner, std::wstring name, HWND parent, kit::Bounds b)
    : kit::ListView(owner, std::move(name), parent, b, {.multiSelect = true, .readOnly = true}) {
    CreateWnd();
}

void TTntListViewEx::CreateWnd() {
    FHeaderMouseDown = false;
    // Without a header nothing is watched. Assigning a new subclass removes any earlier one first.
    FHeaderHandle = ListView_GetHeader(Handle());
    if (!FHeaderHandle) return;
    headerSubclass_ =
        kit::WindowSubclass(FHeaderHandle, [this](HWND, UINT msg, WPARAM wp, LPARAM lp) {
            return HeaderWndProc(msg, wp, lp);
        });
}

void TTntListViewEx::SaveColumnWidths() {
    FColumnWidths.assign(ColumnCount(), 0);
    for (int i = 0; i < static_cast<int>(FColumnWidths.size()); ++i)
        FColumnWidths[i] = ColumnWidth(i);
}

int TTntListViewEx::FindResizedColumn() const {
    // Only columns present both then and now are compared. With 3 saved and 4 now, columns 0 to 2
    // are checked.
    const int n = std::min(static_cast<int>(FColumnWidths.size()), ColumnCount());
    for (int i = 0; i < n; ++i)
        if (ColumnWidth(i) != FColumnWidths[i]) return i;
    return -1;
}

LRESULT TTntListViewEx::HeaderWndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The header handles the click first, so the new widths are in place below.
    const LRESULT result = DefSubclassProc(FHeaderHandle, msg, wp, lp);
    switch (msg) {
    case WM_LBUTTONDOWN:
        FHeaderMouseDown = true;
        SaveColumnWidths();
        break;
    case WM_LBUTTONUP:
        if (FHeaderMouseDown && OnColumnResize) {
            const int i = FindResizedColumn();
            if (i >= 0) OnColumnResize(this, i);
        }
        FHeaderMouseDown = false;
        break;
    // The first click's WM_LBUTTONDOWN saved the widths. The header has just auto-fitted the
    // column, so the comparison finds it.
    case WM_LBUTTONDBLCLK:
        if (OnColumnResize) {
            const int i = FindResizedColumn();
            if (i >= 0) OnColumnResize(this, i);
        }
        FHeaderMouseDown = false;
        break;
    }
    return result;
}

} // namespace stvx
