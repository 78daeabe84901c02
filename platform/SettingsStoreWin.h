// The settings' outside world on Windows: the profile functions over ini files in the
// program folder, and the multimedia timer resolution.
#pragma once

#include "core/SettingsStore.h"

namespace stvx {

// Reads and writes key by key with the Windows profile functions, so the file keeps
// their encoding: 8-bit in the ANSI code page when they create it, UTF-16LE when it
// starts with that byte-order mark.
class TWinIniStore final : public IIniStore {
  public:
    // appDir: the program folder with a trailing backslash.
    explicit TWinIniStore(std::wstring appDir) : appDir_(std::move(appDir)) {}

    std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& def, const std::wstring& fileName) override;
    void WriteString(const std::wstring& section, const std::wstring& key,
                     const std::wstring& value, const std::wstring& fileName) override;
    bool FileExists(const std::wstring& fileName) override;

  private:
    std::wstring appDir_;
};

class TWinTimerPeriod final : public ITimerPeriod {
  public:
    void BeginPeriod(uint32_t milliseconds) override;
    void EndPeriod(uint32_t milliseconds) override;
};

} // namespace stvx
