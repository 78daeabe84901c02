#include "core/SelfTest.h"

#include <gtest/gtest.h>

#include "core/AnswerHandler.h"
#include "core/CycleState.h"
#include "tests/support/core/ProgramState.h"
#include "tests/support/core/QueryFakes.h"

namespace stvx::test {
namespace {

class SelfTestTest : public ::testing::Test {
  protected:
    // SelfTestPending and SelfTestFailures are shared core state; without the reset, one test's
    // count would carry into the next.
    void SetUp() override { ResetCoreState(); }
    // One cycle: the check pass sends, the echo may come back, the timeout pass evaluates.
    void Cycle(bool echoed) {
        SelfTestPending = true;
        SendSelfTest(socket);
        if (echoed) {
            // The last sent datagram is handed back with its own host and port, as if it had been
            // received.
            const auto& d = socket.sent.back();
            HandleQueryDatagram(servers, shell, d.host, d.port, d.data);
        }
        if (SelfTestPending) EvaluateSelfTest(socket, status);
    }

    TServerList servers;
    FakeRows rows;
    FakeSocket socket;
    FakeStatus status;
    // The last argument returns an empty wide string for any text it is given.
    TAnswerShell shell{rows, socket, status, [](std::string_view) { return std::wstring(); }};
};

TEST_F(SelfTestTest, SendsTheDatagramToItsOwnPort) {
    SendSelfTest(socket);
    EXPECT_EQ(socket.sent, (std::vector<FakeSocket::Sent>{{"selftest", "127.0.0.1", 50000}}));
}

TEST_F(SelfTestTest, ThreeMissesReopenAndTheFourthReplaces) {
    const int firstPort = socket.port;
    const struct {
        std::wstring status;
        std::vector<std::string> calls;
        int failures;
    } misses[] = {
        {L"Network Status Self Test: Timeout(1/3)", {"close", "open"}, 1},
        {L"Network Status Self Test: Timeout(2/3)", {"close", "open"}, 2},
        {L"Network Status Self Test: Timeout(3/3)", {"close", "open"}, 3},
        {L"Network Status Self Test: Reinitialize", {"recreate"}, 0},
    };
    for (const auto& m : misses) {
        SCOPED_TRACE(m.failures);
        socket.calls.clear();
        Cycle(false);
        EXPECT_EQ(status.shown.back(), m.status);
        EXPECT_EQ(socket.calls, m.calls);
        EXPECT_EQ(SelfTestFailures, m.failures);
        EXPECT_TRUE(SelfTestPending); // only an echo or the next check pass changes it
    }
    // The next self-test goes to the new socket's port, and its echo is recognised there.
    Cycle(true);
    // Recreate moved the fake port up by one, so this echo counts only if it is sent to, and
    // recognised at, the new port.
    EXPECT_NE(socket.sent.back().port, firstPort);
    EXPECT_EQ(socket.sent.back().port, socket.port);
    EXPECT_EQ(status.shown.back(), L"Network Status Self Test: Normal");
}

TEST_F(SelfTestTest, AnEchoResetsTheCount) {
    Cycle(false);
    Cycle(false);
    Cycle(true);
    EXPECT_EQ(SelfTestFailures, 0);
    EXPECT_FALSE(SelfTestPending);
    // After the echo, the count starts again from 1.
    Cycle(false);
    EXPECT_EQ(status.shown, (std::vector<std::wstring>{
                                L"Network Status Self Test: Timeout(1/3)",
                                L"Network Status Self Test: Timeout(2/3)",
                                L"Network Status Self Test: Normal",
                                L"Network Status Self Test: Timeout(1/3)",
                            }));
}

TEST_F(SelfTestTest, NothingHappensWhileNoSelfTestIsPending) {
    EvaluateSelfTest(socket, status);
    EXPECT_EQ(SelfTestFailures, 0);
    EXPECT_TRUE(socket.calls.empty());
    EXPECT_TRUE(status.shown.empty());
}

} // namespace
} // namespace stvx::test
