#include "process/ProcessOps.h"

#include <vector>

#include "process/ConsoleWindowList.h"
#include "win/Handles.h"
#include "process/ModulePath.h"
#include "process/Privilege.h"
#include "process/SamePath.h"

namespace stvx {

namespace {

// First id whose module path (taken whole, "\??\" included) names the file Path.
DWORD FirstRunning(const std::vector<DWORD>& ids, const std::wstring& Path) {
    std::wstring modulePath;
    for (DWORD id : ids)
        if (ReadModulePath(id, modulePath) && SamePath(Path, modulePath)) return id;
    return 0;
}

} // namespace

std::wstring GetWindowProcessPath(HWND Wnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(Wnd, &pid);
    std::wstring path;
    if (!ReadModulePath(pid, path)) return {};
    return DropNtPrefix(std::move(path));
}

DWORD FindProcessIdByPathNt(const std::wstring& Path, NtQuerySystemInformationFn Query) {
    const auto ids = QueryProcessIds(Query);
    return ids ? FirstRunning(*ids, Path) : 0;
}

DWORD FindProcessIdByPathPsApi(const std::wstring& Path) {
    return FirstRunning(EnumProcessIds(), Path);
}

DWORD FindProcessIdByPath(const std::wstring& Path) {
    const DWORD pid = FindProcessIdByPathNt(Path);
    return pid != 0 ? pid : FindProcessIdByPathPsApi(Path);
}

void KillProcessByPath(const std::wstring& Path) {
    KillProcessById(FindProcessIdByPath(Path));
}

void KillProcessById(DWORD ProcessID) {
    if (ProcessID != 0) TerminateWithDebugPrivilege(ProcessID);
}

bool IsProcessRunning(const std::wstring& Path) {
    return FindProcessIdByPath(Path) != 0;
}

void SetProcessPriorityByPath(const std::wstring& Path, TServerPriority Priority) {
    const DWORD pid = FindProcessIdByPath(Path);
    if (pid == 0) return;
    const UniqueKernelHandle process = OpenProcessHandle(PROCESS_SET_INFORMATION, pid);
    // Refusals are silent, as for every operation on a server's process.
    if (process) SetPriorityClass(process.get(), PriorityClassOf(Priority));
}

void SetProcessAffinityByPath(const std::wstring& Path, DWORD AffinityMask) {
    const DWORD pid = FindProcessIdByPath(Path);
    if (pid == 0) return;
    const UniqueKernelHandle process = OpenProcessHandle(PROCESS_SET_INFORMATION, pid);
    if (process) SetProcessAffinityMask(process.get(), AffinityMask);
}

HWND FindConsoleWindowByPath(const std::wstring& Path) {
    const DWORD pid = FindProcessIdByPath(Path);
    if (pid == 0) return nullptr;
    HWND w = nullptr;
    while ((w = FindWindowExW(nullptr, w, kConsoleWindowClass, nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid) return w;
    }
    return nullptr;
}

} // namespace stvx
