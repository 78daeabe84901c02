// A hidden message-only window whose messages go to a procedure of its owner: the target
// of asynchronous notifications (posted messages) for objects that are not windows.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace stvx {

class HiddenWindow {
  public:
    // Receives every message of the window, WM_NCCREATE included; returns its result.
    // Unhandled messages must go to DefWindowProcW by the procedure itself. An exception it
    // lets escape goes to the process's exception report (core/ExceptionReport.h).
    using Procedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

    HiddenWindow() = default;
    // Creates the window in the calling thread, which must dispatch its messages.
    // Throws std::system_error when Windows cannot create it.
    explicit HiddenWindow(Procedure procedure);
    ~HiddenWindow() { reset(); }

    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;
    HiddenWindow(HiddenWindow&& other) noexcept;
    HiddenWindow& operator=(HiddenWindow&& other) noexcept;

    HWND Handle() const { return hwnd_; }

    // Destroys the window; messages still queued for it are discarded by Windows.
    void reset();

  private:
    // Heap-held so that its address, stored in the window, survives moves of the owner.
    std::unique_ptr<Procedure> procedure_;
    HWND hwnd_ = nullptr;
};

} // namespace stvx
