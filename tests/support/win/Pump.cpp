/*
 * Pumps the test thread's messages. PumpUntil alternates a full dispatch round with a check of
 * done(). PumpFor is PumpUntil with a condition that never holds.
 */
#include "tests/support/win/Pump.h"

namespace stvx::test {

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // done() is checked only after a dispatch round, so even a zero timeout dispatches what is
        // queued once.
        if (done()) return true;
        if (GetTickCount64() - start >= timeoutMs) return false;
        // Waits up to 10 ms, or until new input arrives, before the next round.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

} // namespace stvx::test
