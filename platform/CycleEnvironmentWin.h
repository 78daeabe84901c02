// The check cycle's machine on Win32: process and console-window snapshots of the
// process routines, the game server's fatal-error dialog and console windows by window
// messages, process start and kill. What the main form owns (the query socket with its
// self-test, the list rows, the log, the two timers) comes in from outside.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/CheckCycleEnvironment.h"

namespace stvx {

// The main form's side of the cycle. Every hook is called in the GUI thread and must be
// set; none is expected to raise (an exception reaches the pass's guard and ends the pass).
struct TCycleShellHooks {
    // TKQUDP::SendText on the form's current socket (it may have been replaced meanwhile).
    std::function<void(const std::string& Data, const std::string& Host, int Port)> SendDatagram;
    // The socket self-test: send "selftest" to the socket's own port; count a miss.
    std::function<void()> SendSelfTest;
    std::function<void()> EvaluateSelfTest;
    // TfrmStavrix::AddServerLog.
    std::function<void(const std::wstring& ServerName, const std::wstring& Message)> AddServerLog;
    // timerCircleCheck / timerCheckTimeOut: disable; set the interval, then enable.
    std::function<void(TCycleTimer Timer)> DisableTimer;
    std::function<void(TCycleTimer Timer, uint32_t Milliseconds)> ArmTimer;
};

// Owned by the main form for its lifetime; Rows must outlive it.
class TCycleEnvironmentWin : public ICycleEnvironment {
  public:
    TCycleEnvironmentWin(IServerRows& Rows, TCycleShellHooks Hooks);

    std::unique_ptr<ICycleProcessSnapshot> TakeProcessSnapshot() override;
    std::unique_ptr<ICycleConsoleSnapshot> TakeConsoleSnapshot() override;

    TWindowId FindFatalErrorDialog() override;
    std::wstring WindowProcessPath(TWindowId Wnd) override;
    TWindowId NextStaticChild(TWindowId Parent, TWindowId After) override;
    int WindowTextLength(TWindowId Wnd) override;
    std::wstring WindowText(TWindowId Wnd) override;
    void CloseWindow(TWindowId Wnd) override;

    void SetWindowTitle(TWindowId Wnd, const std::wstring& Title) override;
    void HideWindow(TWindowId Wnd) override;

    uint32_t StartServerProcess(const std::wstring& ExeFile, const std::wstring& Params,
                                TServerPriority Priority, bool HideWindow,
                                uint32_t AffinityMask) override;
    void KillProcessByPath(const std::wstring& Path) override;
    bool SamePath(const std::wstring& A, const std::wstring& B) override;
    void Sleep(uint32_t Milliseconds) override;

    void SendDatagram(const std::string& Data, const std::string& Host, int Port) override;
    void SendSelfTest() override;
    void EvaluateSelfTest() override;

    IServerRows& Rows() override { return FRows; }
    void AddServerLog(const std::wstring& ServerName, const std::wstring& Message) override;

    void DisableTimer(TCycleTimer Timer) override;
    void ArmTimer(TCycleTimer Timer, uint32_t Milliseconds) override;

  private:
    IServerRows& FRows;
    TCycleShellHooks FHooks;
};

} // namespace stvx
