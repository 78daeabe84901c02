/*
 * Finds a server's process by its executable path and acts on it. Every routine except
 * GetWindowProcessPath goes through FindProcessIdByPath, which lists process ids by the native
 * query, then by PsAPI if that finds nothing, and picks the first id whose module path SamePath
 * matches. Nothing is kept between calls: each lookup enumerates anew, and an id of 0 makes every
 * action do nothing.
 */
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
DWORD FirstRunning(const std::vector<DWORD>& ids, const std::wstring& path) {
    std::wstring modulePath;
    // Ids whose module path cannot be read are skipped, so a process that cannot be opened counts
    // as not running.
    for (DWORD id : ids)
        if (ReadModulePath(id, modulePath) && SamePath(path, modulePath)) return id;
    return 0;
}

} // namespace

std::wstring GetWindowProcessPath(HWND wnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    std::wstring path;
    if (!ReadModulePath(pid, path)) return {};
    return DropNtPrefix(std::move(path));
}

DWORD FindProcessIdByPathNt(const std::wstring& path, NtQuerySystemInformationFn query) {
    const auto ids = QueryProcessIds(query);
    // An empty result means the query failed, and that also gives 0.
    return ids ? FirstRunning(*ids, path) : 0;
}

DWORD FindProcessIdByPathPsApi(const std::wstring& path) {
    return FirstRunning(EnumProcessIds(), path);
}

DWORD FindProcessIdByPath(const std::wstring& path) {
    const DWORD pid = FindProcessIdByPathNt(path);
    // PsAPI also runs when the native query succeeded but matched nothing, so a miss costs two
    // enumerations.
    return pid != 0 ? pid : FindProcessIdByPathPsApi(path);
}

void KillProcessByPath(const std::wstring& path) {
    KillProcessById(FindProcessIdByPath(path));
}

void KillProcessById(DWORD processID) {
    if (processID != 0) TerminateWithDebugPrivilege(processID);
}

bool IsProcessRunning(const std::wstring& path) {
    return FindProcessIdByPath(path) != 0;
}

void SetProcessPriorityByPath(const std::wstring& path, TServerPriority priority) {
    const DWORD pid = FindProcessIdByPath(path);
    if (pid == 0) return;
    const UniqueKernelHandle process = OpenProcessHandle(PROCESS_SET_INFORMATION, pid);
    // Refusals are silent, as for every operation on a server's process.
    if (process) SetPriorityClass(process.get(), PriorityClassOf(priority));
}

void SetProcessAffinityByPath(const std::wstring& path, DWORD affinityMask) {
    const DWORD pid = FindProcessIdByPath(path);
    if (pid == 0) return;
    const UniqueKernelHandle process = OpenProcessHandle(PROCESS_SET_INFORMATION, pid);
    if (process) SetProcessAffinityMask(process.get(), affinityMask);
}

HWND FindConsoleWindowByPath(const std::wstring& path) {
    const DWORD pid = FindProcessIdByPath(path);
    if (pid == 0) return nullptr;
    HWND w = nullptr;
    // Each call continues after w among top-level windows of that class; starting from null begins
    // with the first.
    while ((w = FindWindowExW(nullptr, w, kConsoleWindowClass, nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == pid) return w;
    }
    return nullptr;
}

} // namespace stvx
