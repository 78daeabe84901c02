// What the check cycle needs of the main form beside the rows and the log: the query
// socket with its self-test and the two timers that hand the cycle to each other.
//
// Ownership: the main form implements it for itself; the cycle only borrows it for one
// pass. Thread: the GUI thread only; nothing is called concurrently. Failure: none of the
// calls raises for a failure of the machine (a datagram that cannot be sent is dropped);
// an exception that does escape (a broken format text, out of memory) is caught by the
// pass that called.
#pragma once

#include <cstdint>
#include <string>

#include "core/ServerShell.h"

namespace stvx {

// The timers of the main form that hand the cycle to each other.
enum class TCycleTimer { Check, TimeOut };

class ICycleShell : public IServerShell {
  public:
    // One datagram through the form's current query socket; nothing is reported.
    virtual void SendDatagram(const std::string& data, const std::string& host, int port) = 0;

    // The socket self-test: send this cycle's datagram to the socket's own port; and,
    // called by the timeout pass only while SelfTestPending is still set, count the miss,
    // show it and reopen or replace the socket.
    virtual void SendSelfTest() = 0;
    virtual void EvaluateSelfTest() = 0;

    // One-shot use of a repeating timer: the pass disables its own timer first and arms
    // the other one (interval set, then enabled) at its end.
    virtual void DisableTimer(TCycleTimer timer) = 0;
    virtual void ArmTimer(TCycleTimer timer, uint32_t milliseconds) = 0;
};

} // namespace stvx
