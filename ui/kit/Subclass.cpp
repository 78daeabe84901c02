/*
 * Installs a comctl32 subclass whose id and reference data are both the heap State's address, so
 * Proc reaches the handler. The window's destruction and reset may come in either order. Whichever
 * comes first removes the subclass. A null hwnd in State tells reset there is nothing left to
 * remove.
 */
#include "ui/kit/Subclass.h"

#include <commctrl.h>

#include <stdexcept>

#include "core/ExceptionReport.h"

namespace kit {

WindowSubclass::WindowSubclass(HWND hwnd, Handler handler)
    : state_(std::make_unique<State>(State{hwnd, std::move(handler)})) {
    const auto id = reinterpret_cast<UINT_PTR>(state_.get());
    if (!SetWindowSubclass(hwnd, &Proc, id, reinterpret_cast<DWORD_PTR>(state_.get())))
        throw std::runtime_error("SetWindowSubclass failed");
}

// Removes its own subclass before taking the other's State. The State itself never moves, so the
// window's reference stays valid.
WindowSubclass& WindowSubclass::operator=(WindowSubclass&& other) noexcept {
    if (this != &other) {
        reset();
        state_ = std::move(other.state_);
    }
    return *this;
}

void WindowSubclass::reset() {
    if (!state_) return;
    if (state_->hwnd)
        RemoveWindowSubclass(state_->hwnd, &Proc, reinterpret_cast<UINT_PTR>(state_.get()));
    state_.reset();
}

LRESULT CALLBACK WindowSubclass::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                      DWORD_PTR data) {
    auto* state = reinterpret_cast<State*>(data);
    if (msg == WM_NCDESTROY) {
        // The window goes before the owner of the subclass: the subclass goes with it, and
        // the owner then finds nothing left to remove.
        RemoveWindowSubclass(hwnd, &Proc, id);
        state->hwnd = nullptr;
        return DefSubclassProc(hwnd, msg, wp, lp);
    }
    return stvx::CallReportingErrors([&] { return state->handler(hwnd, msg, wp, lp); });
}

} // namespace kit
