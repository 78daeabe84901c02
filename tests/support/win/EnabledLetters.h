// The enabled state of a few windows in one comparable text, for the tests of what a
// modal form or a message box locks.
#pragma once

#include <windows.h>

#include <cwctype>
#include <initializer_list>
#include <string>
#include <utility>

namespace stvx::test {

// Each window's letter, upper case while the window is enabled, lower case while disabled.
inline std::wstring EnabledLetters(std::initializer_list<std::pair<wchar_t, HWND>> windows) {
    std::wstring state;
    for (auto [letter, hwnd] : windows)
        state += IsWindowEnabled(hwnd) ? letter : static_cast<wchar_t>(towlower(letter));
    return state;
}

} // namespace stvx::test
