#include "service/ServiceApplication.h"

#include <string>

#include "core/MessageTable.h"
#include "platform/SystemErrorText.h"
#include "win/Handles.h"
#include "service/ServiceMode.h"

namespace stvx {
namespace {

// The registration switches are written with '-' or '/' only.
constexpr std::wstring_view kRegistrationSwitchChars = L"-/";

TStvxService* gRunning = nullptr; // the service the dispatcher's ServiceMain runs
DWORD gGuiThread = 0;

void WINAPI ServiceMainEntry(DWORD, LPWSTR*) {
    gRunning->ServiceMain();
}

DWORD WINAPI DispatcherThread(LPVOID) {
    SERVICE_TABLE_ENTRYW table[] = {
        {const_cast<LPWSTR>(gRunning->Settings.Name), ServiceMainEntry},
        {nullptr, nullptr},
    };
    // Returns once the service has stopped, or at once when this process was not started
    // by the control manager; either way the GUI thread's loop has no more to do.
    StartServiceCtrlDispatcherW(table);
    PostThreadMessageW(gGuiThread, WM_QUIT, 0, 0);
    return 0;
}

void Register(TStvxService& service, bool install, bool silent) {
    const DWORD error =
        install ? CreateServiceEntry(service.Settings) : DeleteServiceEntry(service.Settings.Name);
    if (silent) return;
    const std::wstring text = error == ERROR_SUCCESS
                                  ? std::wstring(install ? L"Service installed successfully"
                                                         : L"Service uninstalled successfully")
                                  : L"Service \"" + std::wstring(service.Settings.Name) +
                                        L"\" failed to " + (install ? L"install" : L"uninstall") +
                                        L" with error: \"" + SystemErrorText(error) + L"\"";
    MessageBoxW(nullptr, text.c_str(), ProductTitle,
                MB_OK | (error == ERROR_SUCCESS ? MB_ICONINFORMATION : MB_ICONERROR));
}

// Waits for the dispatcher thread while still taking messages that the service thread
// sends to this thread's windows, so that a start arriving late never blocks both.
void WaitForThread(HANDLE thread) {
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
           WAIT_OBJECT_0 + 1) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

} // namespace

void RunServiceApplication(TStvxService& service, const std::function<void()>& runLoop) {
    const std::wstring commandLine = GetCommandLineW();
    const bool silent = FindCmdLineSwitch(commandLine, L"SILENT", kRegistrationSwitchChars);
    if (FindCmdLineSwitch(commandLine, L"INSTALL", kRegistrationSwitchChars)) {
        Register(service, true, silent);
        return;
    }
    if (FindCmdLineSwitch(commandLine, L"UNINSTALL", kRegistrationSwitchChars)) {
        Register(service, false, silent);
        return;
    }
    gRunning = &service;
    gGuiThread = GetCurrentThreadId();
    const UniqueKernelHandle dispatcher(
        CreateThread(nullptr, 0, DispatcherThread, nullptr, 0, nullptr));
    if (dispatcher) runLoop();
    service.LoopEnded();
    if (dispatcher) WaitForThread(dispatcher.get());
    gRunning = nullptr;
}

} // namespace stvx
