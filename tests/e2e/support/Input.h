// The mouse and the keyboard as a user works them, through SendInput: what they reach is
// whatever the display shows at that place, or has the focus.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace stvx::test {

// Moves the cursor to `at` (screen coordinates), then presses and lets go of a button
// (MOUSEEVENTF_LEFTDOWN and MOUSEEVENTF_LEFTUP, say).
void MouseClick(POINT at, DWORD down, DWORD up);
// A left click in the middle of the window.
void ClickWindow(HWND hwnd);
// A right click at the point.
void RightClick(POINT at);

// The key pressed and let go.
void PressKey(WORD virtualKey);
// Keys pressed (true) and let go (false) in this order, as one input.
void PressKeys(std::initializer_list<std::pair<WORD, bool>> keys);

// A click into the edit box, Ctrl+Home and Ctrl+Shift+End to select all of its text, and
// the new text typed over it; true once the box shows it (within 10 s).
bool TypeInto(HWND edit, const std::wstring& text);

} // namespace stvx::test
