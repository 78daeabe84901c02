#include "platform/WinParamPlatform.h"

// inet_ntoa and gethostbyname are the Windows Sockets 1.1 calls the lookup is defined by.
#define _WINSOCK_DEPRECATED_NO_WARNINGS
#include <winsock2.h>
#include <windows.h>

#include <climits>
#include <cstring>

namespace stvx {

namespace {

// The conversion calls take int lengths; a parameter line is at most 512 characters, so
// longer input is a caller's bug and converts to nothing rather than overflowing.
bool FitsInt(size_t n) {
    return n <= static_cast<size_t>(INT_MAX);
}

} // namespace

std::wstring WinParamPlatform::LowerCase(std::wstring_view text) const {
    std::wstring s(text);
    if (!s.empty() && s.size() <= MAXDWORD) CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

std::string WinParamPlatform::ToAnsi(std::wstring_view text) const {
    if (text.empty() || !FitsInt(text.size())) return {};
    const int len = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, text.data(), len, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string s(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), len, s.data(), bytes, nullptr, nullptr);
    return s;
}

std::wstring WinParamPlatform::FromAnsi(std::string_view text) const {
    if (text.empty() || !FitsInt(text.size())) return {};
    const int len = static_cast<int>(text.size());
    const int chars = MultiByteToWideChar(CP_ACP, 0, text.data(), len, nullptr, 0);
    if (chars <= 0) return {};
    std::wstring s(static_cast<size_t>(chars), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), len, s.data(), chars);
    return s;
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
