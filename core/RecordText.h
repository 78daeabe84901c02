// The fixed UTF-16 text fields of TServerRecord (ServerName, ExecutableFile, Parameters)
// as std::wstring, both ways, and a record's name and executable. A record may come from a file
// whose text fills its field with no zero after it, so reading never runs past the field; writing
// keeps a zero after the text, as every stored text has one unless another program filled the
// field.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "core/uTypes.h"

namespace stvx {

// The field's text up to its first zero code unit, or all of it when it holds none.
template <size_t N> std::wstring FieldText(const char16_t (&Field)[N]) {
    const char16_t* end = std::find(std::begin(Field), std::end(Field), u'\0');
    return std::wstring(std::begin(Field), end);
}

// Text cut to N - 1 code units, then zeros to the end of the field.
template <size_t N> void SetFieldText(char16_t (&Field)[N], std::wstring_view text) {
    const size_t length = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), length, std::begin(Field));
    std::fill(std::begin(Field) + length, std::end(Field), u'\0');
}

inline std::wstring NameOf(const TServerRecord& server) {
    return FieldText(server.ServerName);
}
inline std::wstring ExecutableOf(const TServerRecord& server) {
    return FieldText(server.ExecutableFile);
}

} // namespace stvx
