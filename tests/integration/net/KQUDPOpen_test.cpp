// Opening, closing and binding of the socket component.
#include <gtest/gtest.h>

#include "net/KQUDPTexts.h"
#include "tests/integration/net/UdpRecorder.h"

namespace stvx::test {
namespace {

// A fresh component is inactive with port 0, the wildcard local address and loopback as its remote
// address. The first Open binds a port chosen by the system, and the component keeps that number
// afterwards, so Close and then Open bind the same port again.
TEST(KQUDPOpen, PortZeroGetsAPortThatCloseAndOpenBindAgain) {
    UdpRecorder r;
    EXPECT_FALSE(r.udp->Active());
    EXPECT_EQ(r.udp->LocalPort(), 0);
    EXPECT_EQ(r.udp->LocalIP(), "0.0.0.0");
    EXPECT_EQ(r.udp->RemoteIP(), "127.0.0.1");

    r.udp->Open();
    ASSERT_TRUE(r.udp->Active());
    const int port = r.udp->LocalPort();
    EXPECT_GT(port, 0);
    EXPECT_EQ(r.ready, 1);

    r.udp->Open(); // already active: no second socket, no second OnReady
    EXPECT_EQ(r.ready, 1);
    EXPECT_EQ(r.udp->LocalPort(), port);

    r.udp->Close();
    EXPECT_FALSE(r.udp->Active());
    EXPECT_EQ(r.closed, 1);
    // Close leaves LocalPort at the bound number instead of resetting it to 0, which is what lets
    // the later Open rebind that same port.
    EXPECT_EQ(r.udp->LocalPort(), port);
    r.udp->Close(); // inactive: no OnClose
    EXPECT_EQ(r.closed, 1);

    r.udp->Open();
    ASSERT_TRUE(r.udp->Active());
    EXPECT_EQ(r.udp->LocalPort(), port);
    EXPECT_EQ(r.ready, 2);
    // The reopened socket is bound and notifies.
    EXPECT_EQ(r.SendToSelf("again"), 5);
    ASSERT_TRUE(r.WaitForReceived(1));
    // The receiver sees the component's own port as the sender, which shows the reopened socket is
    // bound to port rather than to a new system-chosen one.
    EXPECT_EQ(r.received[0], (Datagram{"127.0.0.1", port, "again"}));

    EXPECT_EQ(TKQUDP().LocalPort(), 0); // a new instance starts from 0 again
    EXPECT_TRUE(r.errors.empty());
    // foreignSender stays false only if every handler call named this component as its sender.
    EXPECT_FALSE(r.foreignSender);
}

// SetActive(true) and SetActive(false) act like Open and Close, including no second OnReady while
// already active.
TEST(KQUDPOpen, ActivePropertyOpensAndCloses) {
    UdpRecorder r;
    r.udp->SetActive(true);
    EXPECT_TRUE(r.udp->Active());
    EXPECT_EQ(r.ready, 1);
    r.udp->SetActive(true);
    EXPECT_EQ(r.ready, 1);
    r.udp->SetActive(false);
    EXPECT_FALSE(r.udp->Active());
    EXPECT_EQ(r.closed, 1);
}

TEST(KQUDPOpen, OnSendFiresOnceTheSocketIsWritable) {
    UdpRecorder r;
    r.udp->Open();
    // OnSend arrives through the message loop, so the test pumps messages until the counter moves
    // rather than checking right after Open.
    EXPECT_TRUE(PumpUntil([&] { return r.sendReady > 0; }));
}

TEST(KQUDPOpen, DestroyingAnActiveComponentClosesItsSocketWithoutOnClose) {
    int closed = 0;
    auto udp = std::make_unique<TKQUDP>();
    udp->OnClose = [&](TKQUDP&) { ++closed; };
    udp->Open();
    const int port = udp->LocalPort();
    // Resetting the pointer destroys the component while it is still active; the expectation below
    // requires that this teardown skips OnClose.
    udp.reset();
    EXPECT_EQ(closed, 0);

    UdpRecorder next; // the port is free again
    // Binding the exact port of the destroyed component succeeds only if destruction really closed
    // its socket.
    next.udp->SetLocalPort(port);
    next.udp->Open();
    EXPECT_TRUE(next.udp->Active());
    EXPECT_TRUE(next.errors.empty());
}

TEST(KQUDPOpen, LocalIPChoosesTheBoundAddress) {
    for (const char* ip : {"", "0.0.0.0", "127.0.0.1"}) {
        SCOPED_TRACE(ip);
        UdpRecorder r;
        r.udp->SetLocalIP(ip);
        r.udp->Open();
        ASSERT_TRUE(r.udp->Active());
        r.SendToSelf("hello");
        ASSERT_TRUE(r.WaitForReceived(1));
        EXPECT_EQ(r.received[0].data, "hello");
    }
}

// A second component on a port in use: text 6 with the system's code, inactive, and
// able to open once the port is free.
TEST(KQUDPOpen, BindToABusyPortReportsAndLeavesTheComponentInactive) {
    // With a handler, the error is reported to it and the handler's cleared code stops a throw.
    // Without one, Open throws ESocketError, whose text carries the code suffix.
    for (bool withHandler : {true, false}) {
        SCOPED_TRACE(withHandler ? "handler clears the code" : "no handler");
        UdpRecorder first;
        first.udp->Open();
        const int port = first.udp->LocalPort();

        UdpRecorder second(withHandler);
        second.udp->SetLocalPort(port);
        const std::string raised =
            std::string(sBindError) + std::string(sErrorCodeSuffix) + std::to_string(WSAEADDRINUSE);
        if (withHandler) {
            second.udp->Open();
            EXPECT_EQ(second.errors,
                      (std::vector<ErrorReport>{
                          {std::string(sBindError) + std::string(sErrorFullStop), WSAEADDRINUSE}}));
        } else {
            try {
                second.udp->Open();
                ADD_FAILURE() << "no ESocketError";
            } catch (const ESocketError& e) {
                EXPECT_EQ(e.what(), raised);
            }
        }
        EXPECT_FALSE(second.udp->Active());
        EXPECT_EQ(second.ready, 0);
        // The requested port stays set on the failed component, so the later Open retries the same
        // number.
        EXPECT_EQ(second.udp->LocalPort(), port);
        EXPECT_EQ(second.udp->SendText("x", "127.0.0.1", port), 0);

        // Closing the first component frees the port, and second then opens on it with no further
        // setup.
        first.udp->Close();
        second.udp->Open();
        EXPECT_TRUE(second.udp->Active());
    }
}

} // namespace
} // namespace stvx::test
