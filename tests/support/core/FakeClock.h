// The local clock as the task schedule reads it, set by the test (header only, no
// <windows.h>: the fuzz targets use it too).
#pragma once

#include <chrono>
#include <cstdint>

#include "core/LocalClock.h"

namespace stvx::test {

struct FakeClock : ILocalClock {
    TClockTime now;
    TClockTime Now() const override { return now; }
};

// A reading of the clock; the weekday follows from the date.
inline TClockTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    const unsigned iso = weekday{date}.iso_encoding();
    return {uint16_t(year),   uint16_t(month),  uint16_t(day), uint16_t(hour),
            uint16_t(minute), uint16_t(second), uint8_t(iso)};
}

} // namespace stvx::test
