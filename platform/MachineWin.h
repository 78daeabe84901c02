// The machine on Win32: process and console-window snapshots of the process routines, the
// game server's fatal-error dialog and console windows by window messages, process start
// and kill. Its one piece of state is the executable paths of the running processes,
// which its process snapshots share (a pass in which no process started or ended opens
// none); the program shares one instance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Machine.h"
#include "process/ModulePathCache.h"

namespace stvx {

class TMachineWin final : public IMachine {
  public:
    std::unique_ptr<IProcessSnapshot> TakeProcessSnapshot() override;
    std::unique_ptr<IConsoleSnapshot> TakeConsoleSnapshot() override;

    TWindowId FindFatalErrorDialog() override;
    std::wstring WindowProcessPath(TWindowId Wnd) override;
    TWindowId NextStaticChild(TWindowId Parent, TWindowId After) override;
    int WindowTextLength(TWindowId Wnd) override;
    std::wstring WindowText(TWindowId Wnd) override;
    void CloseWindow(TWindowId Wnd) override;

    void SetWindowTitle(TWindowId Wnd, const std::wstring& Title) override;
    void HideWindow(TWindowId Wnd) override;
    void ShowWindowNoActivate(TWindowId Wnd) override;

    uint32_t StartServerProcess(const std::wstring& ExeFile, const std::wstring& Params,
                                TServerPriority Priority, bool HideWindow,
                                uint32_t AffinityMask) override;
    bool KillProcessByPath(const std::wstring& Path) override;
    bool IsProcessRunning(const std::wstring& Path) override;
    uint32_t FindProcessIdByPath(const std::wstring& Path) override;
    bool KillProcessById(uint32_t ProcessId) override;
    void SetProcessPriorityByPath(const std::wstring& Path, TServerPriority Priority) override;
    void SetProcessAffinityByPath(const std::wstring& Path, uint32_t AffinityMask) override;
    TWindowId FindConsoleWindowByPath(const std::wstring& Path) override;
    std::wstring SystemErrorText(uint32_t Code) override;
    bool SamePath(const std::wstring& A, const std::wstring& B) override;
    void Sleep(uint32_t Milliseconds) override;

  private:
    TModulePathCache modulePaths_;
};

// The one instance the program uses.
IMachine& SystemMachine();

} // namespace stvx
