// The machine side of the parameter line in memory, for tests and fuzz targets alike
// (header only, no <windows.h>). Two ANSI code pages: Latin-1, one byte per character
// with "?" for the rest; or a double-byte one in which the characters 0x80..0x3F7F take a
// lead byte (0x81..0xFE) and a trail byte (0x80..0xFF), as the East Asian code pages do,
// so that the text's bytes outnumber its characters. The host lookup gives a settable
// address, or fails when it is empty.
#pragma once

#include <string>
#include <string_view>

#include "core/ParamPlatform.h"

namespace stvx::test {

class FakeParamPlatform : public IParamPlatform {
  public:
    static constexpr char kHostAddress[] = "192.168.1.50";

    std::string localAddress = kHostAddress; // empty: the lookup fails
    bool doubleByte = false;

    FakeParamPlatform() = default;
    FakeParamPlatform(bool doubleByteCodePage, bool hostFound)
        : localAddress(hostFound ? kHostAddress : ""), doubleByte(doubleByteCodePage) {}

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
            if (!doubleByte) {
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
            if (!doubleByte || b < 0x80) {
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

    std::string LocalHostAddress() const override { return localAddress; }

  private:
    static constexpr wchar_t kDoubleByteEnd = 0x80 + 0x7E * 0x80;
};

} // namespace stvx::test
