// The Win32 side of the server dialog's checks: file attributes, path identity and the
// parameter line's platform.
#pragma once

#include "core/ServerInput.h"

namespace stvx {

class TServerInputWin final : public IServerInputPlatform {
  public:
    bool FileExists(const std::wstring& path) const override;
    bool SamePath(const std::wstring& a, const std::wstring& b) const override;
    const IParamPlatform& Params() const override;
};

} // namespace stvx
