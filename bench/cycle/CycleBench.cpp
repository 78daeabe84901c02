// Wall and CPU time of one check pass (CheckPass) over a list of fake servers, on the
// real Win32 environment with the form's socket, log and timers doing nothing: once while
// every server's process runs, once while none does (and no fake server runs at all). CPU time is
// this process's own (user and kernel); what the system spends on its behalf elsewhere is not in
// it.
//
//   cycle_bench [servers] [passes] [start budget in seconds]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/Stopwatch.h"
#include "core/CheckCycle.h"
#include "platform/MachineWin.h"
#include "core/CycleState.h"
#include "core/RecordText.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "core/SettingsOptions.h"
#include "process/uProcess.h"
#include "core/uTypes.h"

using namespace stvx;

namespace {

constexpr int kDefaultServers = 256;
constexpr int kDefaultPasses = 5;
// Starting a few hundred Wine processes is slow; the run goes on with those started by then.
constexpr int kDefaultStartBudgetSeconds = 300;
// Most missed checks tolerated: a missing process is counted, never started.
constexpr int32_t kNeverStart = 30;
constexpr uint32_t kAnyCpu = 1;

// User and kernel time of this process so far.
double CpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) / 10000.0; // 100 ns units
}

struct NullRows : IServerRows {
    void SetCell(int, int, const std::wstring&) override {}
    std::wstring Cell(int, int) const override { return {}; }
};

// The form's side does nothing: only the machine's work is measured.
struct NullShell : ICycleShell {
    void SendDatagram(const std::string&, const std::string&, int) override {}
    void SendSelfTest() override {}
    void EvaluateSelfTest() override {}
    IServerRows& Rows() override { return rows; }
    void AddServerLog(const std::wstring&, const std::wstring&) override {}
    void DisableTimer(TCycleTimer) override {}
    void ArmTimer(TCycleTimer, uint32_t) override {}
    NullRows rows;
};

void AddServer(TServerList& list, const std::wstring& exe, uint16_t port) {
    auto record = NewServerRecord();
    SetFieldText(record->ExecutableFile, exe);
    std::memcpy(record->IPAddress, "127.0.0.1", 9);
    record->Port = port;
    record->AffinityMask = kAnyCpu;
    list.Add(std::move(record));
}

// Mean wall and CPU milliseconds of `passes` check passes. Before each pass every miss
// count goes back to zero, so that no pass reaches the limit and starts a process.
void Measure(const char* what, TServerList& list, int passes) {
    NullShell shell;
    IMachine& machine = SystemMachine();
    CheckPass(list, machine, shell); // warm-up: first-touch costs of the process routines
    double wall = 0, cpu = 0;
    int starts = 0;
    for (int p = 0; p < passes; ++p) {
        for (int i = 0; i < list.Count(); ++i)
            list.Get(i)->LostCount = 0;
        const bench::Stopwatch watch;
        const double cpu0 = CpuMs();
        CheckPass(list, machine, shell);
        wall += watch.Ms();
        cpu += CpuMs() - cpu0;
        starts += StartsThisCycle;
    }
    int seen = 0;
    for (int i = 0; i < list.Count(); ++i)
        seen += list.Get(i)->LostCount == 0;
    std::printf("%-26s %3d servers: %8.1f ms wall, %8.1f ms CPU per pass (mean of %d); "
                "%d seen running\n",
                what, list.Count(), wall / passes, cpu / passes, passes, seen);
    if (starts)
        std::printf("  %d processes were started: the figures are not a plain pass\n", starts);
}

} // namespace

int main(int argc, char** argv) {
    const int servers = argc > 1 ? std::atoi(argv[1]) : kDefaultServers;
    const int passes = argc > 2 ? std::atoi(argv[2]) : kDefaultPasses;
    const double budgetMs = 1000.0 * (argc > 3 ? std::atoi(argv[3]) : kDefaultStartBudgetSeconds);
    uProcessInitialization();
    ProcessCheckTimes = kNeverStart;

    std::vector<std::unique_ptr<fakesrv::FakeServer>> running;
    TServerList live;
    const bench::Stopwatch starting;
    while (int(running.size()) < servers && starting.Ms() < budgetMs) {
        auto server = std::make_unique<fakesrv::FakeServer>();
        if (!server->Start(L"")) {
            std::printf("fake server %zu did not start\n", running.size());
            break;
        }
        AddServer(live, server->ExePath(), server->Port());
        running.push_back(std::move(server));
    }
    std::printf("%zu of %d fake servers started in %.1f s\n", running.size(), servers,
                starting.Seconds());
    SortServerIndex(live);
    Measure("processes running", live, passes);
    // Each miss compares the path with every listed process by file identity, so the
    // crowd above would dominate the second figure: the machine goes back to its own.
    running.clear();

    const fakesrv::TempFolder folder;
    TServerList stopped;
    for (int i = 0; i < servers; ++i) {
        const std::wstring exe =
            fakesrv::CopyFakeServer(folder.Path(), L"srv" + std::to_wstring(i) + L".exe");
        if (exe.empty()) {
            std::printf("copy %d failed\n", i);
            return 1;
        }
        AddServer(stopped, exe, static_cast<uint16_t>(27015 + i));
    }
    SortServerIndex(stopped);
    Measure("processes not running", stopped, passes);
    return 0;
}
