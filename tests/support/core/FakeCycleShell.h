// The main form's side of the check cycle in memory: what the cycle sent, showed, logged
// and armed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CycleShell.h"
#include "tests/support/core/FakeRows.h"

namespace stvx::test {

// Each SendDatagram call is kept whole, so tests can check both the payload and where it went.
struct SentDatagram {
    std::string data, host;
    int port;
};

struct TimerState {
    bool enabled = false;
    uint32_t interval = 0;
};

// Every call from the cycle is only recorded. The timer calls just set the flags of checkTimer or
// timeOutTimer and nothing fires on its own, so tests drive each pass by hand.
class FakeCycleShell : public ICycleShell {
  public:
    // When set, EvaluateSelfTest still counts the call and then throws, so a test can see how the
    // cycle copes with a failing evaluation.
    bool evaluationThrows = false;

    std::vector<SentDatagram> sent;
    std::vector<std::wstring> log;
    FakeRows rows;
    int selfTestsSent = 0;
    int selfTestsEvaluated = 0;
    TimerState checkTimer, timeOutTimer;

    void SendDatagram(const std::string& data, const std::string& host, int port) override {
        sent.push_back({data, host, port});
    }
    void SendSelfTest() override { ++selfTestsSent; }
    void EvaluateSelfTest() override {
        ++selfTestsEvaluated;
        if (evaluationThrows) throw std::runtime_error("socket");
    }

    IServerRows& Rows() override { return rows; }
    void AddServerLog(const std::wstring& name, const std::wstring& message) override {
        log.push_back(name + L": " + message);
    }

    void DisableTimer(TCycleTimer timer) override { Timer(timer).enabled = false; }
    void ArmTimer(TCycleTimer timer, uint32_t ms) override {
        Timer(timer).interval = ms;
        Timer(timer).enabled = true;
    }
    // Any timer other than Check maps to timeOutTimer.
    TimerState& Timer(TCycleTimer timer) {
        return timer == TCycleTimer::Check ? checkTimer : timeOutTimer;
    }
};

} // namespace stvx::test
