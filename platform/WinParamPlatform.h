// The Win32 side of parameter-line parsing: CharLowerBuffW, the ANSI code page (CP_ACP)
// and the Windows Sockets host lookup.
#pragma once

#include "core/ParamPlatform.h"

namespace stvx {

class WinParamPlatform final : public IParamPlatform {
  public:
    std::wstring LowerCase(std::wstring_view text) const override;
    std::string ToAnsi(std::wstring_view text) const override;
    std::wstring FromAnsi(std::string_view text) const override;
    // gethostbyname with no name; needs WSAStartup done by the caller (the socket
    // component does it at creation), else it fails and the result is empty.
    std::string LocalHostAddress() const override;
};

// The one instance the program uses (stateless).
const IParamPlatform& SystemParamPlatform();

} // namespace stvx
