// Counting a text's occurrences in another, for tests that read logs.
#pragma once

#include <string>

namespace stvx::test {

// How often `part` occurs in `text`.
inline int CountOf(const std::wstring& text, const std::wstring& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace stvx::test
