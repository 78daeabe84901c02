// Run-time state that the check cycle shares with the socket self-test. Both live in the
// GUI thread only (timer and socket events), so they need no lock.
#pragma once

#include <cstdint>

namespace stvx {

// Starts and restarts made since the current check pass began; the check pass resets it
// and the timeout pass after it spends what is left of MaxStartCount.
inline int32_t StartsThisCycle = 0;

// The self-test datagram of the current cycle has not come back yet: set by every check
// pass just before it sends the datagram, cleared by the echo, read by the timeout pass.
inline bool SelfTestPending = false;

} // namespace stvx
