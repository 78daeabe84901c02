// The Windows service "stvx" as the service control manager sees it: its registration
// and the requests the File menu sends. Every routine opens what it needs with full
// access and closes it before it returns; none reports anything by itself. Without
// administrative rights the manager cannot be opened and every routine gives false.
#pragma once

#include <windows.h>

#include <string>

#include "process/Handles.h"

namespace stvx {

// Name of the Windows service; its display name is the product title.
inline constexpr wchar_t ServiceName[] = L"stvx";

// Sent by the service thread to the main window once the control manager has started
// the service; the window switches itself to service mode. Sent, not posted: the sender
// waits until the GUI thread has made the change.
constexpr UINT WM_SERVICE_START = WM_APP + 0x5C1;

// How a service is registered: CreateServiceW's arguments besides the manager, the
// access and the binary path (always this executable's full path, in double quotes).
struct TServiceSettings {
    const wchar_t* Name;
    const wchar_t* DisplayName;
    DWORD ServiceType;
    DWORD StartType;
    DWORD ErrorControl;
    const wchar_t* Account; // nullptr: LocalSystem
};

// The registration of the File menu and of the INSTALL switch alike.
TServiceSettings StvxServiceSettings();

// The local manager with SC_MANAGER_ALL_ACCESS; empty on failure.
UniqueServiceHandle OpenServiceManager();
// The service `name` with SERVICE_ALL_ACCESS; empty on failure (GetLastError tells why).
UniqueServiceHandle OpenNamedService(SC_HANDLE manager, const wchar_t* name);

// This executable's full path in double quotes, as the service's command.
std::wstring QuotedExecutablePath();
// Creates the service (not started); ERROR_SUCCESS or the system's error code.
DWORD CreateServiceEntry(const TServiceSettings& settings);
// Marks the service for deletion; ERROR_SUCCESS or the system's error code.
DWORD DeleteServiceEntry(const wchar_t* name);
// The account the service is configured to run under; empty when it cannot be read.
std::wstring ServiceAccount(const wchar_t* name);

bool ScmInstallService();
bool ScmUninstallService();
// True also when the manager opened but whether the service exists cannot be told.
bool ScmServiceExists();
// Sends the start request; does not wait for the service to run.
bool ScmStartService();
bool ScmServiceRunning();
// Sends a stop request to a running service; does not wait for it to stop.
bool ScmStopService();

} // namespace stvx
