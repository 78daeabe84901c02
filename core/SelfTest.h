// The socket watches itself: every check pass sends SelfTestDatagram to the socket's own
// port on 127.0.0.1, the receive logic recognises the echo, and the timeout pass counts a
// missing echo. Each miss closes and reopens the socket on the same port; the miss after
// kSelfTestMissLimit misses in a row replaces the socket with a new one.
//
// GUI thread only. SelfTestPending (CycleState.h) is set by the check pass just before
// the datagram goes out and cleared by the echo.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/QuerySocket.h"

namespace stvx {

// Consecutive timeout passes that found SelfTestPending still set.
inline int32_t SelfTestFailures = 0;

// Misses in a row that reopen the socket; one more replaces it.
inline constexpr int32_t kSelfTestMissLimit = 3;
inline constexpr char kSelfTestHost[] = "127.0.0.1";

// The check pass's datagram to the socket's own port.
void SendSelfTest(IQuerySocket& socket);

// Exactly the self-test datagram, from 127.0.0.1 and the socket's own port.
bool IsSelfTestEcho(std::string_view data, const std::string& fromIP, int fromPort, int localPort);

// The echo came: no misses, nothing pending, "Normal" in the status bar.
void SelfTestEchoed(IStatusText& status);

// The timeout pass's evaluation; does nothing while no self-test is pending. Raises
// EConvertError when a language has broken the NetworkStatusTimeout text (the socket is
// then left as it was; the pass's guard drops the error).
void EvaluateSelfTest(IQuerySocket& socket, IStatusText& status);

} // namespace stvx
