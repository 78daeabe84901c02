/*
 * Parses a whole text as a 32-bit integer. Leading spaces (only spaces), a sign and a hexadecimal
 * prefix are skipped in turn. Every remaining character must then be a digit of the chosen base,
 * and the magnitude becomes the value by two's complement.
 */
#include "core/DelphiInt.h"

namespace stvx {

namespace {

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

bool IsHexPrefix(std::wstring_view s, size_t& i) {
    if (i < s.size() && (s[i] == L'$' || s[i] == L'x' || s[i] == L'X')) {
        i += 1;
        return true;
    }
    // Checked after the one-character prefixes; a lone "0" without x stays a decimal digit.
    if (i + 1 < s.size() && s[i] == L'0' && (s[i + 1] == L'x' || s[i + 1] == L'X')) {
        i += 2;
        return true;
    }
    return false;
}

// Digits from i to the end; at least one. Magnitude limits: 32 bits for hexadecimal,
// 2^31 for decimal (the sign decides later whether 2^31 itself fits).
bool ParseMagnitude(std::wstring_view s, size_t i, bool hex, uint32_t& magnitude) {
    if (i >= s.size()) return false;
    const uint64_t limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
    const unsigned base = hex ? 16 : 10;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const int d = HexDigit(s[i]);
        // A hexadecimal letter in a decimal number, or any trailing character, fails here.
        if (d < 0 || static_cast<unsigned>(d) >= base) return false;
        v = v * base + static_cast<unsigned>(d);
        if (v > limit) return false;
    }
    magnitude = static_cast<uint32_t>(v);
    return true;
}

} // namespace

bool TryStrToInt(std::wstring_view s, int32_t& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == L' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+')) {
        negative = s[i] == L'-';
        ++i;
    }
    const bool hex = IsHexPrefix(s, i);
    uint32_t magnitude = 0;
    if (!ParseMagnitude(s, i, hex, magnitude)) return false;
    // Decimal 2147483648 is only accepted with a minus sign.
    if (!hex && !negative && magnitude > 0x7FFFFFFFu) return false;
    // Two's complement wrap: "-2147483648" and "$80000000" are both the lowest value.
    const uint32_t bits = negative ? 0u - magnitude : magnitude;
    // A negative hexadecimal text wraps too: "-$FFFFFFFF" gives 1.
    value = static_cast<int32_t>(bits);
    return true;
}

int32_t StrToIntDef(std::wstring_view text, int32_t defaultValue) {
    int32_t v = 0;
    return TryStrToInt(text, v) ? v : defaultValue;
}

} // namespace stvx
