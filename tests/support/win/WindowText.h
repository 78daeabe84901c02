// What a window says of itself: its class name, its caption as the system keeps it, and
// its text as the window tells it.
#pragma once

#include <windows.h>

#include <string>

namespace stvx::test {

std::wstring ClassOf(HWND hwnd);
// GetWindowTextW: for a window of another process the caption the system keeps, never a
// control's own text.
std::wstring CaptionOf(HWND hwnd);
// WM_GETTEXT, sent: what a control of any thread or process holds (an edit box's text).
std::wstring ControlText(HWND hwnd);

} // namespace stvx::test
