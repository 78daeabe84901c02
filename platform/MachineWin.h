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
    std::wstring WindowProcessPath(TWindowId wnd) override;
    TWindowId NextStaticChild(TWindowId parent, TWindowId after) override;
    int WindowTextLength(TWindowId wnd) override;
    std::wstring WindowText(TWindowId wnd) override;
    void CloseWindow(TWindowId wnd) override;

    void SetWindowTitle(TWindowId wnd, const std::wstring& title) override;
    void HideWindow(TWindowId wnd) override;
    void ShowWindowNoActivate(TWindowId wnd) override;

    uint32_t StartServerProcess(const std::wstring& exeFile, const std::wstring& params,
                                TServerPriority priority, bool hideWindow,
                                uint32_t affinityMask) override;
    bool KillProcessByPath(const std::wstring& path) override;
    bool IsProcessRunning(const std::wstring& path) override;
    uint32_t FindProcessIdByPath(const std::wstring& path) override;
    bool KillProcessById(uint32_t processId) override;
    void SetProcessPriorityByPath(const std::wstring& path, TServerPriority priority) override;
    void SetProcessAffinityByPath(const std::wstring& path, uint32_t affinityMask) override;
    TWindowId FindConsoleWindowByPath(const std::wstring& path) override;
    std::wstring SystemErrorText(uint32_t code) override;
    bool SamePath(const std::wstring& a, const std::wstring& b) override;
    void Sleep(uint32_t milliseconds) override;

  private:
    TModulePathCache modulePaths_;
};

// The one instance the program uses.
IMachine& SystemMachine();

} // namespace stvx
