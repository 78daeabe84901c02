// The watchdog doing its job for real: stvx.exe in a temporary program folder with a
// list of fake servers, judged by its log file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/ProgramTest.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"

namespace stvx::test {
namespace {

struct ServerSpec {
    const wchar_t* name;
    const wchar_t* fakeOptions; // appended to the parameter line
    uint16_t port = 0;
    std::wstring exe;
};

std::wstring ParamsOf(const ServerSpec& s) {
    return L"+ip 127.0.0.1 -port " + std::to_wstring(s.port) + L" " + s.fakeOptions;
}

class Watchdog : public ProgramTest {
  protected:
    void SetUp() override {
        std::vector<ListedServer> listed;
        for (ServerSpec& s : servers_) {
            s.port = fakesrv::FreeUdpPort();
            const std::wstring sub = folder_.Path() + s.name + L"\\";
            CreateDirectoryW(sub.c_str(), nullptr);
            s.exe = fakesrv::CopyFakeServer(sub, L"hlds.exe");
            listed.push_back({s.name, s.exe, ParamsOf(s)});
            // The servers are started by the watchdog, not by the test: they are asked to go.
            serverPorts_.push_back(s.port);
        }
        ASSERT_TRUE(WriteServerList(folder_.Path(), listed));
        WriteSettings(folder_.Path(), {{L"CheckInterval", L"2"},
                                       {L"ProcessCheckTimes", L"1"},
                                       {L"NetworkCheckTimes", L"2"},
                                       {L"MaxStartCount", L"5"},
                                       {L"EnableBoost", L"0"}});
        StartProgram();
    }

    std::vector<ServerSpec> servers_ = {
        {L"Alpha", L"-fakeproto source"},
        {L"Bravo", L"-fakeproto goldsrc47 -fakesilent"},
        {L"Charlie", L"-fakeproto source -fakefatal Boom"},
        {L"Delta", L"-fakeproto source -fakechallenge"},
    };
};

TEST_F(Watchdog, StartsServersAndRestartsTheFailingOnes) {
    for (const ServerSpec& s : servers_)
        EXPECT_TRUE(LogHas(std::wstring(s.name) + L": Starting server", 30000)) << s.name;

    EXPECT_TRUE(LogHas(L"Charlie: Restarting. Reason: Fatal error - Boom", 30000));
    EXPECT_TRUE(LogHas(L"Bravo: Restarting. Reason: No network response", 30000));

    fakesrv::FakeClient client;
    client.Command(servers_[0].port, "crash", 1000);
    EXPECT_TRUE(LogHas(L"Alpha: Restarting. Reason: Process lost", 30000));

    // A healthy server that answers with a challenge first is never taken for hung.
    const std::wstring log = ReadMonthLog(folder_.Path());
    EXPECT_EQ(log.find(L"Delta: Restarting"), std::wstring::npos)
        << std::string(log.begin(), log.end());
}

} // namespace
} // namespace stvx::test
