// The machine as the core sees it: the running processes and their console windows, the
// game server's fatal-error dialog, process start and kill, path identity and sleeping.
// The check cycle uses it, and so do the task schedule and the server commands.
//
// Ownership: the program holds one machine for its whole run (the platform's
// SystemMachine(); tests hold a fake). A snapshot belongs to the caller that took it, who
// releases it when done; it never outlives the machine.
//
// Thread: the Win32 machine keeps no state but a locked memory of the running
// processes' paths, so any thread may call it; the program calls it from the GUI thread
// only. A snapshot is used by one thread at a time.
// Sleep blocks its caller, and so may the window texts, for at most a couple of seconds,
// when the window's process does not answer.
//
// Failure: no call raises for a failure of the machine. A failed system call gives the
// plain result named at the call (index -1, window 0, an empty text, the system's error
// code) or does nothing, as the process routines do. Whatever does raise (out of memory)
// reaches the caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/uTypes.h"

namespace stvx {

// A window as the core sees it: an opaque id, 0 for none.
using TWindowId = std::uintptr_t;

// The running processes with their executable paths, as seen at one moment.
class IProcessSnapshot {
  public:
    virtual ~IProcessSnapshot() = default;
    // Snapshot index of a process that runs the file Path, or -1.
    virtual int IndexOfPath(const std::wstring& path) const = 0;
    // As IndexOfPath, with the processes' files read again after this snapshot read the
    // file Path: what a snapshot keeps of them from earlier ones can hide a running
    // process (a file changed and changed back between two reads). Costs a read of every
    // process's file, shared by the calls that follow the snapshot's last lookup.
    virtual int IndexOfPathAfresh(const std::wstring& path) const = 0;
    virtual uint32_t ProcessId(int index) const = 0;
    // Ends that process and waits briefly for it to go. True when it is gone (a process
    // that had already gone included); false when it could not be ended.
    virtual bool Terminate(int index) = 0;
    virtual void SetAffinity(int index, uint32_t mask) = 0;
};

// The console windows with their owning processes, as seen at one moment.
class IConsoleSnapshot {
  public:
    virtual ~IConsoleSnapshot() = default;
    // The console window of that process, or 0.
    virtual TWindowId WindowOfProcess(uint32_t processId) const = 0;
};

class IMachine {
  public:
    virtual ~IMachine() = default;

    virtual std::unique_ptr<IProcessSnapshot> TakeProcessSnapshot() = 0;
    virtual std::unique_ptr<IConsoleSnapshot> TakeConsoleSnapshot() = 0;

    // The top-level window titled "Fatal error - Dedicated server", or 0.
    virtual TWindowId FindFatalErrorDialog() = 0;
    // Executable path of the process that owns Wnd; empty when it cannot be read.
    virtual std::wstring WindowProcessPath(TWindowId wnd) = 0;
    // The next direct child of class "Static" of Parent after After (0: the first), or 0.
    virtual TWindowId NextStaticChild(TWindowId parent, TWindowId after) = 0;
    virtual int WindowTextLength(TWindowId wnd) = 0;
    virtual std::wstring WindowText(TWindowId wnd) = 0;
    // Asks the window to close; returns without waiting for it to go.
    virtual void CloseWindow(TWindowId wnd) = 0;

    // Console window of a running server.
    virtual void SetWindowTitle(TWindowId wnd, const std::wstring& title) = 0;
    virtual void HideWindow(TWindowId wnd) = 0;
    // Shows it without taking the focus; a minimised window stays minimised.
    virtual void ShowWindowNoActivate(TWindowId wnd) = 0;

    // The process routines: 0 or the system's error code; SamePath never touches a file
    // when the texts are equal.
    virtual uint32_t StartServerProcess(const std::wstring& exeFile, const std::wstring& params,
                                        TServerPriority priority, bool hideWindow,
                                        uint32_t affinityMask) = 0;
    // Ends the process that runs the file and waits briefly for it to go. True when no
    // process runs it afterwards (none did, or it ended); false when the system refused.
    virtual bool KillProcessByPath(const std::wstring& path) = 0;
    virtual bool IsProcessRunning(const std::wstring& path) = 0;
    // Id of a process that runs the file, 0 for none.
    virtual uint32_t FindProcessIdByPath(const std::wstring& path) = 0;
    // As KillProcessByPath for that one process; id 0 ends nothing and gives true.
    virtual bool KillProcessById(uint32_t processId) = 0;
    // Priority class and affinity of the process that runs the file; nothing when none does.
    virtual void SetProcessPriorityByPath(const std::wstring& path, TServerPriority priority) = 0;
    virtual void SetProcessAffinityByPath(const std::wstring& path, uint32_t affinityMask) = 0;
    // The console window of the process that runs the file, or 0.
    virtual TWindowId FindConsoleWindowByPath(const std::wstring& path) = 0;
    // The system's text for an error code of the routines above, for the log.
    virtual std::wstring SystemErrorText(uint32_t code) = 0;
    virtual bool SamePath(const std::wstring& a, const std::wstring& b) = 0;
    // Blocks the calling thread.
    virtual void Sleep(uint32_t milliseconds) = 0;
};

} // namespace stvx
