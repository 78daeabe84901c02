/*
 * Every getter and setter is one message to the up-down control, which stores the range and
 * position itself. The constructor binds the edit box first. Because of UDS_SETBUDDYINT, the box
 * then shows the initial position.
 */
#include "ui/kit/UpDown.h"

#include <commctrl.h>

namespace kit {
namespace {

DWORD UpDownStyle(bool wrap) {
    // UDS_ALIGNRIGHT lets the control size itself from the edit box; UDS_SETBUDDYINT
    // keeps the edit box's text and the position in step.
    DWORD style = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
    if (wrap) style |= UDS_WRAP;
    return style;
}

} // namespace

UpDown::UpDown(Form* owner, std::wstring name, HWND parent, Edit* associate, int min, int max,
               int position, bool wrap)
    : Control(owner, std::move(name), Kind::UpDown, parent, {0, 0, 0, 0}, L"",
              {UPDOWN_CLASSW, UpDownStyle(wrap), 0, false}),
      associate_(associate) {
    // The buddy must come first: with UDS_ALIGNRIGHT the control takes its place and height from
    // the edit box. This is why the zero bounds above are enough.
    SendMessageW(hwnd_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(associate->Handle()), 0);
    SetRange(min, max);
    SetPosition(position);
}

int UpDown::Position() const {
    // The failure flag is filled but never looked at. The value returned is the control's position
    // either way.
    BOOL failed = FALSE;
    return static_cast<int>(
        SendMessageW(hwnd_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
}

void UpDown::SetPosition(int position) {
    SendMessageW(hwnd_, UDM_SETPOS32, 0, position);
}

int UpDown::Min() const {
    int min = 0, max = 0;
    SendMessageW(hwnd_, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&min),
                 reinterpret_cast<LPARAM>(&max));
    return min;
}

int UpDown::Max() const {
    int min = 0, max = 0;
    SendMessageW(hwnd_, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&min),
                 reinterpret_cast<LPARAM>(&max));
    return max;
}

void UpDown::SetRange(int min, int max) {
    SendMessageW(hwnd_, UDM_SETRANGE32, min, max);
}

} // namespace kit
