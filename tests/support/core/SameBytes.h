// Byte images (list files, records) compared in an assertion by size and first
// difference, not by printing kilobytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace stvx::test {

inline testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
    if (a == b) return testing::AssertionSuccess();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return testing::AssertionFailure()
           << "sizes " << a.size() << " and " << b.size() << ", first difference at " << i;
}

} // namespace stvx::test
