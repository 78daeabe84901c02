// The lookups of one check pass for listed servers that do not run, among a crowd of
// running processes: one snapshot, then IndexOfPath for each stopped server's executable
// (each one a copy of the fake server that exists but runs nowhere). Every lookup misses
// the text search and falls to the identity scan, the costliest path of a pass.
//
//   miss_bench <running> <stopped> <passes> [other build's miss_bench.exe]
//       starts <running> fake servers and makes <stopped> copies, measures the passes,
//       then, when given, has the other build measure one such pass on the same machine.
//   miss_bench --passes <folder> <stopped> <passes> <result file>
//       measures passes over <folder>\srv<k>.exe and writes their milliseconds to the file.
//
// Prints the figures; fails only when a lookup finds a process.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "bench/Stopwatch.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "platform/MachineWin.h"
#include "process/uProcess.h"

using namespace stvx;

namespace {

constexpr int kStartRetries = 8;

std::wstring StoppedExe(const std::wstring& folder, int k) {
    return folder + L"\\srv" + std::to_wstring(k) + L".exe";
}

// Milliseconds of one pass, or a negative figure when a stopped server was found running.
// The snapshot is the check pass's own, so whatever the machine keeps between passes
// serves it as it would serve the program.
double Pass(const std::wstring& folder, int stopped) {
    const bench::Stopwatch pass;
    const auto snapshot = SystemMachine().TakeProcessSnapshot();
    const double taken = pass.Ms();
    int found = 0;
    for (int k = 0; k < stopped; ++k)
        found += snapshot->IndexOfPath(StoppedExe(folder, k)) >= 0;
    const double total = pass.Ms();
    std::printf("  snapshot %.1f ms, %d stopped servers looked up %.1f ms: pass %.1f ms\n", taken,
                stopped, total - taken, total);
    return found ? -1 : total;
}

// The passes' figures, one per line; each pass after the first may find what the earlier
// ones left.
std::vector<double> Passes(const std::wstring& folder, int stopped, int passes) {
    std::vector<double> ms;
    for (int p = 0; p < passes; ++p)
        ms.push_back(Pass(folder, stopped));
    return ms;
}

int PassesToFile(const std::wstring& folder, int stopped, int passes,
                 const std::wstring& resultFile) {
    const std::vector<double> ms = Passes(folder, stopped, passes);
    FILE* out = _wfopen(resultFile.c_str(), L"w");
    if (!out) return 1;
    bool failed = false;
    for (double m : ms) {
        std::fprintf(out, "%.1f\n", m);
        failed |= m < 0;
    }
    std::fclose(out);
    return failed;
}

// The other build's figure for the same pass, measured in a process of its own while this
// one keeps the crowd running; negative when it failed.
std::vector<double> OtherBuildPasses(const std::wstring& otherExe, const std::wstring& folder,
                                     int stopped, int passes) {
    const std::wstring result = folder + L"\\other-result.txt";
    std::wstring cmdline = L"\"" + otherExe + L"\" --passes \"" + folder + L"\" " +
                           std::to_wstring(stopped) + L" " + std::to_wstring(passes) + L" \"" +
                           result + L"\"";
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return {};
    const UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    std::vector<double> ms;
    FILE* in = _wfopen(result.c_str(), L"r");
    if (!in) return {};
    double m = 0;
    while (std::fscanf(in, "%lf", &m) == 1)
        ms.push_back(m);
    std::fclose(in);
    return ms;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    uProcessInitialization();
    if (argc == 6 && std::wstring(argv[1]) == L"--passes")
        return PassesToFile(argv[2], std::wcstol(argv[3], nullptr, 10),
                            std::wcstol(argv[4], nullptr, 10), argv[5]);
    if (argc < 4) {
        std::printf("usage: miss_bench <running> <stopped> <passes> [other miss_bench.exe]\n");
        return 2;
    }
    const int running = std::wcstol(argv[1], nullptr, 10);
    const int stopped = std::wcstol(argv[2], nullptr, 10);
    const int passes = std::wcstol(argv[3], nullptr, 10);

    std::vector<std::unique_ptr<fakesrv::FakeServer>> crowd;
    for (int i = 0, failures = 0; i < running; ++i) {
        auto server = std::make_unique<fakesrv::FakeServer>();
        // A port taken by someone else between its choice and the bind fails a start.
        if (!server->Start(L"+ip 127.0.0.1")) {
            if (++failures > kStartRetries) {
                std::printf("fake server %d did not start\n", i);
                return 1;
            }
            --i;
            continue;
        }
        crowd.push_back(std::move(server));
    }
    const fakesrv::TempFolder folder;
    for (int k = 0; k < stopped; ++k)
        if (fakesrv::CopyFakeServer(folder.Path(), L"srv" + std::to_wstring(k) + L".exe").empty()) {
            std::printf("copy %d failed\n", k);
            return 1;
        }
    std::printf("%d fake servers running, %d stopped\nthis build:\n", running, stopped);
    const std::vector<double> own = Passes(folder.Path(), stopped, passes);
    const bool failed =
        std::find_if(own.begin(), own.end(), [](double m) { return m < 0; }) != own.end();
    if (failed) std::printf("  a stopped server was found running\n");
    if (argc < 5) return failed;
    // An older build may need minutes for one such pass; its passes keep nothing from one
    // to the next, so its one pass stands for each.
    std::printf("other build, one pass (%ls):\n", argv[4]);
    const std::vector<double> other = OtherBuildPasses(argv[4], folder.Path(), stopped, 1);
    if (other.size() != 1 || other[0] < 0) {
        std::printf("  the other build failed\n");
        return 1;
    }
    for (size_t p = 0; p < own.size(); ++p)
        std::printf("pass %zu: this build %.1f ms, other build %.1f ms: %.1f times faster\n", p + 1,
                    own[p], other[0], other[0] / own[p]);
    return failed;
}
