/*
 * Expands a format text in one pass. Text between placeholders is copied as it stands. Each
 * placeholder is parsed into index, alignment, width, precision and type, converted from the
 * argument it consumes, and padded into the output. A mismatch, a missing argument, an unknown
 * type or an oversized field throws EConvertError, so no partial text is returned.
 */
#include "core/DelphiFormat.h"

#include <algorithm>

namespace stvx {

namespace {

// Widths and precisions come from message texts, which a language file may replace; a
// field this wide is a broken text, not a layout, and must not allocate without bound.
constexpr int kMaxField = 4096;

// Makes the exception text plain ASCII: every character outside the printable range becomes '?'.
std::string Narrow(std::wstring_view s) {
    std::string out;
    for (wchar_t c : s)
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return out;
}

[[noreturn]] void InvalidFormat(std::wstring_view fmt) {
    throw EConvertError("Format '" + Narrow(fmt) + "' invalid or incompatible with argument");
}

[[noreturn]] void ArgumentMissing(std::wstring_view fmt) {
    throw EConvertError("No argument for format '" + Narrow(fmt) + "'");
}

class Formatter {
  public:
    Formatter(std::wstring_view fmt, std::span<const FormatArg> args) : fmt_(fmt), args_(args) {}

    std::wstring Run() {
        while (pos_ < fmt_.size()) {
            const size_t percent = fmt_.find(L'%', pos_);
            out_.append(fmt_.substr(pos_, percent - pos_));
            if (percent == std::wstring_view::npos) break;
            pos_ = percent + 1;
            Placeholder();
        }
        return out_;
    }

  private:
    wchar_t Peek() const { return pos_ < fmt_.size() ? fmt_[pos_] : L'\0'; }

    const FormatArg& NextArg() {
        // Also reached when an index points past the arguments, e.g. "%5:d" with two arguments.
        if (argIndex_ >= args_.size()) ArgumentMissing(fmt_);
        return args_[argIndex_++];
    }

    // Digits or "*"; -1 when neither is there.
    int Number() {
        if (Peek() == L'*') {
            ++pos_;
            const FormatArg& a = NextArg();
            if (!a.IsInteger()) InvalidFormat(fmt_);
            if (a.Integer() > kMaxField) InvalidFormat(fmt_);
            // A negative '*' value counts as 0, so it pads nothing.
            return static_cast<int>(std::max<int64_t>(a.Integer(), 0));
        }
        if (Peek() < L'0' || Peek() > L'9') return -1;
        int n = 0;
        while (Peek() >= L'0' && Peek() <= L'9') {
            n = n * 10 + (fmt_[pos_++] - L'0');
            // Checked after every digit, so a long run of digits fails before n can overflow.
            if (n > kMaxField) InvalidFormat(fmt_);
        }
        return n;
    }

    void Placeholder() {
        if (Peek() == L'%') {
            out_ += L'%';
            ++pos_;
            return;
        }
        // The first number is an index when ':' follows, else the width. So "%-5d" of 42 gives "42
        // ", and "%1:s" takes the second argument and continues with the third.
        int n = Number();
        if (Peek() == L':') {
            ++pos_;
            // A missing index, as in "%:d", counts as 0.
            argIndex_ = static_cast<size_t>(std::max(n, 0));
            n = -1;
        }
        bool left = false;
        // A '-' is only read after an index or when no number came first.
        if (n < 0 && Peek() == L'-') {
            left = true;
            ++pos_;
        }
        const int width = n >= 0 ? n : Number();
        int precision = -1;
        if (Peek() == L'.') {
            ++pos_;
            precision = std::max(Number(), 0);
        }
        // At the end of the text the type is '\0', which Convert rejects.
        const wchar_t type = Peek();
        ++pos_;
        Pad(Convert(type, precision), width, left);
    }

    std::wstring Convert(wchar_t type, int precision) {
        switch (type) {
        case L'd':
        case L'D':
            return Decimal(IntegerArg(), precision);
        case L'u':
        case L'U':
            return Digits(Unsigned(IntegerArg()), 10, precision);
        case L'x':
        case L'X':
            return Digits(Unsigned(IntegerArg()), 16, precision);
        case L's':
        case L'S':
            return TextArg(precision);
        default:
            InvalidFormat(fmt_);
        }
    }

    int64_t IntegerArg() {
        const FormatArg& a = NextArg();
        if (!a.IsInteger()) InvalidFormat(fmt_);
        return a.Integer();
    }

    std::wstring TextArg(int precision) {
        const FormatArg& a = NextArg();
        if (a.IsInteger()) InvalidFormat(fmt_);
        const std::wstring& s = a.Text();
        return precision >= 0 ? s.substr(0, static_cast<size_t>(precision)) : s;
    }

    // A negative value that fits in 32 bits is shown as its 32-bit pattern: %u and %x
    // of a 32-bit integer argument print its two's complement, never a minus sign.
    static uint64_t Unsigned(int64_t v) {
        // E.g. -1 gives 4294967295 for %u and FFFFFFFF for %x; a value below INT32_MIN keeps its
        // 64-bit pattern.
        if (v < 0 && v >= INT32_MIN) return static_cast<uint32_t>(v);
        return static_cast<uint64_t>(v);
    }

    static std::wstring Digits(uint64_t v, unsigned base, int precision) {
        std::wstring s;
        do {
            s += L"0123456789ABCDEF"[v % base];
            v /= base;
        } while (v != 0);
        // Digits are collected lowest first, so zeros appended here end up on the left: 7 with
        // precision 3 becomes "007".
        if (precision > 0 && s.size() < static_cast<size_t>(precision))
            s.append(static_cast<size_t>(precision) - s.size(), L'0');
        std::reverse(s.begin(), s.end());
        return s;
    }

    static std::wstring Decimal(int64_t v, int precision) {
        // Negated in unsigned arithmetic so that INT64_MIN does not overflow; -7 with precision 3
        // gives "-007".
        const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        std::wstring digits = Digits(magnitude, 10, precision);
        return v < 0 ? L"-" + digits : digits;
    }

    void Pad(const std::wstring& s, int width, bool left) {
        // A width of 0 or -1, or a text already that long, adds no blanks.
        const size_t fill = width > 0 && s.size() < static_cast<size_t>(width)
                                ? static_cast<size_t>(width) - s.size()
                                : 0;
        if (!left) out_.append(fill, L' ');
        out_ += s;
        if (left) out_.append(fill, L' ');
    }

    std::wstring_view fmt_;
    std::span<const FormatArg> args_;
    size_t pos_ = 0;
    size_t argIndex_ = 0;
    std::wstring out_;
};

} // namespace

std::wstring Format(std::wstring_view fmt, std::span<const FormatArg> args) {
    return Formatter(fmt, args).Run();
}

} // namespace stvx
