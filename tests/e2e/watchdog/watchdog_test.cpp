// The watchdog doing its job for real: stvx.exe in a temporary program folder with a
// list of fake servers, judged by its log file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "tests/e2e/support/ProgramFiles.h"
#include "tests/e2e/support/ProgramFolder.h"
#include "tests/support/win/TempFolder.h"
#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "platform/ServerListFileWin.h"
#include "core/uTypes.h"

namespace stvx::test {
namespace {

// One listed server: its name is also the name of its subfolder and of its row in the list, while
// port and exe stay empty until SetUp fills them in.
struct ServerSpec {
    const wchar_t* name;
    const wchar_t* fakeOptions; // appended to the parameter line
    uint16_t port = 0;
    std::wstring exe;
};

std::wstring ParamsOf(const ServerSpec& s) {
    return L"+ip 127.0.0.1 -port " + std::to_wstring(s.port) + L" " + s.fakeOptions;
}

// Saves one record per spec into the folder under the program's list file name, so SetUp must have
// filled in each port and exe first; an affinity mask of 1 keeps every server on the first
// processor, and a failed save ends only this helper.
void WriteServerList(const std::wstring& folder, const std::vector<ServerSpec>& servers) {
    stvx::TServerList list;
    for (const ServerSpec& s : servers) {
        auto r = stvx::NewServerRecord();
        stvx::SetFieldText(r->ServerName, s.name);
        stvx::SetFieldText(r->ExecutableFile, s.exe);
        stvx::SetFieldText(r->Parameters, ParamsOf(s));
        r->AffinityMask = 1;
        list.Add(std::move(r));
    }
    stvx::TWinListFileSystem fs;
    ASSERT_TRUE(stvx::SaveServerList(list, fs, folder, stvx::ServerListFile));
}

// Writes short check settings into stvx.ini in the folder's STVX section, so hung or lost servers
// are noticed well within the tests' 30-second waits: one missed process check and two missed
// network checks are enough to restart.
void WriteSettings(const std::wstring& folder) {
    const std::wstring ini = folder + L"stvx.ini";
    const struct {
        const wchar_t* key;
        const wchar_t* value;
    } values[] = {{L"CheckInterval", L"2"},
                  {L"ProcessCheckTimes", L"1"},
                  {L"NetworkCheckTimes", L"2"},
                  {L"MaxStartCount", L"5"},
                  {L"EnableBoost", L"0"}};
    for (const auto& v : values)
        WritePrivateProfileStringW(L"STVX", v.key, v.value, ini.c_str());
}

class Watchdog : public ::testing::Test {
  protected:
    void SetUp() override {
        // Ports are picked first because each parameter line carries its port, and each copy gets
        // its own subfolder since all copies share the name hlds.exe.
        for (ServerSpec& s : servers_) {
            s.port = fakesrv::FreeUdpPort();
            const std::wstring sub = folder_.Path() + s.name + L"\\";
            CreateDirectoryW(sub.c_str(), nullptr);
            s.exe = fakesrv::CopyFakeServer(sub, L"hlds.exe");
        }
        WriteServerList(folder_.Path(), servers_);
        WriteSettings(folder_.Path());
        // Started last, once the list and settings the program reads are on disk.
        program_ = std::make_unique<Process>(folder_.Exe(), folder_.Path());
    }

    void TearDown() override {
        // The window is found by class and caption; the end-session query comes before the close
        // so the program ends as at logoff, and the test then waits up to 10 seconds for it to
        // exit.
        if (HWND hwnd = FindWindowW(L"TfrmStavrix.UnicodeClass", L"Stavrix v2.4")) {
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(hwnd, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &answer);
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
            program_->WaitForExit(10000);
        }
        // The servers outlive the program, so after it goes each one is sent an exit datagram on
        // its port, followed by a short pause for them to act on it.
        program_.reset();
        // The servers were started by the watchdog, not by the test: ask them to go.
        fakesrv::FakeClient client;
        for (const ServerSpec& s : servers_)
            client.Command(s.port, "exit", 500);
        Sleep(500);
    }

    // Rereads the month log until the line shows up or `ms` milliseconds pass.
    bool LogHas(const std::wstring& line, DWORD ms) {
        return WaitFor(
            [&] { return ReadMonthLog(folder_.Path()).find(line) != std::wstring::npos; }, ms);
    }

    ProgramFolder folder_;
    std::vector<ServerSpec> servers_ = {
        {L"Alpha", L"-fakeproto source"},
        {L"Bravo", L"-fakeproto goldsrc47 -fakesilent"},
        {L"Charlie", L"-fakeproto source -fakefatal Boom"},
        {L"Delta", L"-fakeproto source -fakechallenge"},
    };
    std::unique_ptr<Process> program_;
};

TEST_F(Watchdog, StartsServersAndRestartsTheFailingOnes) {
    // Every server must be started before the failure checks: Charlie ends with a fatal error
    // named Boom, and Bravo is silent so its network checks fail.
    for (const ServerSpec& s : servers_)
        EXPECT_TRUE(LogHas(std::wstring(s.name) + L": Starting server", 30000)) << s.name;

    EXPECT_TRUE(LogHas(L"Charlie: Restarting. Reason: Fatal error - Boom", 30000));
    EXPECT_TRUE(LogHas(L"Bravo: Restarting. Reason: No network response", 30000));

    fakesrv::FakeClient client;
    // Alpha is healthy until told to crash, which the watchdog must see as a lost process.
    client.Command(servers_[0].port, "crash", 1000);
    EXPECT_TRUE(LogHas(L"Alpha: Restarting. Reason: Process lost", 30000));

    // A healthy server that answers with a challenge first is never taken for hung.
    const std::wstring log = ReadMonthLog(folder_.Path());
    // Read only after every other wait, so the check covers the whole run.
    EXPECT_EQ(log.find(L"Delta: Restarting"), std::wstring::npos)
        << std::string(log.begin(), log.end());
}

} // namespace
} // namespace stvx::test
