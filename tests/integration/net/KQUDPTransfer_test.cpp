// Datagrams sent and received through the socket component on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/integration/net/UdpRecorder.h"

namespace stvx::test {
namespace {

using namespace std::string_literals;

TEST(KQUDPTransfer, DatagramToTheOwnPortComesBackWithItsSender) {
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"text", "selftest"},
        {"empty", ""},
        {"zero bytes inside", "\0a\0\0b\0"s},
        {"query with high bytes", "\xFF\xFF\xFF\xFFTSource Engine Query\0"s},
        {"large", std::string(8000, 'q')},
    };
    UdpRecorder r;
    r.udp->Open();
    const int port = r.udp->LocalPort();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.received.clear();
        EXPECT_EQ(r.SendToSelf(c.data), static_cast<int>(c.data.size()));
        ASSERT_TRUE(r.WaitForReceived(1));
        EXPECT_EQ(r.received[0], (Datagram{"127.0.0.1", port, c.data}));
    }
    EXPECT_FALSE(r.foreignSender);
}

// Sent before any message is dispatched, so all three are queued when the first
// notification is handled; each event reads exactly one, the oldest, cut to its length.
TEST(KQUDPTransfer, QueuedDatagramsAreReadOnePerReceiveEvent) {
    const std::vector<std::string> sent = {"first", "the second, longer", "3rd"};
    UdpRecorder r;
    r.udp->Open();
    for (const auto& d : sent)
        r.SendToSelf(d);
    ASSERT_TRUE(r.WaitForReceived(sent.size()));
    PumpFor(200); // any further event would read nothing, but there should be none
    std::vector<std::string> got;
    for (const auto& d : r.received)
        got.push_back(d.data);
    EXPECT_EQ(got, sent);
}

// Only dotted numeric addresses and the broadcast address are sent to; a refused host
// gives 0 and sends nothing (a marker sent after it arrives without it).
TEST(KQUDPTransfer, HostNamesAreNeverSentTo) {
    const struct {
        const char* host;
        bool refused;
    } cases[] = {
        {"localhost", true},  {"stavrix.invalid", true},  {"127.0.0.1:27015", true},
        {"127.0.0.1", false}, {"255.255.255.255", false}, // broadcast: allowed, whatever the
                                                          // network makes of it
    };
    UdpRecorder r;
    r.udp->Open();
    const int port = r.udp->LocalPort();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        const std::string text = c.refused ? "refused" : "allowed";
        const int result = r.udp->SendText(text, c.host, port);
        // Sent whole, or not at all: an error result would mean broadcast was not allowed.
        EXPECT_EQ(result, c.refused ? 0 : static_cast<int>(text.size()));
    }
    r.SendToSelf("marker");
    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(r.received.begin(), r.received.end(),
                           [](const Datagram& d) { return d.data == "marker"; });
    }));
    for (const auto& d : r.received)
        EXPECT_NE(d.data, "refused");
}

TEST(KQUDPTransfer, NothingIsSentWhileInactive) {
    UdpRecorder listener;
    listener.udp->Open();
    UdpRecorder r;
    EXPECT_EQ(r.udp->SendText("x", "127.0.0.1", listener.udp->LocalPort()), 0);
    r.udp->Open();
    r.udp->Close();
    EXPECT_EQ(r.udp->SendText("x", "127.0.0.1", listener.udp->LocalPort()), 0);
    PumpFor(100);
    EXPECT_TRUE(listener.received.empty());
}

// A read with nothing queued (or on a closed socket) neither blocks nor fails loudly.
TEST(KQUDPTransfer, ReadingWithNothingQueuedGivesEmptyData) {
    UdpRecorder r;
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "closed");
        if (open)
            r.udp->Open();
        else
            r.udp->Close();
        std::string ip = "stale", data = "stale";
        int port = 99;
        r.udp->ReceiveText(ip, port, data);
        EXPECT_EQ(data, "");
        EXPECT_EQ(r.udp->GetReceiveLength(), 0);
    }
}

} // namespace
} // namespace stvx::test
