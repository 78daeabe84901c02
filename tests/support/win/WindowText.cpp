/*
 * Reads a window's class name, caption and text into fixed, zeroed buffers: longer texts come back
 * cut, and a call that writes nothing gives an empty string.
 */
#include "tests/support/win/WindowText.h"

namespace stvx::test {

std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::wstring CaptionOf(HWND hwnd) {
    wchar_t caption[256] = {};
    GetWindowTextW(hwnd, caption, 256);
    return caption;
}

std::wstring ControlText(HWND hwnd) {
    wchar_t text[1024] = {};
    SendMessageW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

} // namespace stvx::test
