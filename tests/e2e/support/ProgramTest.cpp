/*
 * Runs the fixture's setup and cleanup. StartProgram starts the copied exe with its folder as
 * working directory. TearDown first ends the program through ShutDown, then tells every recorded
 * fake-server port to exit and waits for each server to go.
 */
#include "tests/e2e/support/ProgramTest.h"

#include "win/Handles.h"
#include "tests/e2e/support/ProgramWindows.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"

namespace stvx::test {

namespace {

constexpr DWORD kInfoTimeoutMs = 1000;
constexpr DWORD kExitTimeoutMs = 5000;

} // namespace

void ProgramTest::TearDown() {
    // The program is ended before its servers are told to exit.
    ShutDown(program_);
    EndFakeServers(serverPorts_);
}

void ProgramTest::StartProgram() {
    program_ = std::make_unique<Process>(folder_.Exe(), folder_.Path());
}

void EndFakeServers(const std::vector<uint16_t>& ports) {
    fakesrv::FakeClient client;
    for (uint16_t port : ports) {
        const auto info = client.Info(port, kInfoTimeoutMs);
        if (!info) continue;
        // The handle is opened before "exit" is sent, so the wait is on that very process even
        // once it has ended; SYNCHRONIZE is enough for WaitForSingleObject. If it cannot be
        // opened, the command still goes out, but nothing waits.
        const UniqueKernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, info->pid));
        client.Command(port, "exit", kInfoTimeoutMs);
        if (process) WaitForSingleObject(process.get(), kExitTimeoutMs);
    }
}

} // namespace stvx::test
