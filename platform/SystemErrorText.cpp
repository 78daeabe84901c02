/*
 * Turns a system error code into one line of text, freeing the system's buffer on every path.
 */
#include "platform/SystemErrorText.h"

#include <memory>

namespace stvx {
namespace {

struct LocalFreeDeleter {
    void operator()(wchar_t* p) const { LocalFree(p); }
};

} // namespace

std::wstring SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // Owns the buffer from here, so LocalFree runs even when building the string throws.
    const std::unique_ptr<wchar_t, LocalFreeDeleter> owner(buffer);
    std::wstring text = n ? std::wstring(buffer, n) : L"Error " + std::to_wstring(error);
    // Spaces go too, so "Access is denied.\r\n" ends at the period.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

} // namespace stvx
