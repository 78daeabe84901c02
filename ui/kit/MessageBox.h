// The program's message boxes. A box disables its owner while it waits and enables the
// owner again when it is answered (under Wine even when it found the owner disabled).
// Owned by a window that a modal form has locked, it would give that window back to the
// user while the modal form still runs: so while a modal form runs, the topmost one owns
// every box. Of two boxes of one owner (a timer's raised while the other waits), the one
// answered first would give the owner back while the other still waits: so the owner
// stays disabled until the last of its boxes is answered.
#pragma once

#include <windows.h>

#include <string>

namespace kit {

// MessageBoxW with the owner a box must have: owner when no modal form runs, else the
// topmost modal form. Returns the button pressed.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);

} // namespace kit
