/*
 * Checks that the query socket still receives. Each pass sends a fixed datagram to the socket's
 * own port, the receive path matches the echo with IsSelfTestEcho, and SelfTestEchoed clears the
 * shared miss count and pending flag; EvaluateSelfTest counts a miss while the test is still
 * pending.
 */
#include "core/SelfTest.h"

#include "core/CycleState.h"
#include "core/DelphiFormat.h"
#include "core/MessageTable.h"
#include "core/QueryProtocol.h"

namespace stvx {

void SendSelfTest(IQuerySocket& socket) {
    socket.SendText(SelfTestDatagram, kSelfTestHost, socket.LocalPort());
}

bool IsSelfTestEcho(std::string_view data, const std::string& fromIP, int fromPort, int localPort) {
    return data == SelfTestDatagram && fromIP == kSelfTestHost && fromPort == localPort;
}

void SelfTestEchoed(IStatusText& status) {
    SelfTestFailures = 0;
    SelfTestPending = false;
    status.SetText(MsgText(Msg::NetworkStatusNormal));
}

// SelfTestPending stays as it is: only an echo or the next check pass changes it.
void EvaluateSelfTest(IQuerySocket& socket, IStatusText& status) {
    if (!SelfTestPending) return;
    ++SelfTestFailures;
    // The socket is replaced only after more than kSelfTestMissLimit misses; if Recreate raises,
    // the count and status stay as they were.
    if (SelfTestFailures > kSelfTestMissLimit) {
        socket.Recreate();
        SelfTestFailures = 0;
        status.SetText(MsgText(Msg::NetworkStatusReinit));
        return;
    }
    status.SetText(FormatMsg(Msg::NetworkStatusTimeout, SelfTestFailures, kSelfTestMissLimit));
    socket.Close();
    socket.Open();
}

} // namespace stvx
