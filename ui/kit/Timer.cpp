/*
 * Each timer takes an id from its form and registers under it. Arm kills the system timer and sets
 * it again only when the timer is enabled and the interval is non-zero. So every change restarts
 * the interval, and an interval of 0 stops it.
 */
#include "ui/kit/Timer.h"

#include "ui/kit/Form.h"

namespace kit {

Timer::Timer(Form* owner, std::wstring name, UINT interval, bool enabled)
    : Component(owner, std::move(name), Kind::Timer), id_(owner->NextId()), interval_(interval),
      enabled_(enabled) {
    owner->RegisterTimer(id_, this);
    Arm();
}

Timer::~Timer() {
    if (Owner()->Handle()) KillTimer(Owner()->Handle(), id_);
}

void Timer::Arm() {
    HWND hwnd = Owner()->Handle();
    KillTimer(hwnd, id_);
    if (enabled_ && interval_ > 0) SetTimer(hwnd, id_, interval_, nullptr);
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Arm();
}

void Timer::SetInterval(UINT ms) {
    if (ms == interval_) return;
    interval_ = ms;
    Arm();
}

void Timer::Tick() {
    if (enabled_ && OnTimer) OnTimer(this);
}

} // namespace kit
