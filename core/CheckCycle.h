// The watchdog: two one-shot timers hand control to each other. The check pass looks at
// every server (fatal-error dialog, missing process, running process: affinity, console
// window, query); one second later the timeout pass counts the queries that went
// unanswered. Both share one start budget per cycle (StartsThisCycle < MaxStartCount).
//
// Contract: GUI thread only; the two passes never overlap, since each disables its own
// timer first and arms the other only at its end. Neither raises: whatever fails inside
// a pass skips the rest of that pass, and the other timer is armed all the same, so the
// cycle keeps running. The options are read at the moment of use.
#pragma once

#include <cstdint>

#include "core/CycleShell.h"
#include "core/Machine.h"
#include "core/uTypes.h"

namespace stvx {

// The timeout pass follows each check pass after this long.
constexpr uint32_t kTimeOutPassDelay = 1000;

// The check timer's interval after a timeout pass: CheckInterval seconds per cycle, less
// the second that the timeout pass waited.
uint32_t CheckTimerInterval();

// timerCircleCheck's OnTimer, and once directly at start-up after the list is loaded.
void CheckPass(TServerList& list, IMachine& machine, ICycleShell& shell);
// timerCheckTimeOut's OnTimer.
void TimeoutPass(TServerList& list, IMachine& machine, ICycleShell& shell);

} // namespace stvx
