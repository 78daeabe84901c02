// What parameter-line parsing needs of the machine: the system's lower-casing, the round
// trip through the ANSI code page, and the local host's address.
//
// Contract: implemented with Win32 in platform/WinParamPlatform, faked in unit tests.
// Called on the GUI thread only; no method throws and none keeps state between calls.
#pragma once

#include <string>
#include <string_view>

namespace stvx {

class IParamPlatform {
  public:
    virtual ~IParamPlatform() = default;

    // The text in lower case as the system maps it, one UTF-16 unit for each.
    virtual std::wstring LowerCase(std::wstring_view text) const = 0;

    // The text in the system's ANSI code page; a character the code page lacks becomes
    // its default character ("?").
    virtual std::string ToAnsi(std::wstring_view text) const = 0;

    // 8-bit text in the system's ANSI code page, widened.
    virtual std::wstring FromAnsi(std::string_view text) const = 0;

    // The dotted text of the local host's first IPv4 address (host lookup with no name);
    // empty when the lookup fails or the host has no address. Windows Sockets must have
    // been started by the caller; when it has not, the lookup fails (no crash).
    virtual std::string LocalHostAddress() const = 0;
};

} // namespace stvx
