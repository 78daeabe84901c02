// What the fuzz targets share: the check that turns a broken promise into a finding, and
// wide text made from input bytes. Their fakes of the machine are the tests' own
// (tests/support/core, header only and free of <windows.h>).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace stvx::fuzz {

// A broken invariant: abort, so that libFuzzer keeps the input as a finding.
inline void Check(bool ok) {
    if (!ok) std::abort();
}

// Wide text from input bytes: each byte is the code unit of the same value, so that the
// ASCII of dictionaries and seeds reads as it looks; a byte 0xFF takes the next two
// bytes (low first) as one UTF-16 unit, for the characters beyond Latin-1. Windows has
// 16-bit wide characters, so no unit goes above 0xFFFF.
inline std::wstring Widen(std::string_view bytes) {
    std::wstring text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0xFF && i + 2 < bytes.size()) {
            const auto lo = static_cast<unsigned char>(bytes[i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[i + 2]);
            text.push_back(static_cast<wchar_t>(lo | hi << 8));
            i += 2;
        } else {
            text.push_back(static_cast<wchar_t>(b));
        }
    }
    return text;
}

} // namespace stvx::fuzz
