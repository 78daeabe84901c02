#include "ui/kit/MessageBox.h"

#include <commctrl.h>

#include "ui/kit/Application.h"
#include "ui/kit/Form.h"
#include "ui/kit/Subclass.h"

namespace kit {
namespace {

// How many dialog boxes that `owner` owns show now: message boxes and the like, all of
// class "#32770".
int ShownBoxesOf(HWND owner) {
    struct Count {
        HWND owner;
        int shown;
    } count{owner, 0};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto& c = *reinterpret_cast<Count*>(lp);
            wchar_t name[8] = {};
            if (GetWindow(hwnd, GW_OWNER) == c.owner && IsWindowVisible(hwnd) &&
                GetClassNameW(hwnd, name, 8) && lstrcmpW(name, L"#32770") == 0)
                ++c.shown;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.shown;
}

// A box enables its owner as it ends, still showing, even while another box of that owner
// waits (one a timer raised meanwhile and the user answers later): then the owner goes
// back to disabled at once, and only the last box gives it back to the user.
LRESULT KeepOwnerLocked(HWND owner, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ENABLE && wp && ShownBoxesOf(owner) > 1) {
        EnableWindow(owner, FALSE);
        return 0;
    }
    return DefSubclassProc(owner, msg, wp, lp);
}

} // namespace

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    if (Form* modal = Application::Instance().TopModalForm()) owner = modal->Handle();
    WindowSubclass guard;
    if (owner && GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId())
        guard = WindowSubclass(owner, &KeepOwnerLocked);
    return MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

} // namespace kit
