// The main form's TKQUDP as the core's IQuerySocket, and the body of its OnReceive.
#pragma once

#include <functional>
#include <memory>

#include "core/AnswerHandler.h"
#include "net/KQUDP.h"
#include "core/QuerySocket.h"

namespace stvx {

// Works on the form's socket slot (KQUDP1), which it reads anew at every call, so that
// the form keeps owning the socket. `makeSocket` gives a new, not yet opened component
// with the form's OnReceive and OnError set; Recreate makes it before the old one goes,
// so that a failure to make it leaves the old socket in place.
class KQUDPQuerySocket final : public IQuerySocket {
  public:
    using TSocketFactory = std::function<std::unique_ptr<TKQUDP>()>;
    KQUDPQuerySocket(std::unique_ptr<TKQUDP>& slot, TSocketFactory makeSocket)
        : slot_(slot), makeSocket_(std::move(makeSocket)) {}

    int LocalPort() const override;
    void SendText(std::string_view data, const std::string& host, int port) override;
    void Close() override;
    void Open() override;
    void Recreate() override;

  private:
    std::unique_ptr<TKQUDP>& slot_;
    TSocketFactory makeSocket_;
};

// KQUDP1Receive: reads one datagram and hands it to HandleQueryDatagram. Never raises.
void ReceiveQueryDatagram(TKQUDP& sender, TServerList& servers, TAnswerShell& shell) noexcept;

} // namespace stvx
