#include "win/AnsiText.h"

#include <windows.h>

#include <climits>

namespace stvx {

namespace {

// The conversion calls take int lengths; longer input is a caller's bug and converts to
// nothing rather than overflowing.
bool FitsInt(size_t n) {
    return n <= static_cast<size_t>(INT_MAX);
}

} // namespace

std::string NarrowAnsi(std::wstring_view text) {
    if (text.empty() || !FitsInt(text.size())) return {};
    const int len = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_ACP, 0, text.data(), len, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string s(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), len, s.data(), bytes, nullptr, nullptr);
    return s;
}

std::wstring WidenAnsi(std::string_view text) {
    if (text.empty() || !FitsInt(text.size())) return {};
    const int len = static_cast<int>(text.size());
    const int chars = MultiByteToWideChar(CP_ACP, 0, text.data(), len, nullptr, 0);
    if (chars <= 0) return {};
    std::wstring s(static_cast<size_t>(chars), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), len, s.data(), chars);
    return s;
}

} // namespace stvx
