// Copies of the fake server started through StartServerProcess, for the process tests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "win/Handles.h"
#include "process/uProcess.h"

namespace stvx::test {

constexpr DWORD kUpTimeoutMs = 15000;
constexpr DWORD kExitTimeoutMs = 5000;

// A throw-away folder holding one copy of fakesrv.exe.
struct ServerFolder {
    explicit ServerFolder(const std::wstring& name = L"fakesrv.exe")
        : exe(fakesrv::CopyFakeServer(folder.Path(), name)) {}
    fakesrv::TempFolder folder;
    std::wstring exe;
};

// One server process started by StartServerProcess and talked to over UDP; ended when
// the owner goes, if it still runs. Declare it after the folder that holds its file.
class ServerUnderTest {
  public:
    ServerUnderTest() : port_(fakesrv::FreeUdpPort()) {}
    ServerUnderTest(const ServerUnderTest&) = delete;
    ServerUnderTest& operator=(const ServerUnderTest&) = delete;
    ~ServerUnderTest();

    // StartServerProcess(exe, "-port <Port()>" + extra, ...), then waits for the server's
    // answer. The result of StartServerProcess; Info() is empty when it never answered.
    DWORD Start(const std::wstring& exe, const std::wstring& extra = L"", bool hide = true,
                DWORD affinity = 0, TServerPriority priority = spNormal);
    // The same with exactly `params`; the server must answer on `port`.
    DWORD StartExact(const std::wstring& exe, const std::wstring& params, uint16_t port, bool hide,
                     DWORD affinity, TServerPriority priority);

    uint16_t Port() const { return port_; }
    const std::optional<fakesrv::FakeInfo>& Info() const { return info_; }
    DWORD Pid() const { return info_ ? info_->pid : 0; }
    // A fresh "FAKE info" answer (the affinity or priority as it is now). Each question
    // goes out from a socket of its own: late answers to the start-up polls would
    // otherwise be taken for the answer.
    std::optional<fakesrv::FakeInfo> Ask() { return fakesrv::FakeClient().Info(port_); }
    // Sends "FAKE <command>"; true when the server confirmed it.
    bool Command(const std::string& command) {
        return fakesrv::FakeClient().Command(port_, command);
    }
    bool Exited(DWORD timeoutMs) const;

  private:
    uint16_t port_;
    std::optional<fakesrv::FakeInfo> info_;
    UniqueKernelHandle process_;
};

// The mask of the CPUs this process may run on (a new process inherits it).
DWORD_PTR OwnAffinity();

// This test program's own executable path.
std::wstring OwnExe();

} // namespace stvx::test
