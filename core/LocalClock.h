// The local wall-clock time as the task schedule reads it once per tick.
//
// Contract: GUI thread; never raises. The reading is the system's local time at the
// moment of the call, so it jumps with daylight-saving changes and clock adjustments.
#pragma once

#include <cstdint>

namespace stvx {

struct TClockTime {
    uint16_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    uint8_t IsoWeekday = 1; // 1 Monday .. 7 Sunday
};

class ILocalClock {
  public:
    virtual ~ILocalClock() = default;
    virtual TClockTime Now() const = 0;
};

} // namespace stvx
