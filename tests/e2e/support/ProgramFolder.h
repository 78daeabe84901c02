// End-to-end test support: a temporary program folder with a copy of stvx.exe, and the
// running program in it.
#pragma once

#include <windows.h>

#include <string>

#include "win/Handles.h"
#include "tests/support/win/TempFolder.h"

namespace stvx::test {

// A Unix path of the build (as CMake knows it) as a Windows path under Wine's Z: drive.
std::wstring HostPath(const char* unixPath);

// A fresh folder under %TEMP% with stvx.exe copied in; removed with everything in it.
class ProgramFolder {
  public:
    ProgramFolder();

    const std::wstring& Path() const { return folder_.Dir(); } // ends with a backslash
    std::wstring Exe() const { return folder_.Path(L"stvx.exe"); }
    // The language files shipped with the program, in its "Languages" folder. Not there
    // by default: the program would pick one for a user of that language by itself.
    void ShipLanguages();

  private:
    TempFolder folder_;
};

// One started process; ended (TerminateProcess) when still running at destruction.
class Process {
  public:
    // `args` follow the quoted program name on the command line.
    Process(const std::wstring& exe, const std::wstring& folder, const std::wstring& args = L"");
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    DWORD Id() const { return id_; }
    // True when the process ended within the time; its exit code is then stored.
    bool WaitForExit(DWORD ms);
    DWORD ExitCode() const { return exitCode_; }

  private:
    stvx::UniqueKernelHandle handle_;
    DWORD id_ = 0;
    DWORD exitCode_ = STILL_ACTIVE;
};

// Polls `condition` every 50 ms until it holds or `ms` have passed.
template <typename F> bool WaitFor(F condition, DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        if (condition()) return true;
        if (GetTickCount64() >= end) return false;
        Sleep(50);
    }
}

} // namespace stvx::test
