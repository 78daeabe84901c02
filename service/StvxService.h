// The service object: the settings the service is registered with, its status as the
// control manager sees it, and what starting and stopping it does to the program.
//
// Threads: the control handler runs in the dispatcher thread, ServiceMain (and with it
// ServiceStart and ServiceStop) in the service thread that the control manager starts;
// neither touches a form. They reach the GUI thread only through messages to the main
// window, and the GUI thread tells them through LoopEnded that its message loop is over.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>

#include "platform/ServiceControl.h"
#include "win/Handles.h"

namespace stvx {

class TStvxService {
  public:
    // The service as the program registers it: own process, interactive, automatic
    // start, normal error control, LocalSystem; it can be stopped, not paused.
    static std::unique_ptr<TStvxService> CreateNew();

    TServiceSettings Settings{};
    bool AllowPause = false;
    bool AllowStop = true;
    // The window that the start and stop handlers talk to; set once the forms exist.
    HWND MainWindow = nullptr;

    // The service thread's body, from registering the control handler to the report of
    // SERVICE_STOPPED.
    void ServiceMain();
    // A control code from the control manager (dispatcher thread).
    DWORD Controller(DWORD control);
    // The GUI thread's message loop has ended: the service may report that it stopped.
    void LoopEnded();

    // Start and stop the monitor for the control manager; each reports whether it did.
    void ServiceStart(bool& started);
    void ServiceStop(bool& stopped);

  private:
    TStvxService();
    void ReportStatus(DWORD state, DWORD waitHint = 0);
    DWORD ControlsAccepted(DWORD state) const;

    std::mutex statusLock_; // the status is reported from both service threads
    SERVICE_STATUS_HANDLE statusHandle_ = nullptr;
    SERVICE_STATUS status_{};
    UniqueKernelHandle stopRequested_;
    UniqueKernelHandle loopEnded_;
};

// The one service object; exists in service mode only.
extern std::unique_ptr<TStvxService> StvxService;

// The control handler registered for the service; passes the code on to StvxService.
DWORD WINAPI ServiceControlHandler(DWORD control, DWORD eventType, LPVOID eventData,
                                   LPVOID context);

} // namespace stvx
