// The Windows service "stvx" as the service control manager sees it: its registration
// and the requests the File menu sends. Every routine opens what it needs and closes it
// before it returns; none reports anything by itself.
//
// Rights: what only reads the service (whether it exists, whether it runs, its account)
// asks for the query rights alone, which every user has; the four commands (install,
// uninstall, start, stop) ask for full access, which only an administrator gets. So a
// user without those rights still sees the service's true state, and a command then
// fails with ERROR_ACCESS_DENIED.
#pragma once

#include <windows.h>

#include <string>

#include "win/ServiceHandle.h"

namespace stvx {

// Name of the Windows service; its display name is the product title.
inline constexpr wchar_t ServiceName[] = L"stvx";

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

// The two calls through which every routine reaches the manager. The program keeps the
// system's; tests put in stand-ins that refuse rights as the manager does for a user
// who is no administrator. GUI thread only.
struct TScmOpeners {
    SC_HANDLE(WINAPI* OpenManager)(LPCWSTR machine, LPCWSTR database, DWORD access);
    SC_HANDLE(WINAPI* OpenService)(SC_HANDLE manager, LPCWSTR name, DWORD access);
};
// Installs `openers`; returns the ones they replace.
TScmOpeners SetScmOpeners(TScmOpeners openers);

// The local manager with `access`; empty on failure (GetLastError tells why).
UniqueServiceHandle OpenServiceManager(DWORD access);
// The service `name` with `access`; empty on failure (GetLastError tells why).
UniqueServiceHandle OpenNamedService(SC_HANDLE manager, const wchar_t* name, DWORD access);

// This executable's full path in double quotes, as the service's command.
std::wstring QuotedExecutablePath();
// Creates the service (not started); ERROR_SUCCESS or the system's error code.
DWORD CreateServiceEntry(const TServiceSettings& settings);
// Marks the service for deletion; ERROR_SUCCESS or the system's error code.
DWORD DeleteServiceEntry(const wchar_t* name);
// The account the service is configured to run under; empty when it cannot be read.
std::wstring ServiceAccount(const wchar_t* name);

// How a command went: ERROR_SUCCESS, or the system's error code that says why not.
struct TScmResult {
    DWORD Error = ERROR_SUCCESS;
    explicit operator bool() const { return Error == ERROR_SUCCESS; }
};

TScmResult ScmInstallService();
TScmResult ScmUninstallService();
// True also when the manager opened but whether the service exists cannot be told.
bool ScmServiceExists();
// Sends the start request; does not wait for the service to run.
TScmResult ScmStartService();
bool ScmServiceRunning();
// Sends a stop request to a running service; does not wait for it to stop. A service
// in another state gets no request, and the result is the error the manager gives for
// a stop it cannot take: not started, or not able to take controls now.
TScmResult ScmStopService();

} // namespace stvx
