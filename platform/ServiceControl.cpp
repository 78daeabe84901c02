#include "platform/ServiceControl.h"

#include <utility>
#include <vector>

#include "core/MessageTable.h"
#include "win/ProgramPath.h"

namespace stvx {
namespace {

// Reading asks only for connecting to the manager and for the one query it makes.
constexpr DWORD kManagerReadAccess = SC_MANAGER_CONNECT;
constexpr DWORD kServiceStatusAccess = SERVICE_QUERY_STATUS;
constexpr DWORD kServiceConfigAccess = SERVICE_QUERY_CONFIG;
// The commands ask for everything, as the registration always has.
constexpr DWORD kManagerCommandAccess = SC_MANAGER_ALL_ACCESS;
constexpr DWORD kServiceCommandAccess = SERVICE_ALL_ACCESS;

TScmOpeners gOpeners = {OpenSCManagerW, OpenServiceW};

// A service and the manager it was opened through, the service's handle closed first.
struct TOpened {
    UniqueServiceHandle Manager;
    UniqueServiceHandle Service;
    DWORD Error = ERROR_SUCCESS; // why Service is empty, read before any handle was closed
};

TOpened OpenWith(const wchar_t* name, DWORD managerAccess, DWORD serviceAccess) {
    TOpened opened;
    opened.Manager = OpenServiceManager(managerAccess);
    if (!opened.Manager) {
        opened.Error = GetLastError();
        return opened;
    }
    opened.Service = OpenNamedService(opened.Manager.get(), name, serviceAccess);
    if (!opened.Service) opened.Error = GetLastError();
    return opened;
}

// The current state of the service; 0 with GetLastError set when it cannot be queried.
DWORD CurrentState(SC_HANDLE service) {
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service, &status)) return 0;
    return status.dwCurrentState;
}

// What the manager answers a stop request in `state` (other than running), so that a
// stop refused without asking says the same as one the manager refused.
DWORD StopRefusal(DWORD state) {
    return state == SERVICE_STOPPED ? ERROR_SERVICE_NOT_ACTIVE : ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
}

} // namespace

TServiceSettings StvxServiceSettings() {
    return {ServiceName,
            ProductTitle,
            SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS,
            SERVICE_AUTO_START,
            SERVICE_ERROR_NORMAL,
            nullptr};
}

TScmOpeners SetScmOpeners(TScmOpeners openers) {
    return std::exchange(gOpeners, openers);
}

UniqueServiceHandle OpenServiceManager(DWORD access) {
    return UniqueServiceHandle(gOpeners.OpenManager(nullptr, nullptr, access));
}

UniqueServiceHandle OpenNamedService(SC_HANDLE manager, const wchar_t* name, DWORD access) {
    return UniqueServiceHandle(gOpeners.OpenService(manager, name, access));
}

std::wstring QuotedExecutablePath() {
    return L"\"" + ExecutablePath() + L"\"";
}

DWORD CreateServiceEntry(const TServiceSettings& s) {
    const UniqueServiceHandle manager = OpenServiceManager(kManagerCommandAccess);
    if (!manager) return GetLastError();
    const std::wstring command = QuotedExecutablePath();
    const UniqueServiceHandle service(CreateServiceW(
        manager.get(), s.Name, s.DisplayName, kServiceCommandAccess, s.ServiceType, s.StartType,
        s.ErrorControl, command.c_str(), nullptr, nullptr, nullptr, s.Account, L""));
    return service ? ERROR_SUCCESS : GetLastError();
}

DWORD DeleteServiceEntry(const wchar_t* name) {
    const TOpened opened = OpenWith(name, kManagerCommandAccess, kServiceCommandAccess);
    if (!opened.Service) return opened.Error;
    return DeleteService(opened.Service.get()) ? ERROR_SUCCESS : GetLastError();
}

std::wstring ServiceAccount(const wchar_t* name) {
    const TOpened opened = OpenWith(name, kManagerReadAccess, kServiceConfigAccess);
    if (!opened.Service) return L"";
    SC_HANDLE service = opened.Service.get();
    DWORD needed = 0;
    QueryServiceConfigW(service, nullptr, 0, &needed);
    if (needed == 0) return L"";
    // DWORD-sized elements keep the configuration's pointers aligned.
    std::vector<DWORD> buffer((needed + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(service, config, needed, &needed)) return L"";
    return config->lpServiceStartName ? config->lpServiceStartName : L"";
}

TScmResult ScmInstallService() {
    return {CreateServiceEntry(StvxServiceSettings())};
}

TScmResult ScmUninstallService() {
    return {DeleteServiceEntry(ServiceName)};
}

bool ScmServiceExists() {
    const TOpened opened = OpenWith(ServiceName, kManagerReadAccess, kServiceStatusAccess);
    if (!opened.Manager) return false;
    return opened.Service || opened.Error != ERROR_SERVICE_DOES_NOT_EXIST;
}

TScmResult ScmStartService() {
    const TOpened opened = OpenWith(ServiceName, kManagerCommandAccess, kServiceCommandAccess);
    if (!opened.Service) return {opened.Error};
    if (!StartServiceW(opened.Service.get(), 0, nullptr)) return {GetLastError()};
    return {};
}

bool ScmServiceRunning() {
    const TOpened opened = OpenWith(ServiceName, kManagerReadAccess, kServiceStatusAccess);
    return opened.Service && CurrentState(opened.Service.get()) == SERVICE_RUNNING;
}

TScmResult ScmStopService() {
    const TOpened opened = OpenWith(ServiceName, kManagerCommandAccess, kServiceCommandAccess);
    if (!opened.Service) return {opened.Error};
    const DWORD state = CurrentState(opened.Service.get());
    if (state == 0) return {GetLastError()};
    if (state != SERVICE_RUNNING) return {StopRefusal(state)};
    SERVICE_STATUS status{};
    if (!ControlService(opened.Service.get(), SERVICE_CONTROL_STOP, &status))
        return {GetLastError()};
    return {};
}

} // namespace stvx
