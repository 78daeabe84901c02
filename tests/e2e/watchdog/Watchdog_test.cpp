// The watchdog doing its job for real: stvx.exe in a temporary program folder with a
// list of fake servers, judged by its log file.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ServerRows.h"
#include "tests/e2e/support/Input.h"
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
// a new one takes its place. Echo is listed by another spelling of its path (forward
// slashes), Foxtrot as its process reports it; both still run from those paths.
class ReplacedExecutable : public ProgramTest {
  protected:
    struct Server {
        std::wstring name, folder, exe;
        uint16_t port;
    };

    void SetUp() override {
        std::vector<ListedServer> listed;
        for (const wchar_t* name : {L"Echo", L"Foxtrot"}) {
            Server s{name, folder_.Path() + name + L"\\", L"", fakesrv::FreeUdpPort()};
            CreateDirectoryW(s.folder.c_str(), nullptr);
            s.exe = fakesrv::CopyFakeServer(s.folder, L"hlds.exe");
            std::wstring path = s.exe;
            if (s.name == L"Echo")
                for (wchar_t& c : path)
                    if (c == L'\\') c = L'/';
            listed.push_back(
                {s.name, path,
                 L"+ip 127.0.0.1 -port " + std::to_wstring(s.port) + L" -fakeproto source"});
            serverPorts_.push_back(s.port);
            servers_.push_back(s);
        }
        ASSERT_TRUE(WriteServerList(folder_.Path(), listed));
        WriteSettings(folder_.Path(), {{L"CheckInterval", L"2"},
                                       {L"ProcessCheckTimes", L"1"},
                                       {L"NetworkCheckTimes", L"2"},
                                       {L"EnableBoost", L"0"}});
        StartProgram();
        // Seen running by a pass, which has read the identity of Echo's file.
        const HWND main = WaitForWindow(program_->Id(), kMainClass, kMainCaption);
        ASSERT_NE(main, nullptr);
        list_ = FindDescendant(main, WC_LISTVIEWW);
        for (int row : {0, 1})
            ASSERT_TRUE(WaitFor([&] { return Status(row) == L"Normal"; }, 30000)) << row;
    }

    std::wstring Status(int row) const { return ListViewCell(list_, row, colProcessStatus); }

    // Echo's popup menu, and its first item, Pause or Unpause, whichever is offered.
    void TogglePause() {
        RightClick(ListViewRowPoint(list_, 0));
        ASSERT_NE(WaitForWindow(program_->Id(), L"#32768", nullptr), nullptr);
        PressKey('P');
    }

    // The update: the running file renamed aside, a new copy in its place.
    static void Update(const Server& s) {
        ASSERT_TRUE(MoveFileW(s.exe.c_str(), (s.folder + L"hlds-old.exe").c_str()));
        ASSERT_EQ(fakesrv::CopyFakeServer(s.folder, L"hlds.exe"), s.exe);
    }
    static void RollBack(const Server& s) {
        ASSERT_TRUE(DeleteFileW(s.exe.c_str()));
        ASSERT_TRUE(MoveFileW((s.folder + L"hlds-old.exe").c_str(), s.exe.c_str()));
    }

    // Every start of the server: the first is logged as a start, a second one as a restart.
    int Starts(const Server& s, const std::wstring& log) const {
        return CountOf(log, s.name + L": Starting server") + CountOf(log, s.name + L": Restarting");
    }

    std::vector<Server> servers_;
    HWND list_ = nullptr;
};

TEST_F(ReplacedExecutable, TheRunningServerIsNotStartedAgain) {
    const Server& echo = servers_[0];
    Update(echo);
    EXPECT_FALSE(LogHas(L"Echo: Restarting", 9000)) << "three passes and more";
    const std::wstring log = ReadMonthLog(folder_.Path());
    EXPECT_EQ(Starts(echo, log), 1) << std::string(log.begin(), log.end());
}

// Echo is paused over an update that is rolled back, while Foxtrot, updated too, stops:
// its lookup reads the running processes' files again, Echo's new file among them. Once
// resumed, Echo is still found running from its old file.
TEST_F(ReplacedExecutable, AServerResumedAfterARollbackIsNotStartedAgain) {
    const Server &echo = servers_[0], &foxtrot = servers_[1];
    TogglePause();
    ASSERT_TRUE(WaitFor([&] { return Status(0) == L"Paused Monitor"; }, 10000));
    Update(echo);
    Update(foxtrot);
    fakesrv::FakeClient client;
    client.Command(foxtrot.port, "exit", 1000);
    ASSERT_TRUE(LogHas(L"Foxtrot: Restarting", 30000));
    RollBack(echo);
    TogglePause();
    ASSERT_TRUE(WaitFor([&] { return Status(0) != L"Paused Monitor"; }, 10000));

    EXPECT_FALSE(LogHas(L"Echo: Restarting", 9000)) << "three passes and more";
    EXPECT_EQ(Status(0), L"Normal");
    const std::wstring log = ReadMonthLog(folder_.Path());
    EXPECT_EQ(Starts(echo, log), 1) << std::string(log.begin(), log.end());
}

} // namespace
} // namespace stvx::test
