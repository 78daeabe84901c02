#include "service/StvxService.h"

#include "net/WindowMessages.h"

namespace stvx {

std::unique_ptr<TStvxService> StvxService;

namespace {

// How long the control manager is told to wait before it hears from the service again.
// Starting waits for the GUI thread to switch the main window; stopping for its message
// loop to end and the forms to go. The stop wait is renewed while the loop still runs.
constexpr DWORD kStartWaitHint = 10000;
constexpr DWORD kStopWaitHint = 10000;
constexpr DWORD kStopProgressInterval = 2000;

bool IsPending(DWORD state) {
    return state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING ||
           state == SERVICE_CONTINUE_PENDING || state == SERVICE_PAUSE_PENDING;
}

UniqueKernelHandle NewManualEvent() {
    return UniqueKernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

} // namespace

TStvxService::TStvxService() : stopRequested_(NewManualEvent()), loopEnded_(NewManualEvent()) {}

std::unique_ptr<TStvxService> TStvxService::CreateNew() {
    std::unique_ptr<TStvxService> service(new TStvxService());
    service->Settings = StvxServiceSettings();
    service->AllowPause = false;
    service->AllowStop = true;
    return service;
}

DWORD TStvxService::ControlsAccepted(DWORD state) const {
    if (state != SERVICE_RUNNING) return 0;
    return (AllowStop ? SERVICE_ACCEPT_STOP : 0) | SERVICE_ACCEPT_SHUTDOWN |
           (AllowPause ? SERVICE_ACCEPT_PAUSE_CONTINUE : 0);
}

void TStvxService::ReportStatus(DWORD state, DWORD waitHint) {
    const std::lock_guard<std::mutex> lock(statusLock_);
    status_.dwServiceType = Settings.ServiceType;
    status_.dwCurrentState = state;
    status_.dwControlsAccepted = ControlsAccepted(state);
    status_.dwWin32ExitCode = NO_ERROR;
    status_.dwServiceSpecificExitCode = 0;
    status_.dwWaitHint = waitHint;
    status_.dwCheckPoint = IsPending(state) ? status_.dwCheckPoint + 1 : 0;
    // A status the manager refuses changes nothing the program could act on.
    SetServiceStatus(statusHandle_, &status_);
}

void TStvxService::ServiceMain() {
    statusHandle_ = RegisterServiceCtrlHandlerExW(Settings.Name, ServiceControlHandler, this);
    if (!statusHandle_) return; // the dispatcher returns, and the program ends
    ReportStatus(SERVICE_START_PENDING, kStartWaitHint);
    bool started = false;
    ServiceStart(started);
    ReportStatus(SERVICE_RUNNING);

    const HANDLE waits[] = {stopRequested_.get(), loopEnded_.get()};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
        bool stopped = false;
        ServiceStop(stopped);
        while (WaitForSingleObject(loopEnded_.get(), kStopProgressInterval) == WAIT_TIMEOUT)
            ReportStatus(SERVICE_STOP_PENDING, kStopWaitHint);
    }
    // Last word of the service: the process may be ended at any moment after it.
    ReportStatus(SERVICE_STOPPED);
}

DWORD TStvxService::Controller(DWORD control) {
    switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
        // Reported before the stop is set going, so the manager waits for it.
        ReportStatus(SERVICE_STOP_PENDING, kStopWaitHint);
        SetEvent(stopRequested_.get());
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE: {
        const std::lock_guard<std::mutex> lock(statusLock_);
        SetServiceStatus(statusHandle_, &status_);
        return NO_ERROR;
    }
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void TStvxService::LoopEnded() {
    SetEvent(loopEnded_.get());
}

void TStvxService::ServiceStart(bool& started) {
    // Sent, so that the main window has switched to service mode before the service
    // reports that it runs.
    SendMessageW(MainWindow, kServiceStartMessage, 0, 0);
    started = true;
}

void TStvxService::ServiceStop(bool& stopped) {
    // Lands in the GUI thread's queue, whose message loop then ends.
    PostMessageW(MainWindow, WM_QUIT, 0, 0);
    stopped = true;
}

DWORD WINAPI ServiceControlHandler(DWORD control, DWORD, LPVOID, LPVOID) {
    return StvxService ? StvxService->Controller(control) : ERROR_CALL_NOT_IMPLEMENTED;
}

} // namespace stvx
