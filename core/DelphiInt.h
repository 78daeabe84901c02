// Integer conversion with the rules of the Delphi run-time's Val/StrToIntDef, which the
// settings file, the language files and the parameter line rely on: leading blanks, an
// optional sign, then decimal digits or hexadecimal digits after "$", "x", "X", "0x" or
// "0X". Anything after the number (trailing blanks included) makes the text no number.
#pragma once

#include <cstdint>
#include <string_view>

namespace stvx {

// True and the value when the whole text is a 32-bit integer. Decimal numbers must lie in
// -2147483648..2147483647; hexadecimal ones may use all 32 bits ("$FFFFFFFF" is -1).
bool TryStrToInt(std::wstring_view text, int32_t& value);

// The value of the text, or defaultValue when it is no 32-bit integer.
int32_t StrToIntDef(std::wstring_view text, int32_t defaultValue);

} // namespace stvx
