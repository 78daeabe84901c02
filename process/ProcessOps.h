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
DWORD PriorityClassOf(TServerPriority Priority);

// The command line a server is started with: the executable in double quotes, one
// blank (also when Params is empty), Params.
std::wstring ServerCommandLine(const std::wstring& ExeFile, const std::wstring& Params);
// The executable's folder up to and including its last backslash or colon; empty when
// it has neither.
std::wstring ServerWorkingFolder(const std::wstring& ExeFile);

// Starts a server from its own folder with the priority class of Priority and a console
// shown without activation or hidden; the affinity mask is applied after creation
// (a refused mask leaves the default). 0 on success, else the Windows error code.
DWORD StartServerProcess(const std::wstring& ExeFile, const std::wstring& Params,
                         TServerPriority Priority, bool HideWindow, DWORD AffinityMask);

// Executable path of the process that owns Wnd ("\??\" dropped); empty when that
// process cannot be opened or read.
std::wstring GetWindowProcessPath(HWND Wnd);

// Id of a process that runs the file Path (SamePath against each module path, first in
// enumeration order), 0 if none.
DWORD FindProcessIdByPath(const std::wstring& Path); // native, then PsAPI
DWORD FindProcessIdByPathNt(const std::wstring& Path,
                            NtQuerySystemInformationFn Query = NtQuerySystemInformationProc());
DWORD FindProcessIdByPathPsApi(const std::wstring& Path);

// Terminate one process (exit code 0, debug privilege enabled first) and return at once
// without waiting; callers that start the server again pause 100 ms first. Nothing
// happens for a file that no process runs, or for id 0.
void KillProcessByPath(const std::wstring& Path);
void KillProcessById(DWORD ProcessID);

bool IsProcessRunning(const std::wstring& Path);
void SetProcessPriorityByPath(const std::wstring& Path, TServerPriority Priority);
void SetProcessAffinityByPath(const std::wstring& Path, DWORD AffinityMask);

// First top-level "ConsoleWindowClass" window, in Z order, owned by the process that runs
// Path; null if none.
HWND FindConsoleWindowByPath(const std::wstring& Path);

} // namespace stvx
