// What the main form's socket handlers decide: KQUDP1Receive hands every datagram it reads
// to HandleQueryDatagram, and KQUDP1Error clears every error with SilenceSocketError.
//
// A datagram may come from anywhere, with any length and content. It is either the
// socket's own self-test echo, a server's query challenge, an answer that updates the one
// server whose address and port sent it, or dropped without a trace.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/QuerySocket.h"
#include "core/ServerRows.h"
#include "core/uTypes.h"

namespace stvx {

// What the receive logic touches besides the records.
// Contract: GUI thread only; the references outlive the call. FromAnsi widens 8-bit text
// from the system code page and does not raise.
struct TAnswerShell {
    IServerRows& Rows;
    IQuerySocket& Socket;
    IStatusText& SelfTestStatus;
    std::function<std::wstring(std::string_view)> FromAnsi;
};

// One datagram read by KQUDP1Receive, with its sender's dotted address and port. Never
// raises: any failure drops the datagram.
void HandleQueryDatagram(TServerList& servers, TAnswerShell& shell, const std::string& fromIP,
                         int fromPort, std::string_view data) noexcept;

// KQUDP1Error: a socket failure is never shown and never raised.
inline void SilenceSocketError(int& errorCode) {
    errorCode = 0;
}

} // namespace stvx
