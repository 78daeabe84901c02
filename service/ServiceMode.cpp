// Service mode is chosen at start by one of two tests: a registration switch on the
// command line, or a process that runs under the account the installed service is
// configured with (the control manager starts it without a switch).
#include "service/ServiceMode.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>

#include "platform/ServiceControl.h"

namespace stvx {
namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t** p) const { LocalFree(p); }
};

bool SameTextIgnoreCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                          static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::wstring CurrentUserName() {
    wchar_t name[256] = {};
    DWORD size = 256;
    if (!GetUserNameW(name, &size)) return L"";
    return name;
}

} // namespace

bool FindCmdLineSwitch(const std::wstring& commandLine, std::wstring_view word,
                       std::wstring_view switchChars) {
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreeDeleter> args(
        CommandLineToArgvW(commandLine.c_str(), &count));
    if (!args) return false;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view param = args.get()[i];
        if (param.empty() || switchChars.find(param.front()) == std::wstring_view::npos) continue;
        if (SameTextIgnoreCase(param.substr(1), word)) return true;
    }
    return false;
}

bool IsServiceCommandLine(const std::wstring& commandLine) {
    constexpr std::wstring_view chars = L"-/\\";
    return FindCmdLineSwitch(commandLine, L"INSTALL", chars) ||
           FindCmdLineSwitch(commandLine, L"UNINSTALL", chars);
}

bool IsServiceCommandLine() {
    return IsServiceCommandLine(GetCommandLineW());
}

bool IsAccountOfUser(std::wstring_view account, std::wstring_view user) {
    if (account.empty() || user.empty()) return false;
    // LocalSystem's processes run under the user name SYSTEM.
    if (SameTextIgnoreCase(account, L"LocalSystem")) account = L"SYSTEM";
    return SameTextIgnoreCase(user, account);
}

bool IsServiceAccount() {
    return IsAccountOfUser(ServiceAccount(ServiceName), CurrentUserName());
}

} // namespace stvx
