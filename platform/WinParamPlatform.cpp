#include "platform/WinParamPlatform.h"

// inet_ntoa and gethostbyname are the Windows Sockets 1.1 calls the lookup is defined by.
#define _WINSOCK_DEPRECATED_NO_WARNINGS
#include <winsock2.h>
#include <windows.h>

#include <cstring>

#include "win/AnsiText.h"

namespace stvx {

std::wstring WinParamPlatform::LowerCase(std::wstring_view text) const {
    std::wstring s(text);
    if (!s.empty() && s.size() <= MAXDWORD) CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

std::string WinParamPlatform::ToAnsi(std::wstring_view text) const {
    return NarrowAnsi(text);
}

std::wstring WinParamPlatform::FromAnsi(std::string_view text) const {
    return WidenAnsi(text);
}

std::string WinParamPlatform::LocalHostAddress() const {
    // The hostent belongs to Windows Sockets (per thread); copy out before any other call.
    const hostent* host = gethostbyname(nullptr);
    if (host == nullptr || host->h_addrtype != AF_INET || host->h_addr_list == nullptr ||
        host->h_addr_list[0] == nullptr)
        return {};
    in_addr addr;
    memcpy(&addr, host->h_addr_list[0], sizeof addr);
    const char* dotted = inet_ntoa(addr);
    return dotted != nullptr ? std::string(dotted) : std::string();
}

const IParamPlatform& SystemParamPlatform() {
    static const WinParamPlatform platform;
    return platform;
}

} // namespace stvx
