#include "platform/LocalClockWin.h"

#include <windows.h>

namespace stvx {

TClockTime TLocalClockWin::Now() const {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // SYSTEMTIME counts the weekday from Sunday (0); the ISO week starts on Monday (1).
    const uint8_t iso = now.wDayOfWeek == 0 ? 7 : static_cast<uint8_t>(now.wDayOfWeek);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, iso};
}

const ILocalClock& SystemClock() {
    static const TLocalClockWin clock;
    return clock;
}

} // namespace stvx
