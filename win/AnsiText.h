// Text in the system's ANSI code page (CP_ACP) and back: the one place where 8-bit text
// meets std::wstring (IP texts, answers' fields, exceptions' messages).
#pragma once

#include <string>
#include <string_view>

namespace stvx {

// Empty for empty text, for text the code page cannot take, and for text longer than the
// conversion calls' int lengths (far beyond any line the program converts).
std::string NarrowAnsi(std::wstring_view text);
std::wstring WidenAnsi(std::string_view text);

} // namespace stvx
