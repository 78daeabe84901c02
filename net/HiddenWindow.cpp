/*
 * Implements the message-only window. Its procedure finds the owner's Procedure through the
 * pointer passed at creation and kept in GWLP_USERDATA. The constructor registers the class on
 * first use, then creates the window under HWND_MESSAGE, passing procedure_'s heap address. Moves
 * hand over both that heap object and the handle, so the stored pointer stays valid. reset
 * destroys the window before freeing the Procedure, so every message still finds it alive.
 */
#include "net/HiddenWindow.h"

#include <system_error>
#include <utility>

#include "core/ExceptionReport.h"

namespace stvx {

namespace {

constexpr wchar_t kClassName[] = L"StvxNetHiddenWindow";

LRESULT CALLBACK HiddenWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Storing lpCreateParams here lets this message and every later one reach the Procedure;
    // messages before it see 0 and go to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* procedure =
        reinterpret_cast<HiddenWindow::Procedure*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Cleared only after the read above, so WM_NCDESTROY itself still reaches the Procedure.
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (procedure == nullptr || !*procedure) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // What a handler lets escape goes to the process's exception report, answered with 0.
    return CallReportingErrors([&] { return (*procedure)(hwnd, msg, wParam, lParam); });
}

// Registered once per process and kept for its lifetime.
void RegisterHiddenWindowClass() {
    // The static initializer runs once; a failed registration keeps atom 0, so every later
    // construction throws too.
    static const ATOM atom = [] {
        WNDCLASSEXW wc = {sizeof(wc)};
        wc.lpfnWndProc = HiddenWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc);
    }();
    if (atom == 0)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "RegisterClassExW");
}

} // namespace

HiddenWindow::HiddenWindow(Procedure procedure)
    : procedure_(std::make_unique<Procedure>(std::move(procedure))) {
    RegisterHiddenWindowClass();
    hwnd_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), procedure_.get());
    if (hwnd_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowExW");
}

HiddenWindow::HiddenWindow(HiddenWindow&& other) noexcept
    : procedure_(std::move(other.procedure_)), hwnd_(std::exchange(other.hwnd_, nullptr)) {}

HiddenWindow& HiddenWindow::operator=(HiddenWindow&& other) noexcept {
    if (this != &other) {
        reset();
        procedure_ = std::move(other.procedure_);
        hwnd_ = std::exchange(other.hwnd_, nullptr);
    }
    return *this;
}

void HiddenWindow::reset() {
    if (HWND hwnd = std::exchange(hwnd_, nullptr)) DestroyWindow(hwnd);
    procedure_.reset();
}

} // namespace stvx
