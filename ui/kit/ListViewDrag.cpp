// The list view's mouse presses and its manual drag. The control's own procedure still
// sees every press, so selection and double clicks work as ever; a drag takes over only
// once the pointer has moved far enough with the left button held.
#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>
#include <vector>

#include "ui/kit/ListView.h"

namespace kit {
namespace {

POINT PointOf(LPARAM lp) {
    return {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

bool FarEnough(POINT from, POINT to, int threshold) {
    return std::abs(to.x - from.x) >= threshold || std::abs(to.y - from.y) >= threshold;
}

} // namespace

int ListView::RowAt(int x, int y) const {
    LVHITTESTINFO hit = {};
    hit.pt = {x, y};
    const int row =
        static_cast<int>(SendMessageW(hwnd_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return (hit.flags & LVHT_ONITEM) ? row : -1;
}

void ListView::MoveRow(int from, int to) {
    const int count = RowCount();
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return;
    std::vector<std::wstring> texts;
    for (int c = 0; c < ColumnCount(); ++c)
        texts.push_back(Cell(from, c));
    // Inserted first, then the source deleted: below the source the new row goes one
    // further down, above it the source has moved one down meanwhile.
    const int insertAt = to > from ? to + 1 : to;
    const int source = to > from ? from : from + 1;
    InsertRow(insertAt, texts[0]);
    for (int c = 1; c < static_cast<int>(texts.size()); ++c)
        SetCell(insertAt, c, texts[c]);
    DeleteRow(source);
}

void ListView::BeginDrag(bool immediate, int threshold) {
    drag_.pending = true;
    drag_.threshold = immediate ? 0 : threshold;
}

bool ListView::Accepts(POINT pt) {
    bool accept = false;
    if (OnDragOver) OnDragOver(this, this, pt.x, pt.y, accept);
    return accept;
}

void ListView::EndDrag() {
    const bool wasActive = drag_.active;
    drag_ = DragState{};
    if (wasActive && GetCapture() == hwnd_) ReleaseCapture();
}

LRESULT ListView::MouseMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        EndDrag();
        drag_.start = drag_.last = PointOf(lp);
        const MouseButton button = msg == WM_LBUTTONDOWN   ? MouseButton::Left
                                   : msg == WM_RBUTTONDOWN ? MouseButton::Right
                                                           : MouseButton::Middle;
        if (OnMouseDown) OnMouseDown(this, button, drag_.start.x, drag_.start.y);
        if (button != MouseButton::Left) drag_.pending = false;
        break;
    }
    case WM_MOUSEMOVE:
        if (drag_.active) {
            drag_.last = PointOf(lp);
            SetCursor(LoadCursorW(nullptr, Accepts(drag_.last) ? IDC_ARROW : IDC_NO));
            return 0;
        }
        // The button went up where this procedure did not see it: no drag after all.
        if (drag_.pending && !(wp & MK_LBUTTON)) drag_.pending = false;
        if (drag_.pending && FarEnough(drag_.start, PointOf(lp), drag_.threshold)) {
            drag_.pending = false;
            drag_.active = true;
            drag_.last = PointOf(lp);
            SetCapture(hwnd);
            return 0;
        }
        break;
    case WM_LBUTTONUP: {
        const POINT pt = PointOf(lp);
        // The control's own press handling may have taken the movement; a release far
        // enough from the press with the drag still armed is a drop all the same.
        const bool drop =
            drag_.active || (drag_.pending && FarEnough(drag_.start, pt, drag_.threshold));
        EndDrag();
        if (!drop) break;
        if (Accepts(pt) && OnDragDrop) OnDragDrop(this, this, pt.x, pt.y);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (drag_.active && reinterpret_cast<HWND>(lp) != hwnd) drag_ = DragState{};
        break;
    case WM_CANCELMODE:
        EndDrag();
        break;
    }
    return DefSubclassProc(hwnd, msg, wp, lp);
}

} // namespace kit
