#include "win/Handles.h"
#include "process/ProcessOps.h"

namespace stvx {

DWORD PriorityClassOf(TServerPriority Priority) {
    switch (Priority) {
    case spNormal:
        return NORMAL_PRIORITY_CLASS;
    case spHigh:
        return HIGH_PRIORITY_CLASS;
    default:
        return REALTIME_PRIORITY_CLASS;
    }
}

std::wstring ServerCommandLine(const std::wstring& ExeFile, const std::wstring& Params) {
    return L"\"" + ExeFile + L"\" " + Params;
}

std::wstring ServerWorkingFolder(const std::wstring& ExeFile) {
    const size_t last = ExeFile.find_last_of(L"\\:");
    return last == std::wstring::npos ? std::wstring() : ExeFile.substr(0, last + 1);
}

DWORD StartServerProcess(const std::wstring& ExeFile, const std::wstring& Params,
                         TServerPriority Priority, bool HideWindow, DWORD AffinityMask) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = HideWindow ? SW_HIDE : SW_SHOWNOACTIVATE;
    // CreateProcessW may write into the command line, so it gets a buffer of its own.
    std::wstring commandLine = ServerCommandLine(ExeFile, Params);
    const std::wstring folder = ServerWorkingFolder(ExeFile);
    PROCESS_INFORMATION created = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        PriorityClassOf(Priority), nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &created))
        return GetLastError();
    const UniqueKernelHandle process(created.hProcess);
    const UniqueKernelHandle thread(created.hThread);
    // Not examined: a mask the system refuses leaves the server on its default affinity.
    SetProcessAffinityMask(process.get(), AffinityMask);
    return 0;
}

} // namespace stvx
