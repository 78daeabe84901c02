// The lookups of one check pass for listed servers that do not run, among a crowd of
// running processes: one snapshot, then IndexOfPath for each stopped server's executable
// (each one a copy of the fake server that exists but runs nowhere). Every lookup misses
// the text search and falls to the identity scan, the costliest path of a pass.
//
//   miss_bench <running> <stopped> [other build's miss_bench.exe]
//       starts <running> fake servers and makes <stopped> copies, measures a pass, then,
//       when given, has the other build measure the same pass on the same machine.
//   miss_bench --pass <folder> <stopped> <result file>
//       measures a pass over <folder>\srv<k>.exe and writes its milliseconds to the file.
//
// Prints the figures; fails only when a lookup finds a process.
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "process/uProcess.h"

using namespace stvx;

namespace {

double NowMs() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(now.QuadPart) / double(frequency.QuadPart);
}

std::wstring StoppedExe(const std::wstring& folder, int k) {
    return folder + L"\\srv" + std::to_wstring(k) + L".exe";
}

// Milliseconds of one pass, or a negative figure when a stopped server was found running.
double Pass(const std::wstring& folder, int stopped) {
    const double start = NowMs();
    const TProcessList list;
    int found = 0;
    for (int k = 0; k < stopped; ++k)
        found += list.IndexOfPath(StoppedExe(folder, k)) >= 0;
    const double ms = NowMs() - start;
    std::printf("  %d processes listed, %d stopped servers looked up: %.1f ms\n", list.Count(),
                stopped, ms);
    return found ? -1 : ms;
}

int PassToFile(const std::wstring& folder, int stopped, const std::wstring& resultFile) {
    const double ms = Pass(folder, stopped);
    FILE* out = _wfopen(resultFile.c_str(), L"w");
    if (!out) return 1;
    std::fprintf(out, "%.1f\n", ms);
    std::fclose(out);
    return ms < 0;
}

// The other build's figure for the same pass, measured in a process of its own while this
// one keeps the crowd running; negative when it failed.
double OtherBuildPass(const std::wstring& otherExe, const std::wstring& folder, int stopped) {
    const std::wstring result = folder + L"\\other-result.txt";
    std::wstring cmdline = L"\"" + otherExe + L"\" --pass \"" + folder + L"\" " +
                           std::to_wstring(stopped) + L" \"" + result + L"\"";
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return -1;
    const UniqueKernelHandle process(pi.hProcess), thread(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    FILE* in = _wfopen(result.c_str(), L"r");
    if (!in) return -1;
    double ms = -1;
    if (std::fscanf(in, "%lf", &ms) != 1) ms = -1;
    std::fclose(in);
    return ms;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    uProcessInitialization();
    if (argc == 5 && std::wstring(argv[1]) == L"--pass")
        return PassToFile(argv[2], std::wcstol(argv[3], nullptr, 10), argv[4]);
    if (argc < 3) {
        std::printf("usage: miss_bench <running> <stopped> [other miss_bench.exe]\n");
        return 2;
    }
    const int running = std::wcstol(argv[1], nullptr, 10);
    const int stopped = std::wcstol(argv[2], nullptr, 10);

    std::vector<std::unique_ptr<fakesrv::FakeServer>> crowd;
    for (int i = 0; i < running; ++i) {
        auto server = std::make_unique<fakesrv::FakeServer>();
        if (!server->Start(L"+ip 127.0.0.1")) {
            std::printf("fake server %d did not start\n", i);
            return 1;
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
    const double own = Pass(folder.Path(), stopped);
    if (own < 0) std::printf("  a stopped server was found running\n");
    if (argc < 4) return own < 0;
    std::printf("other build (%ls):\n", argv[3]);
    const double other = OtherBuildPass(argv[3], folder.Path(), stopped);
    if (other < 0) {
        std::printf("  the other build failed\n");
        return 1;
    }
    std::printf("pass: this build %.1f ms, other build %.1f ms: %.1f times faster\n", own, other,
                other / own);
    return own < 0;
}
