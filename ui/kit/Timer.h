// A timer component: while enabled, raises OnTimer every Interval milliseconds in the
// GUI thread (a WM_TIMER of its form's window). Re-arming restarts the interval.
#pragma once

#include <windows.h>

#include "ui/kit/Component.h"

namespace kit {

class Timer : public Component {
  public:
    Timer(Form* owner, std::wstring name, UINT interval, bool enabled);
    ~Timer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    UINT Interval() const { return interval_; }
    void SetInterval(UINT ms);

    void Tick();
    NotifyEvent OnTimer;

  private:
    void Arm();
    UINT_PTR id_;
    UINT interval_;
    bool enabled_;
};

} // namespace kit
