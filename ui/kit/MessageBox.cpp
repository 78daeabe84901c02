#include "ui/kit/MessageBox.h"

#include <utility>
#include <vector>

#include "ui/kit/Application.h"
#include "ui/kit/Form.h"

namespace kit {
namespace {

// Whether each top-level window of this thread is enabled now.
std::vector<std::pair<HWND, bool>> EnabledStates() {
    std::vector<std::pair<HWND, bool>> states;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<std::pair<HWND, bool>>*>(lp)->emplace_back(
                hwnd, IsWindowEnabled(hwnd) != FALSE);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&states));
    return states;
}

} // namespace

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) {
    if (Form* modal = Application::Instance().TopModalForm()) owner = modal->Handle();
    const auto before = EnabledStates();
    const int answer = MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
    // A window destroyed meanwhile is skipped.
    for (const auto& [hwnd, enabled] : before)
        if (IsWindow(hwnd) && (IsWindowEnabled(hwnd) != FALSE) != enabled)
            EnableWindow(hwnd, enabled ? TRUE : FALSE);
    return answer;
}

} // namespace kit
