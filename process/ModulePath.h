// Reading a process's executable path, and the PsAPI process list. psapi.dll is loaded
// on first use; without it no path can be read and the list is empty.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace stvx {

// Longest module path read: 259 characters, into a buffer of 260.
constexpr DWORD kModulePathChars = 259;
// Size of the PsAPI id array; processes beyond it are not seen.
constexpr DWORD kPsApiMaxProcesses = 2049;

// Longest path QueryFullProcessImageNameW may report, terminator included.
constexpr DWORD kLongestPathChars = 32768;

// The module path of the process's executable as the system reports it, at most
// kModulePathChars characters; false (and nothing read) when its path cannot be read.
// Processes of other accounts and elevated ones, which refuse query and read rights,
// are read with the limited query right, so a server running that way is still found.
bool ReadModulePath(DWORD processID, std::wstring& path);

// The limited-right way alone (QueryFullProcessImageNameW), cut like ReadModulePath.
bool ReadImagePathLimited(DWORD processID, std::wstring& path);

// Paths of processes started through the native API may carry the NT prefix "\??\";
// this drops it, so the path reads as the Win32 path.
std::wstring DropNtPrefix(std::wstring path);

// The process ids of EnumProcesses in array order, id 0 left out; empty when psapi.dll
// cannot be loaded or EnumProcesses fails.
std::vector<DWORD> EnumProcessIds();

} // namespace stvx
