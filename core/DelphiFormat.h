// Text formatting with the placeholders of the Delphi run-time's Format. Message texts may
// come from a language file, so they are never handed to a printf-family function: this
// formatter checks every placeholder against the argument it consumes and throws
// EConvertError on a mismatch, on a missing argument and on an unknown placeholder.
//
// Placeholder: "%" [index ":"] ["-"] [width] ["." precision] type, where index, width and
// precision are decimal digits or "*" (taken from the next, integer, argument).
//   d  decimal integer; precision = at least that many digits, zeros after the sign
//   u  unsigned decimal; x  upper-case hexadecimal (negative 32-bit values as 32 bits)
//   s  text; precision = at most that many characters
// The type letter may be upper case. "%%" is a percent sign. Width pads with blanks on
// the left ("-": on the right). Arguments beyond those the format uses are ignored.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace stvx {

class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Integers of any width; characters are not numbers here (pass a text for %s).
template <typename T>
concept FormatInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                        !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                        !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// One argument of Format: an integer or a text.
class FormatArg {
  public:
    template <FormatInteger T> FormatArg(T v) : value_(static_cast<int64_t>(v)) {}
    FormatArg(std::wstring s) : value_(std::move(s)) {}
    FormatArg(std::wstring_view s) : value_(std::wstring(s)) {}
    FormatArg(const wchar_t* s) : value_(std::wstring(s)) {}

    bool IsInteger() const { return std::holds_alternative<int64_t>(value_); }
    int64_t Integer() const { return std::get<int64_t>(value_); }
    const std::wstring& Text() const { return std::get<std::wstring>(value_); }

  private:
    std::variant<int64_t, std::wstring> value_;
};

std::wstring Format(std::wstring_view fmt, std::span<const FormatArg> args);

inline std::wstring Format(std::wstring_view fmt, std::initializer_list<FormatArg> args) {
    return Format(fmt, std::span<const FormatArg>(args.begin(), args.size()));
}

// Format(L"Lost (%d/%d)", lost, limit)
template <typename... Args>
requires(std::constructible_from<FormatArg, const Args&>&&...) std::wstring
    Format(std::wstring_view fmt, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)}; // never empty
    return Format(fmt, std::span<const FormatArg>(list, sizeof...(Args)));
}

} // namespace stvx
