// Small layout helpers shared by the dialogs that are built in code.
#pragma once

#include <windows.h>

#include "ui/kit/Controls.h"

namespace stvx {

// Sizes the window so that its client area is width x height.
inline void SetClientSize(HWND hwnd, int width, int height) {
    RECT window{}, client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    SetWindowPos(hwnd, nullptr, 0, 0, width + frameWidth, height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A label whose text keeps to its right edge, next to the control it names.
inline void AlignRight(kit::Label* label) {
    const HWND h = label->Handle();
    SetWindowLongPtrW(h, GWL_STYLE, (GetWindowLongPtrW(h, GWL_STYLE) & ~SS_TYPEMASK) | SS_RIGHT);
    InvalidateRect(h, nullptr, TRUE);
}

} // namespace stvx
