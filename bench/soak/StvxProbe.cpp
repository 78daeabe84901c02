// Looks at a running stvx.exe from outside, for the soak and flood scripts: its resource
// counts, whether its main window answers, the UDP ports it holds, and how to end it.
//
//   stvx_probe sample <seconds> <interval ms>   one line per sample until the time is up
//                                               or the program ends
//   stvx_probe close <timeout ms>               asks the program to end, then ends it
//
// A sample line: "sample <ms since 1970> <pid> <handles> <gdi> <user> <windows>
// <private bytes> <answer ms> <udp ports>", with -1 for what could not be read; the ports
// are comma-separated ("-" for none). <answer ms> is how long the main window took to
// answer WM_NULL, -1 when it did not within a second. The last line is "gone <exit code>"
// when the program ended.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <psapi.h>
#include <winternl.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/Handles.h"

using stvx::UniqueKernelHandle;

namespace {

constexpr wchar_t kMainClass[] = L"TfrmStavrix.UnicodeClass";
constexpr UINT kAnswerLimitMs = 1000;
constexpr int kMaxSamples = 100000; // a bound on the loop beside the time

unsigned long long UnixMs() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return (ticks - 116444736000000000ull) / 10000;
}

HWND MainWindow(DWORD* pid) {
    HWND hwnd = FindWindowW(kMainClass, nullptr);
    *pid = 0;
    if (hwnd) GetWindowThreadProcessId(hwnd, pid);
    return hwnd;
}

BOOL CALLBACK CountChildren(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

struct WindowCount {
    DWORD pid;
    long count;
};

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM param) {
    auto* c = reinterpret_cast<WindowCount*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != c->pid) return TRUE;
    ++c->count;
    EnumChildWindows(hwnd, CountChildren, reinterpret_cast<LPARAM>(&c->count));
    return TRUE;
}

// Every window of the process, top-level and child: the user objects that can be counted
// from outside where GetGuiResources cannot.
long WindowsOf(DWORD pid) {
    WindowCount c{pid, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

std::string UdpPortsOf(DWORD pid) {
    ULONG size = 0;
    GetExtendedUdpTable(nullptr, &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0);
    std::vector<char> buffer(size + 4096);
    size = static_cast<ULONG>(buffer.size());
    if (GetExtendedUdpTable(buffer.data(), &size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0) !=
        NO_ERROR)
        return "-1";
    const auto* table = reinterpret_cast<const MIB_UDPTABLE_OWNER_PID*>(buffer.data());
    std::string ports;
    for (DWORD i = 0; i < table->dwNumEntries; ++i) {
        if (table->table[i].dwOwningPid != pid) continue;
        if (!ports.empty()) ports += ",";
        ports += std::to_string(ntohs(static_cast<u_short>(table->table[i].dwLocalPort)));
    }
    return ports.empty() ? "-" : ports;
}

long long AnswerMs(HWND hwnd) {
    const ULONGLONG start = GetTickCount64();
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerLimitMs, &result))
        return -1;
    return static_cast<long long>(GetTickCount64() - start);
}

// Wine fills PagefileUsage, not PrivateUsage; on Windows the two are the same commit charge.
long long PrivateBytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc),
                              sizeof pmc))
        return -1;
    return static_cast<long long>(pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage);
}

// The system's process table, for what the per-process calls leave out.
long long HandleCountFromProcessTable(DWORD pid) {
    ULONG size = 1 << 20;
    std::vector<char> buffer;
    for (int attempt = 0; attempt < 4; ++attempt) {
        buffer.assign(size, 0);
        const NTSTATUS status =
            NtQuerySystemInformation(SystemProcessInformation, buffer.data(), size, &size);
        if (status == 0) break;
        if (attempt == 3) return -1;
        size = std::max<ULONG>(size, static_cast<ULONG>(buffer.size()) * 2);
    }
    for (size_t at = 0; at + sizeof(SYSTEM_PROCESS_INFORMATION) <= buffer.size();) {
        const auto* p = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + at);
        if (static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(p->UniqueProcessId)) == pid)
            return p->HandleCount;
        if (p->NextEntryOffset == 0) break;
        at += p->NextEntryOffset;
    }
    return -1;
}

// Wine's GetProcessHandleCount answers 0 for every process; its process table has the count.
long long HandleCount(HANDLE process, DWORD pid) {
    DWORD count = 0;
    if (GetProcessHandleCount(process, &count) && count > 0) return count;
    return HandleCountFromProcessTable(pid);
}

// -1 when the count cannot be read (Wine does not keep it).
long long GuiResources(HANDLE process, DWORD kind) {
    SetLastError(0);
    const DWORD count = GetGuiResources(process, kind);
    return count == 0 && GetLastError() != 0 ? -1 : static_cast<long long>(count);
}

int Sample(int seconds, int intervalMs) {
    DWORD pid = 0;
    HWND hwnd = MainWindow(&pid);
    if (!hwnd) {
        std::printf("nowindow\n");
        return 1;
    }
    const UniqueKernelHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, pid));
    if (!process) {
        std::printf("noprocess %lu\n", pid);
        return 1;
    }
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    for (int i = 0; i < kMaxSamples && GetTickCount64() < end; ++i) {
        if (WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process.get(), &code);
            std::printf("gone %lu\n", code);
            return 0;
        }
        std::printf("sample %llu %lu %lld %lld %lld %ld %lld %lld %s\n", UnixMs(), pid,
                    HandleCount(process.get(), pid), GuiResources(process.get(), GR_GDIOBJECTS),
                    GuiResources(process.get(), GR_USEROBJECTS), WindowsOf(pid),
                    PrivateBytes(process.get()), AnswerMs(hwnd), UdpPortsOf(pid).c_str());
        std::fflush(stdout);
        Sleep(static_cast<DWORD>(intervalMs));
    }
    return 0;
}

// The program ends on WM_CLOSE once the session is ending; a plain close would only hide
// its window to the tray.
int Close(int timeoutMs) {
    DWORD pid = 0;
    HWND hwnd = MainWindow(&pid);
    if (!hwnd) {
        std::printf("nowindow\n");
        return 0;
    }
    const UniqueKernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid));
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(hwnd, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &answer);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    if (process && WaitForSingleObject(process.get(), static_cast<DWORD>(timeoutMs)) != 0) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), 5000);
        std::printf("terminated %lu\n", pid);
        return 1;
    }
    std::printf("closed %lu\n", pid);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "sample") == 0)
        return Sample(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return Close(std::atoi(argv[2]));
    std::fprintf(stderr, "usage: stvx_probe sample <seconds> <interval ms> | close <ms>\n");
    return 2;
}
