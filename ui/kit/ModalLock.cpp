#include "ui/kit/ModalLock.h"

#include <algorithm>

namespace kit {
namespace {

struct Search {
    HWND modal;
    HWND mainWindow;
    std::vector<HWND> found;
};

// Hidden windows are helpers (the tray icon's, the forms not shown now) and stay as they
// are; the socket's window is message-only and not enumerated at all. The main form is
// locked even while it is in the tray: shown again from there, it must not take input.
BOOL CALLBACK Collect(HWND hwnd, LPARAM lp) {
    auto& search = *reinterpret_cast<Search*>(lp);
    const bool reachable = IsWindowVisible(hwnd) || hwnd == search.mainWindow;
    if (hwnd != search.modal && reachable && IsWindowEnabled(hwnd)) search.found.push_back(hwnd);
    return TRUE;
}

} // namespace

ModalLock::ModalLock(HWND modal, HWND mainWindow) {
    Search search{modal, mainWindow, {}};
    EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(&search));
    disabled_ = std::move(search.found);
    for (HWND hwnd : disabled_)
        EnableWindow(hwnd, FALSE);
}

void ModalLock::Release() {
    // A window destroyed while the lock held is skipped.
    for (HWND hwnd : disabled_)
        if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
    disabled_.clear();
}

bool ModalLock::Locked(HWND window) const {
    return std::find(disabled_.begin(), disabled_.end(), window) != disabled_.end();
}

} // namespace kit
