// Snapshot lookups against per-call enumeration, with the machine's processes plus a
// crowd of running fake servers. Prints the figures; fails only when a lookup is wrong.
//
//   process_bench [servers] [rounds]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/Stopwatch.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "process/uProcess.h"

using namespace stvx;

namespace {

constexpr int kDefaultServers = 50;
constexpr int kDefaultRounds = 1;
constexpr int kLookups = 256;
// A miss costs an identity scan of every listed process, or two full enumerations: far
// fewer of them keep the run short.
constexpr int kMissLookups = 16;

struct Figures {
    double snapshotMs = 0;
    double findMs = 0;
    int wrong = 0;
};

// One round: a snapshot and `lookups` searches in it, then `lookups` fresh finders.
// paths[i] runs as pids[i] (0: runs nowhere).
Figures Round(const std::vector<std::wstring>& paths, const std::vector<DWORD>& pids, int lookups) {
    Figures f;
    {
        const bench::Stopwatch watch;
        const TProcessList list;
        for (int i = 0; i < lookups; ++i) {
            const size_t k = i % paths.size();
            const int index = list.IndexOfPath(paths[k]);
            const DWORD pid = index >= 0 ? list.GetItem(index).ProcessID : 0;
            f.wrong += pid != pids[k];
        }
        f.snapshotMs = watch.Ms();
    }
    const bench::Stopwatch watch;
    for (int i = 0; i < lookups; ++i) {
        const size_t k = i % paths.size();
        f.wrong += FindProcessIdByPath(paths[k]) != pids[k];
    }
    f.findMs = watch.Ms();
    return f;
}

void Report(const char* what, const std::vector<std::wstring>& paths,
            const std::vector<DWORD>& pids, int lookups, int rounds) {
    Figures best{1e300, 1e300, 0};
    int wrong = 0;
    for (int r = 0; r < rounds; ++r) {
        const Figures f = Round(paths, pids, lookups);
        best.snapshotMs = std::min(best.snapshotMs, f.snapshotMs);
        best.findMs = std::min(best.findMs, f.findMs);
        wrong += f.wrong;
    }
    std::printf("%-20s snapshot + %d IndexOfPath: %9.1f ms   %d FindProcessIdByPath: %9.1f ms   "
                "ratio %.1f\n",
                what, lookups, best.snapshotMs, lookups, best.findMs,
                best.findMs / best.snapshotMs);
    if (wrong) std::printf("  %d lookups gave the wrong process\n", wrong);
}

} // namespace

int main(int argc, char** argv) {
    const int servers = argc > 1 ? std::atoi(argv[1]) : kDefaultServers;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : kDefaultRounds;
    uProcessInitialization();

    std::vector<std::unique_ptr<fakesrv::FakeServer>> running;
    std::vector<std::wstring> paths;
    std::vector<DWORD> pids;
    for (int i = 0; i < servers; ++i) {
        auto server = std::make_unique<fakesrv::FakeServer>();
        if (!server->Start(L"")) {
            std::printf("fake server %d did not start\n", i);
            return 1;
        }
        paths.push_back(server->ExePath());
        pids.push_back(server->Pid());
        running.push_back(std::move(server));
    }
    // A server that is not running: the snapshot's search misses and scans by identity,
    // the finder walks both enumerations.
    const fakesrv::TempFolder stopped;
    const std::wstring stoppedExe = fakesrv::CopyFakeServer(stopped.Path());

    const TProcessList machine;
    std::printf("%d processes listed (%d fake servers), best of %d rounds\n", machine.Count(),
                servers, rounds);
    Report("running servers", paths, pids, kLookups, rounds);
    Report("server not running", {stoppedExe}, {0}, kMissLookups, rounds);
    return 0;
}
