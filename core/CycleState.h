// Run-time state that the check cycle shares with the socket self-test. Both live in the
// GUI thread only (timer and socket events), so they need no lock.
#pragma once

#include <cstdint>
#include <set>

namespace stvx {

// Starts and restarts made since the current check pass began; the check pass resets it
// and the timeout pass after it spends what is left of MaxStartCount.
inline int32_t StartsThisCycle = 0;

// The self-test datagram of the current cycle has not come back yet: set by every check
// pass just before it sends the datagram, cleared by the echo, read by the timeout pass.
inline bool SelfTestPending = false;

// The servers whose Source challenge was answered since the current check pass began. One
// challenge per server and pass is answered, so that a peer answering every query with a
// fresh (or forged) challenge cannot drive the exchange at wire speed. Cleared by every
// check pass; the record addresses are only compared, never followed.
inline std::set<const void*> ChallengesAnswered;

} // namespace stvx
