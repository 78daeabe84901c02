#include "platform/ServiceControl.h"

#include <vector>

#include "core/MessageTable.h"

namespace stvx {
namespace {

// The current state of the service, or 0 when it cannot be opened or queried.
DWORD CurrentState(SC_HANDLE service) {
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service, &status)) return 0;
    return status.dwCurrentState;
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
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

UniqueServiceHandle OpenServiceManager() {
    return UniqueServiceHandle(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

UniqueServiceHandle OpenNamedService(SC_HANDLE manager, const wchar_t* name) {
    return UniqueServiceHandle(OpenServiceW(manager, name, SERVICE_ALL_ACCESS));
}

std::wstring QuotedExecutablePath() {
    return L"\"" + ModulePath() + L"\"";
}

DWORD CreateServiceEntry(const TServiceSettings& s) {
    const UniqueServiceHandle manager = OpenServiceManager();
    if (!manager) return GetLastError();
    const std::wstring command = QuotedExecutablePath();
    const UniqueServiceHandle service(CreateServiceW(
        manager.get(), s.Name, s.DisplayName, SERVICE_ALL_ACCESS, s.ServiceType, s.StartType,
        s.ErrorControl, command.c_str(), nullptr, nullptr, nullptr, s.Account, L""));
    return service ? ERROR_SUCCESS : GetLastError();
}

DWORD DeleteServiceEntry(const wchar_t* name) {
    const UniqueServiceHandle manager = OpenServiceManager();
    if (!manager) return GetLastError();
    const UniqueServiceHandle service = OpenNamedService(manager.get(), name);
    if (!service) return GetLastError();
    return DeleteService(service.get()) ? ERROR_SUCCESS : GetLastError();
}

std::wstring ServiceAccount(const wchar_t* name) {
    const UniqueServiceHandle manager = OpenServiceManager();
    if (!manager) return L"";
    const UniqueServiceHandle service = OpenNamedService(manager.get(), name);
    if (!service) return L"";
    DWORD needed = 0;
    QueryServiceConfigW(service.get(), nullptr, 0, &needed);
    if (needed == 0) return L"";
    // DWORD-sized elements keep the configuration's pointers aligned.
    std::vector<DWORD> buffer((needed + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(service.get(), config, needed, &needed)) return L"";
    return config->lpServiceStartName ? config->lpServiceStartName : L"";
}

bool ScmInstallService() {
    return CreateServiceEntry(StvxServiceSettings()) == ERROR_SUCCESS;
}

bool ScmUninstallService() {
    return DeleteServiceEntry(ServiceName) == ERROR_SUCCESS;
}

bool ScmServiceExists() {
    const UniqueServiceHandle manager = OpenServiceManager();
    if (!manager) return false;
    const UniqueServiceHandle service = OpenNamedService(manager.get(), ServiceName);
    return service || GetLastError() != ERROR_SERVICE_DOES_NOT_EXIST;
}

bool ScmStartService() {
    const UniqueServiceHandle manager = OpenServiceManager();
    if (!manager) return false;
    const UniqueServiceHandle service = OpenNamedService(manager.get(), ServiceName);
    return service && StartServiceW(service.get(), 0, nullptr);
}

bool ScmServiceRunning() {
    const UniqueServiceHandle manager = OpenServiceManager();
    if (!manager) return false;
    const UniqueServiceHandle service = OpenNamedService(manager.get(), ServiceName);
    return service && CurrentState(service.get()) == SERVICE_RUNNING;
}

bool ScmStopService() {
    const UniqueServiceHandle manager = OpenServiceManager();
    if (!manager) return false;
    const UniqueServiceHandle service = OpenNamedService(manager.get(), ServiceName);
    if (!service || CurrentState(service.get()) != SERVICE_RUNNING) return false;
    SERVICE_STATUS status{};
    return ControlService(service.get(), SERVICE_CONTROL_STOP, &status) != FALSE;
}

} // namespace stvx
