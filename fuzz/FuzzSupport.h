// What the fuzz targets share: the check that turns a broken promise into a finding, wide
// text made from input bytes, and the parameter line's platform side in memory.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ParamPlatform.h"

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

// The machine side of the parameter line. Two ANSI code pages: Latin-1, one byte per
// character with "?" for the rest; or a double-byte one in which the characters
// 0x80..0x3F7F take a lead byte (0x81..0xFE) and a trail byte (0x80..0xFF), as the East
// Asian code pages do, so that the text's bytes outnumber its characters. The host
// lookup gives a fixed address or fails.
class FakeParamPlatform : public IParamPlatform {
  public:
    static constexpr char kHostAddress[] = "192.168.1.50";

    FakeParamPlatform(bool doubleByte, bool hostFound)
        : doubleByte_(doubleByte), hostFound_(hostFound) {}

    // Latin-1 letters fold as the system folds them.
    std::wstring LowerCase(std::wstring_view text) const override {
        std::wstring s(text);
        for (wchar_t& c : s) {
            const bool upperLatin1 = c >= 0xC0 && c <= 0xDE && c != 0xD7;
            if ((c >= L'A' && c <= L'Z') || upperLatin1) c += 0x20;
        }
        return s;
    }

    std::string ToAnsi(std::wstring_view text) const override {
        std::string s;
        for (wchar_t c : text) {
            if (!doubleByte_) {
                s += c <= 0xFF ? static_cast<char>(c) : '?';
            } else if (c < 0x80) {
                s += static_cast<char>(c);
            } else if (c < kDoubleByteEnd) {
                s += static_cast<char>(0x81 + (c - 0x80) / 0x80);
                s += static_cast<char>(0x80 + (c - 0x80) % 0x80);
            } else {
                s += '?';
            }
        }
        return s;
    }

    std::wstring FromAnsi(std::string_view text) const override {
        std::wstring s;
        for (size_t i = 0; i < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (!doubleByte_ || b < 0x80) {
                s += static_cast<wchar_t>(b);
            } else if (b >= 0x81 && b <= 0xFE && i + 1 < text.size()) {
                const auto trail = static_cast<unsigned char>(text[++i]);
                s += static_cast<wchar_t>(0x80 + (b - 0x81) * 0x80 + (trail & 0x7F));
            } else {
                s += L'?'; // a lead byte without its trail
            }
        }
        return s;
    }

    std::string LocalHostAddress() const override { return hostFound_ ? kHostAddress : ""; }

  private:
    static constexpr wchar_t kDoubleByteEnd = 0x80 + 0x7E * 0x80;
    bool doubleByte_;
    bool hostFound_;
};

} // namespace stvx::fuzz
