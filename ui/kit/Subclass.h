// A control's window procedure extended for one purpose, by the system's own subclassing
// service (comctl32): the handler sees each message first and passes on what it leaves to
// the control with DefSubclassProc. Like every window procedure of the program, it runs
// through the guard of core/ExceptionReport.h: what a handler lets escape is reported and
// the message answered with 0.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace kit {

class WindowSubclass {
  public:
    // Every message but WM_NCDESTROY, which ends the subclass; returns its result.
    using Handler = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

    WindowSubclass() = default;
    // Installs the handler on hwnd; throws std::runtime_error when Windows refuses.
    WindowSubclass(HWND hwnd, Handler handler);
    // Removes the subclass unless the window has gone already.
    ~WindowSubclass() { reset(); }

    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;
    WindowSubclass(WindowSubclass&&) noexcept = default;
    WindowSubclass& operator=(WindowSubclass&& other) noexcept;

    // The subclassed window; nullptr once removed or once the window was destroyed.
    HWND Handle() const { return state_ ? state_->hwnd : nullptr; }
    // Removes the subclass. Never from inside its own handler: the handler would go with it.
    void reset();

  private:
    struct State {
        HWND hwnd;
        Handler handler;
    };
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                                 DWORD_PTR data);

    // Heap-held: its address identifies the subclass and is the window's reference to it,
    // so it must survive moves of the owner.
    std::unique_ptr<State> state_;
};

} // namespace kit
