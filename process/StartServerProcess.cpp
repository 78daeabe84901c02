#include "win/Handles.h"
#include "process/ProcessOps.h"

namespace stvx {

DWORD PriorityClassOf(TServerPriority priority) {
    switch (priority) {
    case spNormal:
        return NORMAL_PRIORITY_CLASS;
    case spHigh:
        return HIGH_PRIORITY_CLASS;
    default:
        return REALTIME_PRIORITY_CLASS;
    }
}

std::wstring ServerCommandLine(const std::wstring& exeFile, const std::wstring& params) {
    return L"\"" + exeFile + L"\" " + params;
}

std::wstring ServerWorkingFolder(const std::wstring& exeFile) {
    // Windows takes a forward slash as a folder separator too: without it a path written
    // with slashes would start its server in the drive's current folder.
    const size_t last = exeFile.find_last_of(L"\\/:");
    return last == std::wstring::npos ? std::wstring() : exeFile.substr(0, last + 1);
}

DWORD StartServerProcess(const std::wstring& exeFile, const std::wstring& params,
                         TServerPriority priority, bool hideWindow, DWORD affinityMask) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = hideWindow ? SW_HIDE : SW_SHOWNOACTIVATE;
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring commandLine = ServerCommandLine(exeFile, params);
    const std::wstring folder = ServerWorkingFolder(exeFile);
    PROCESS_INFORMATION created = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        PriorityClassOf(priority), nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &created))
        return GetLastError();
    const UniqueKernelHandle process(created.hProcess);
    const UniqueKernelHandle thread(created.hThread);
    // Not examined: a mask the system refuses leaves the server on its default affinity.
    SetProcessAffinityMask(process.get(), affinityMask);
    return 0;
}

} // namespace stvx
