/*
 * Runs a command on the calling thread while a second thread polls the top-level windows every 20
 * ms for a visible dialog owned by the given window. When it finds one, it copies the dialog's
 * caption, message text and icon into the result and posts an OK click. FindBox and FindIcon are
 * enumeration callbacks that stop at their first match. The shared done flag ends polling once the
 * command returns.
 */
#include "tests/integration/service/MessageBoxReader.h"

#include <atomic>
#include <thread>

namespace svctest {
namespace {

// The dialog item that holds a message box's text, on Windows and Wine alike.
constexpr int kMessageTextId = 0xFFFF;

struct Search {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    wchar_t cls[16] = {};
    GetClassNameW(hwnd, cls, 16);
    // "#32770" is the dialog window class; requiring the owner keeps unrelated dialogs out.
    if (std::wstring(cls) == L"#32770" && GetWindow(hwnd, GW_OWNER) == s->owner &&
        IsWindowVisible(hwnd)) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindIcon(HWND child, LPARAM lp) {
    wchar_t cls[16] = {};
    GetClassNameW(child, cls, 16);
    if (_wcsicmp(cls, L"Static") == 0 &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HICON*>(lp) =
            reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        return FALSE;
    }
    return TRUE;
}

std::wstring TextOf(HWND hwnd) {
    wchar_t buf[512] = {};
    GetWindowTextW(hwnd, buf, 512);
    return buf;
}

} // namespace

ShownBox RunReadingMessageBox(HWND owner, const std::function<void()>& command) {
    ShownBox box;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done) {
            Search s{owner, nullptr};
            EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
            if (!s.found) {
                Sleep(20);
                continue;
            }
            box.shown = true;
            box.caption = TextOf(s.found);
            box.text = TextOf(GetDlgItem(s.found, kMessageTextId));
            EnumChildWindows(s.found, FindIcon, reinterpret_cast<LPARAM>(&box.icon));
            // Posting rather than sending keeps the watcher from waiting on the dialog's own
            // thread.
            PostMessageW(s.found, WM_COMMAND, IDOK, 0);
            return;
        }
    });
    command();
    done = true;
    // The join makes the watcher's writes to box visible before box is returned; with no dialog
    // seen, shown stays false.
    watcher.join();
    return box;
}

} // namespace svctest
