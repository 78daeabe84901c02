// Error reports of the socket component: texts, OnError and ESocketError.
#include <gtest/gtest.h>

#include <functional>

#include "core/ExceptionReport.h"
#include "net/KQUDPTexts.h"
#include "tests/integration/net/UdpRecorder.h"

namespace stvx::test {
namespace {

std::string Reported(std::string_view text) {
    return std::string(text) + std::string(sErrorFullStop);
}

std::string Raised(std::string_view text, int code) {
    return std::string(text) + std::string(sErrorCodeSuffix) + std::to_string(code);
}

// The texts are stored as bytes; the system's own code page 936 table must agree.
TEST(KQUDPErrors, TextsAreTheCodePage936BytesOfTheirChineseWording) {
    const struct {
        std::string_view bytes;
        const wchar_t* text;
    } cases[] = {
        {sWSAStartupError, L"执行API函数'WSAStartup'时发生 Socket 错误"},
        {sWSACleanupError, L"执行API函数'WSACleanup'时发生 Socket 错误"},
        {sReceiveError, L"接收数据时发生 Socket 错误"},
        {sSendError, L"发送数据时发生 Socket 错误"},
        {sCreateSocketError, L"建立 Socket 时发生错误"},
        {sBindError, L"建立 UDP 监听时发生错误"},
        {sLocalPortActiveError, L"当 Socket 已激活时不能改变 LocalPort"},
        {sLocalIPActiveError, L"当 Socket 已激活时不能改变 LocalIP"},
        {sReUseAddressActiveError, L"当 Socket 已激活时不能改变 ReUseAddress"},
        {sErrorFullStop, L"。"},
        {sErrorCodeSuffix, L"，错误码："},
    };
    for (const auto& c : cases) {
        char buf[128] = {};
        int n = WideCharToMultiByte(936, 0, c.text, -1, buf, sizeof(buf), nullptr, nullptr);
        ASSERT_GT(n, 0);
        EXPECT_EQ(c.bytes, std::string_view(buf, n - 1));
    }
}

// The three properties that an active socket cannot change.
struct Guarded {
    const char* name;
    std::string_view text;
    std::function<void(TKQUDP&)> change;     // to a value different from the default
    std::function<void(TKQUDP&)> same;       // to the value it holds
    std::function<bool(const TKQUDP&)> kept; // still the default
};

const Guarded kGuarded[] = {
    {"LocalPort", sLocalPortActiveError, [](TKQUDP& u) { u.SetLocalPort(1); },
     [](TKQUDP& u) { u.SetLocalPort(u.LocalPort()); },
     [](const TKQUDP& u) { return u.LocalPort() != 1; }},
    {"LocalIP", sLocalIPActiveError, [](TKQUDP& u) { u.SetLocalIP("127.0.0.1"); },
     [](TKQUDP& u) { u.SetLocalIP("0.0.0.0"); },
     [](const TKQUDP& u) { return u.LocalIP() == "0.0.0.0"; }},
    {"ReUseAddress", sReUseAddressActiveError, [](TKQUDP& u) { u.SetReUseAddress(true); },
     [](TKQUDP& u) { u.SetReUseAddress(false); },
     [](const TKQUDP& u) { return !u.ReUseAddress(); }},
};

TEST(KQUDPErrors, SettersRefuseChangesWhileActiveAndKeepTheValue) {
    for (const auto& g : kGuarded) {
        SCOPED_TRACE(g.name);
        UdpRecorder r;
        r.udp->Open();
        g.same(*r.udp);
        EXPECT_TRUE(r.errors.empty());

        g.change(*r.udp); // the handler clears the code: reported, not raised
        EXPECT_EQ(r.errors, (std::vector<ErrorReport>{{Reported(g.text), -1}}));
        EXPECT_TRUE(g.kept(*r.udp));
        EXPECT_TRUE(r.udp->Active());

        r.udp->OnError = nullptr;
        try {
            g.change(*r.udp);
            ADD_FAILURE() << "no ESocketError";
        } catch (const ESocketError& e) {
            EXPECT_EQ(e.what(), Raised(g.text, -1));
        }
        EXPECT_TRUE(g.kept(*r.udp));

        r.udp->Close();
        g.change(*r.udp); // inactive: accepted
        EXPECT_FALSE(g.kept(*r.udp));
    }
}

// Whatever non-zero code the handler leaves, the exception shows the code as reported.
TEST(KQUDPErrors, AHandlerThatLeavesACodeGetsESocketErrorWithTheCodeAsPassedIn) {
    for (int leave : {5, -1, 10048}) {
        SCOPED_TRACE(leave);
        UdpRecorder r;
        r.leaveCode = leave;
        r.udp->Open();
        try {
            r.udp->SetLocalPort(r.udp->LocalPort() + 1);
            ADD_FAILURE() << "no ESocketError";
        } catch (const ESocketError& e) {
            EXPECT_EQ(e.what(), Raised(sLocalPortActiveError, -1));
        }
        EXPECT_EQ(r.errors, (std::vector<ErrorReport>{{Reported(sLocalPortActiveError), -1}}));
    }
}

// A notification that carries an error is reported (reads and writes) or dropped (other
// events), and never fires its event.
TEST(KQUDPErrors, NotificationsWithAnErrorAreReportedInsteadOfFired) {
    const struct {
        const char* name;
        WORD event;
        WORD error;
        std::vector<ErrorReport> reports;
    } cases[] = {
        {"read", FD_READ, WSAECONNRESET, {{Reported(sReceiveError), WSAECONNRESET}}},
        {"write", FD_WRITE, WSAENOBUFS, {{Reported(sSendError), WSAENOBUFS}}},
        {"close", FD_CLOSE, WSAECONNABORTED, {}},
    };
    UdpRecorder r;
    r.udp->Open();
    ASSERT_TRUE(PumpUntil([&] { return r.sendReady > 0; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        r.errors.clear();
        r.sendReady = 0;
        SendMessageW(r.udp->WindowHandle(), kSocketNotifyMessage, 0,
                     WSAMAKESELECTREPLY(c.event, c.error));
        EXPECT_EQ(r.errors, c.reports);
        EXPECT_TRUE(r.received.empty());
        EXPECT_EQ(r.sendReady, 0);
    }

    // Unhandled, the exception ends at the window procedure, which reports it; the component
    // goes on.
    std::vector<std::string> reported;
    ExceptionReporter previous =
        SetExceptionReporter([&](const std::exception& e) { reported.push_back(e.what()); });
    r.udp->OnError = nullptr;
    SendMessageW(r.udp->WindowHandle(), kSocketNotifyMessage, 0,
                 WSAMAKESELECTREPLY(FD_READ, WSAENETDOWN));
    SetExceptionReporter(std::move(previous));
    EXPECT_EQ(reported, std::vector<std::string>{Raised(sReceiveError, WSAENETDOWN)});
    r.SendToSelf("still here");
    ASSERT_TRUE(r.WaitForReceived(1));
    EXPECT_EQ(r.received[0].data, "still here");
}

// Without an error, a read notification fires OnReceive even while inactive (the read then
// finds nothing); a write notification fires OnSend only while active.
TEST(KQUDPNotify, NotificationsWithoutAnErrorFireTheirEvents) {
    const struct {
        bool active;
        WORD event;
        size_t receives;
        int sends;
    } cases[] = {
        {false, FD_READ, 1, 0},
        {false, FD_WRITE, 0, 0},
        {true, FD_WRITE, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", event " << c.event);
        UdpRecorder r;
        r.udp->SetActive(c.active);
        SendMessageW(r.udp->WindowHandle(), kSocketNotifyMessage, 0,
                     WSAMAKESELECTREPLY(c.event, 0));
        EXPECT_EQ(r.received.size(), c.receives);
        for (const auto& d : r.received)
            EXPECT_EQ(d.data, "");
        EXPECT_EQ(r.sendReady, c.sends);
        EXPECT_TRUE(r.errors.empty());
    }
}

} // namespace
} // namespace stvx::test
