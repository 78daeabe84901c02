// Reads the message box that a command shows, from the real dialog on the test display.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace svctest {

struct ShownBox {
    bool shown = false;
    std::wstring text;
    std::wstring caption;
    HICON icon = nullptr;
};

// Runs `command` on this thread; meanwhile another thread waits for a message box owned
// by `owner`, reads its text, caption and icon and presses OK. Only the first box counts.
ShownBox RunReadingMessageBox(HWND owner, const std::function<void()>& command);

inline HICON InformationIcon() {
    return LoadIconW(nullptr, IDI_INFORMATION);
}
inline HICON WarningIcon() {
    return LoadIconW(nullptr, IDI_WARNING);
}

} // namespace svctest
