#include "platform/SettingsStoreWin.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>

namespace stvx {

namespace {
// Characters the profile function may return, its terminating zero included.
constexpr DWORD kValueBufferChars = 1024;
} // namespace

std::wstring TWinIniStore::ReadString(const std::wstring& section, const std::wstring& key,
                                      const std::wstring& def, const std::wstring& fileName) {
    std::wstring buffer(kValueBufferChars + 1, L'\0');
    const DWORD length =
        GetPrivateProfileStringW(section.c_str(), key.c_str(), def.c_str(), buffer.data(),
                                 kValueBufferChars, (appDir_ + fileName).c_str());
    // A longer value comes back cut to the buffer, less its terminating zero.
    buffer.resize(std::min<DWORD>(length, kValueBufferChars - 1));
    return buffer;
}

void TWinIniStore::WriteString(const std::wstring& section, const std::wstring& key,
                               const std::wstring& value, const std::wstring& fileName) {
    // Failures (read-only folder, full disk) are silent by design: the values in memory
    // stay as set.
    WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                               (appDir_ + fileName).c_str());
}

bool TWinIniStore::FileExists(const std::wstring& fileName) {
    const DWORD attributes = GetFileAttributesW((appDir_ + fileName).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The results only say whether the resolution is supported; boost ignores them.
void TWinTimerPeriod::BeginPeriod(uint32_t milliseconds) {
    timeBeginPeriod(milliseconds);
}
void TWinTimerPeriod::EndPeriod(uint32_t milliseconds) {
    timeEndPeriod(milliseconds);
}

} // namespace stvx
