// What the check cycle needs of the machine: process and console-window snapshots, the
// game server's fatal-error dialog, process start and kill, sleeping, datagrams, the
// list rows, the log, the socket self-test and the two timers that drive the cycle.
//
// Contract: every call comes from the GUI thread (timer events and the first pass at
// start-up); nothing is called concurrently. None of the calls raises for a failure of
// the machine: a failed system call gives the plain result named at the call (index -1,
// window 0, an empty text) or does nothing, as the real routines do. An exception that
// does escape (a broken format text, out of memory) is caught by the pass that called.
// Snapshots are owned by the pass that takes them and released before the pass ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ServerRows.h"
#include "core/uTypes.h"

namespace stvx {

// A window as the core sees it: an opaque id, 0 for none.
using TWindowId = std::uintptr_t;

// The running processes with their executable paths, as one check pass saw them.
class ICycleProcessSnapshot {
  public:
    virtual ~ICycleProcessSnapshot() = default;
    // Snapshot index of a process that runs the file Path, or -1.
    virtual int IndexOfPath(const std::wstring& Path) const = 0;
    virtual uint32_t ProcessId(int Index) const = 0;
    // Ends that process; a process that has already gone is no failure.
    virtual void Terminate(int Index) = 0;
    virtual void SetAffinity(int Index, uint32_t Mask) = 0;
};

// The console windows with their owning processes, as one check pass saw them.
class ICycleConsoleSnapshot {
  public:
    virtual ~ICycleConsoleSnapshot() = default;
    // The console window of that process, or 0.
    virtual TWindowId WindowOfProcess(uint32_t ProcessId) const = 0;
};

// The timers of the main form that hand the cycle to each other.
enum class TCycleTimer { Check, TimeOut };

class ICycleEnvironment {
  public:
    virtual ~ICycleEnvironment() = default;

    virtual std::unique_ptr<ICycleProcessSnapshot> TakeProcessSnapshot() = 0;
    virtual std::unique_ptr<ICycleConsoleSnapshot> TakeConsoleSnapshot() = 0;

    // The top-level window titled "Fatal error - Dedicated server", or 0.
    virtual TWindowId FindFatalErrorDialog() = 0;
    // Executable path of the process that owns Wnd; empty when it cannot be read.
    virtual std::wstring WindowProcessPath(TWindowId Wnd) = 0;
    // The next direct child of class "Static" of Parent after After (0: the first), or 0.
    virtual TWindowId NextStaticChild(TWindowId Parent, TWindowId After) = 0;
    virtual int WindowTextLength(TWindowId Wnd) = 0;
    virtual std::wstring WindowText(TWindowId Wnd) = 0;
    // Asks the window to close; returns without waiting for it to go.
    virtual void CloseWindow(TWindowId Wnd) = 0;

    // Console window of a running server.
    virtual void SetWindowTitle(TWindowId Wnd, const std::wstring& Title) = 0;
    virtual void HideWindow(TWindowId Wnd) = 0;

    // The process routines: 0 or the system's error code; kill of a file that no process
    // runs does nothing; SamePath never touches a file when the texts are equal.
    virtual uint32_t StartServerProcess(const std::wstring& ExeFile, const std::wstring& Params,
                                        TServerPriority Priority, bool HideWindow,
                                        uint32_t AffinityMask) = 0;
    virtual void KillProcessByPath(const std::wstring& Path) = 0;
    virtual bool SamePath(const std::wstring& A, const std::wstring& B) = 0;
    // Blocks the GUI thread.
    virtual void Sleep(uint32_t Milliseconds) = 0;

    // One datagram through the query socket; nothing is reported.
    virtual void SendDatagram(const std::string& Data, const std::string& Host, int Port) = 0;

    // The socket self-test: send this cycle's datagram to the socket's own port; and,
    // called by the timeout pass only while SelfTestPending is still set, count the miss,
    // show it and reopen or replace the socket.
    virtual void SendSelfTest() = 0;
    virtual void EvaluateSelfTest() = 0;

    virtual IServerRows& Rows() = 0;
    // Logs ServerName, ": " and Message with a time stamp.
    virtual void AddServerLog(const std::wstring& ServerName, const std::wstring& Message) = 0;

    // One-shot use of a repeating timer: the pass disables its own timer first and arms
    // the other one (interval set, then enabled) at its end.
    virtual void DisableTimer(TCycleTimer Timer) = 0;
    virtual void ArmTimer(TCycleTimer Timer, uint32_t Milliseconds) = 0;
};

} // namespace stvx
