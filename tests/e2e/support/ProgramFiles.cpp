#include "tests/e2e/support/ProgramFiles.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "tests/support/win/TempFolder.h"

namespace stvx::test {

std::wstring ReadMonthLog(const std::wstring& folder) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t name[32];
    swprintf(name, 32, L"logs\\%04d-%02d.log", now.wYear, now.wMonth);
    const std::string bytes = ReadBytes(folder + name);
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += wchar_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    return text;
}

int CountOf(const std::wstring& text, const std::wstring& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace stvx::test
