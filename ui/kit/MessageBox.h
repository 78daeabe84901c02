// The program's message boxes. A box disables its owner while it waits and enables the
// owner again when it is answered; owned by a window that a modal form has locked, it
// would give that window back to the user while the modal form still runs. So while a
// modal form runs, the topmost one owns every box, and the box leaves every window of the
// program enabled or disabled as it found it.
#pragma once

#include <windows.h>

#include <string>

namespace kit {

// MessageBoxW with the owner a box must have: owner when no modal form runs, else the
// topmost modal form. Returns the button pressed.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags);

} // namespace kit
