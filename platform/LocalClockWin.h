// The local clock on Win32 (GetLocalTime).
#pragma once

#include "core/LocalClock.h"

namespace stvx {

class TLocalClockWin final : public ILocalClock {
  public:
    TClockTime Now() const override;
};

// The one instance the program uses (stateless).
const ILocalClock& SystemClock();

} // namespace stvx
