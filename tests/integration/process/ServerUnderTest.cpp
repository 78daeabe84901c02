/*
 * Starts a fake server through StartServerProcess, then asks it over UDP for its info answer until
 * it replies or kUpTimeoutMs passes. The pid in that answer opens the handle that Exited waits on
 * and that the destructor uses to end a server still running. The port comes from the constructor;
 * Start builds "-port <port>" from it, while StartExact replaces it with the caller's port.
 */
#include "tests/integration/process/ServerUnderTest.h"

namespace stvx::test {

namespace {
constexpr DWORD kPollMs = 250;
} // namespace

ServerUnderTest::~ServerUnderTest() {
    // A zero wait gives WAIT_TIMEOUT only while the process still runs; with no handle (the server
    // never answered) nothing is ended here.
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 1);
        // Bounded, so a process that ignores termination cannot hang the test.
        WaitForSingleObject(process_.get(), kExitTimeoutMs);
    }
}

DWORD ServerUnderTest::Start(const std::wstring& exe, const std::wstring& extra, bool hide,
                             DWORD affinity, TServerPriority priority) {
    const std::wstring params = L"-port " + std::to_wstring(port_) + extra;
    return StartExact(exe, params, port_, hide, affinity, priority);
}

DWORD ServerUnderTest::StartExact(const std::wstring& exe, const std::wstring& params,
                                  uint16_t port, bool hide, DWORD affinity,
                                  TServerPriority priority) {
    port_ = port;
    const DWORD result = StartServerProcess(exe, params, priority, hide, affinity);
    if (result != 0) return result;
    const ULONGLONG deadline = GetTickCount64() + kUpTimeoutMs;
    fakesrv::FakeClient client;
    // If each poll waits its full 250 ms, about 60 polls fit in the 15 s window.
    while (!info_ && GetTickCount64() < deadline)
        info_ = client.Info(port_, kPollMs);
    // The handle comes from the pid the server reports, so it exists only after an answer.
    if (info_) process_.reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, info_->pid));
    // The result stays that of the start even without an answer; callers check Info().
    return result;
}

bool ServerUnderTest::Exited(DWORD timeoutMs) const {
    return process_ && WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD_PTR OwnAffinity() {
    DWORD_PTR process = 0, system = 0;
    // The return value is ignored; on failure the mask stays 0.
    GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
    return process;
}

std::wstring OwnExe() {
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

} // namespace stvx::test
