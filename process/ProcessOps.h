// Routines that act on one server's process, found by the server's executable file
// (no process id is kept anywhere). None of them raises or shows anything: every
// failure ends in a plain result, and a process that cannot be opened for query and
// read counts as not running. GUI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "process/NativeQuery.h"
#include "core/uTypes.h"

namespace stvx {

// NORMAL_PRIORITY_CLASS for 0, HIGH_PRIORITY_CLASS for 1, REALTIME_PRIORITY_CLASS for
// any other value.
DWORD PriorityClassOf(TServerPriority priority);

// The command line a server is started with: the executable in double quotes, one
// blank (also when params is empty), params.
std::wstring ServerCommandLine(const std::wstring& exeFile, const std::wstring& params);
// The executable's folder up to and including its last backslash, forward slash or
// colon; empty when it has none of them.
std::wstring ServerWorkingFolder(const std::wstring& exeFile);

// Starts a server from its own folder with the priority class of priority and a console
// shown without activation or hidden; the affinity mask is applied after creation
// (a refused mask leaves the default). 0 on success, else the Windows error code.
DWORD StartServerProcess(const std::wstring& exeFile, const std::wstring& params,
                         TServerPriority priority, bool hideWindow, DWORD affinityMask);

// Executable path of the process that owns wnd ("\??\" dropped); empty when that
// process cannot be opened or read.
std::wstring GetWindowProcessPath(HWND wnd);

// Id of a process that runs the file path (SamePath against each module path, first in
// enumeration order), 0 if none.
DWORD FindProcessIdByPath(const std::wstring& path); // native, then PsAPI
DWORD FindProcessIdByPathNt(const std::wstring& path,
                            NtQuerySystemInformationFn query = NtQuerySystemInformationProc());
DWORD FindProcessIdByPathPsApi(const std::wstring& path);

// Terminate one process (exit code 0, debug privilege enabled first) and return at once
// without waiting; callers that start the server again pause 100 ms first. Nothing
// happens for a file that no process runs, or for id 0.
void KillProcessByPath(const std::wstring& path);
void KillProcessById(DWORD processID);

bool IsProcessRunning(const std::wstring& path);
void SetProcessPriorityByPath(const std::wstring& path, TServerPriority priority);
void SetProcessAffinityByPath(const std::wstring& path, DWORD affinityMask);

// First top-level "ConsoleWindowClass" window, in Z order, owned by the process that runs
// path; null if none.
HWND FindConsoleWindowByPath(const std::wstring& path);

} // namespace stvx
