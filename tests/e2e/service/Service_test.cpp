// stvx.exe as the Windows service of the test prefix's real control manager: registered
// by its switches, started and stopped by the manager, judged by what it does in its
// program folder. Wine starts services as the Unix user, so the service's account is set
// to that user's name for the process to recognise itself.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/support/ProgramFiles.h"
#include "tests/e2e/support/ProgramFolder.h"
#include "tests/e2e/support/ProgramTest.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "tests/fixtures/scm/ScmSupport.h"
#include "tests/support/win/TempFolder.h"

namespace stvx::test {
namespace {

bool RunToEnd(const ProgramFolder& folder, const wchar_t* args) {
    Process program(folder.Exe(), folder.Path(), args);
    return program.WaitForExit(60000);
}

class ServiceRun : public ::testing::Test {
  protected:
    bool LogHas(const std::wstring& line, DWORD ms) {
        return WaitForLogLine(folder_.Path(), line, ms);
    }

    // The service goes first, then the server it started, then the folder.
    void TearDown() override {
        scm::Cleanup::Remove();
        if (port_) EndFakeServers({port_});
    }

    scm::Cleanup cleanup_;
    ProgramFolder folder_;
    uint16_t port_ = 0;
};

TEST_F(ServiceRun, TheSwitchesRegisterAndRemoveTheService) {
    ASSERT_TRUE(RunToEnd(folder_, L"-install -silent"));
    scm::Config config;
    ASSERT_TRUE(scm::ReadConfig(config));
    EXPECT_EQ(config.serviceType, DWORD(SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS));
    EXPECT_EQ(config.startType, DWORD(SERVICE_AUTO_START));
    EXPECT_EQ(config.errorControl, DWORD(SERVICE_ERROR_NORMAL));
    EXPECT_EQ(config.binaryPath, L"\"" + folder_.Exe() + L"\"");
    EXPECT_EQ(config.account, L"LocalSystem");
    EXPECT_EQ(config.displayName, L"Stavrix");
    // The registration run went through the start steps first.
    EXPECT_NE(GetFileAttributesW((folder_.Path() + L"stvx.l24").c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(RunToEnd(folder_, L"/UNINSTALL /SILENT"));
    EXPECT_TRUE(scm::WaitUntilGone(20000));
}

TEST_F(ServiceRun, ABackslashSwitchRegistersNothingAndTheProcessEndsAfterItsStart) {
    ASSERT_TRUE(RunToEnd(folder_, L"\\install"));
    EXPECT_FALSE(scm::Exists());
    EXPECT_NE(GetFileAttributesW((folder_.Path() + L"stvx.l24").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(ServiceRun, WatchesItsServersUntilTheManagerStopsIt) {
    // One fake server in the program folder's list, checked every two seconds.
    const uint16_t port = port_ = fakesrv::FreeUdpPort();
    CreateDirectoryW((folder_.Path() + L"Alpha\\").c_str(), nullptr);
    const std::wstring exe = fakesrv::CopyFakeServer(folder_.Path() + L"Alpha\\", L"hlds.exe");
    ASSERT_TRUE(WriteServerList(folder_.Path(), {{L"Alpha", exe,
                                                  L"+ip 127.0.0.1 -port " + std::to_wstring(port) +
                                                      L" -fakeproto source"}}));
    const std::wstring ini = folder_.Path() + L"stvx.ini";
    WriteSettings(folder_.Path(), {{L"CheckInterval", L"2"}, {L"ProcessCheckTimes", L"1"}});

    ASSERT_TRUE(RunToEnd(folder_, L"-install -silent"));
    // Another account than LocalSystem is only allowed to a service that is not interactive.
    ASSERT_TRUE(scm::Reconfigure(scm::UserName().c_str(), L"", SERVICE_WIN32_OWN_PROCESS));
    ASSERT_TRUE(scm::Start());
    ASSERT_TRUE(scm::WaitForState(SERVICE_RUNNING, 30000));

    EXPECT_TRUE(LogHas(L"Alpha: Starting server", 30000));
    fakesrv::FakeClient client;
    ASSERT_TRUE(WaitFor([&] { return client.Info(port).has_value(); }, 30000));
    client.Command(port, "exit", 1000);
    EXPECT_TRUE(LogHas(L"Alpha: Restarting. Reason: Process lost", 30000));
    ASSERT_TRUE(WaitFor([&] { return client.Info(port).has_value(); }, 30000))
        << "the server was started again";

    const std::string listBefore = ReadBytes(folder_.Path() + L"stvx.l24");
    const std::string iniBefore = ReadBytes(ini);
    const HANDLE service = OpenProcess(SYNCHRONIZE, FALSE, scm::ProcessId());
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(scm::Stop());
    EXPECT_EQ(WaitForSingleObject(service, 10000), WAIT_OBJECT_0) << "the process ends";
    CloseHandle(service);
    EXPECT_TRUE(scm::WaitForState(SERVICE_STOPPED, 10000));
    EXPECT_EQ(ReadBytes(folder_.Path() + L"stvx.l24"), listBefore);
    EXPECT_EQ(ReadBytes(ini), iniBefore);

    ASSERT_TRUE(RunToEnd(folder_, L"-uninstall -silent"));
    EXPECT_TRUE(scm::WaitUntilGone(20000));
}

} // namespace
} // namespace stvx::test
