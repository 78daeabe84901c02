// The watchdog doing its job for real: stvx.exe in a temporary program folder with a
// list of fake servers, judged by its log file.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ServerRows.h"
#include "tests/e2e/support/ProgramTest.h"
#include "tests/e2e/support/ProgramWindows.h"
#include "tests/e2e/support/RemoteListView.h"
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

// A game update lands while its server runs: the running executable is renamed aside and
// a new one takes its place. The server, listed by another spelling of its path (forward
// slashes), still runs from that path: it is neither restarted nor started a second time.
class ReplacedExecutable : public ProgramTest {
  protected:
    void SetUp() override {
        port_ = fakesrv::FreeUdpPort();
        folderOfServer_ = folder_.Path() + L"Echo\\";
        CreateDirectoryW(folderOfServer_.c_str(), nullptr);
        exe_ = fakesrv::CopyFakeServer(folderOfServer_, L"hlds.exe");
        std::wstring listed = exe_;
        for (wchar_t& c : listed)
            if (c == L'\\') c = L'/';
        ASSERT_TRUE(WriteServerList(
            folder_.Path(),
            {{L"Echo", listed,
              L"+ip 127.0.0.1 -port " + std::to_wstring(port_) + L" -fakeproto source"}}));
        WriteSettings(folder_.Path(), {{L"CheckInterval", L"2"},
                                       {L"ProcessCheckTimes", L"1"},
                                       {L"NetworkCheckTimes", L"2"},
                                       {L"EnableBoost", L"0"}});
        serverPorts_.push_back(port_);
        StartProgram();
    }

    uint16_t port_ = 0;
    std::wstring folderOfServer_, exe_;
};

TEST_F(ReplacedExecutable, TheRunningServerIsNotStartedAgain) {
    ASSERT_TRUE(LogHas(L"Echo: Starting server", 30000));
    // Seen running by a pass, which has read the identity of the old file.
    const HWND main = WaitForWindow(program_->Id(), kMainClass, kMainCaption);
    ASSERT_NE(main, nullptr);
    const HWND list = FindDescendant(main, WC_LISTVIEWW);
    ASSERT_TRUE(
        WaitFor([&] { return ListViewCell(list, 0, colProcessStatus) == L"Normal"; }, 30000));
    ASSERT_TRUE(MoveFileW(exe_.c_str(), (folderOfServer_ + L"hlds-old.exe").c_str()));
    ASSERT_EQ(fakesrv::CopyFakeServer(folderOfServer_, L"hlds.exe"), exe_);

    EXPECT_FALSE(LogHas(L"Echo: Restarting", 9000)) << "three passes and more";
    const std::wstring log = ReadMonthLog(folder_.Path());
    // A second start of a server seen running is logged as a restart.
    EXPECT_EQ(CountOf(log, L"Echo: Starting server") + CountOf(log, L"Echo: Restarting"), 1)
        << std::string(log.begin(), log.end());
}

} // namespace
} // namespace stvx::test
