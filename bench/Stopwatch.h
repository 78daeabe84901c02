// The benchmarks' clock: wall time on the performance counter, from the moment a
// stopwatch is made.
#pragma once

#include <windows.h>

namespace stvx::bench {

class Stopwatch {
  public:
    Stopwatch() { QueryPerformanceCounter(&start_); }
    double Seconds() const {
        LARGE_INTEGER now, frequency;
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        return double(now.QuadPart - start_.QuadPart) / double(frequency.QuadPart);
    }
    double Ms() const { return 1000.0 * Seconds(); }

  private:
    LARGE_INTEGER start_;
};

} // namespace stvx::bench
