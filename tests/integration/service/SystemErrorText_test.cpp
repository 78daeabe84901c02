// The reason line of the service commands' failure boxes: the system's own words for an
// error, as one line.
#include <gtest/gtest.h>

#include "platform/SystemErrorText.h"

namespace stvx::test {
namespace {

TEST(SystemErrorText, GivesTheSystemsWordsAsOneLineOrTheNumber) {
    for (const DWORD error : {DWORD(ERROR_ACCESS_DENIED), DWORD(ERROR_SERVICE_DOES_NOT_EXIST),
                              DWORD(ERROR_SERVICE_EXISTS)}) {
        const std::wstring text = stvx::SystemErrorText(error);
        ASSERT_FALSE(text.empty()) << error;
        EXPECT_EQ(text.find_first_of(L"\r\n"), std::wstring::npos) << testing::PrintToString(text);
        EXPECT_NE(text.back(), L' ') << testing::PrintToString(text);
        EXPECT_NE(text.rfind(L"Error ", 0), 0u) << "the system has words for " << error;
    }
    // A code the system has no text for.
    EXPECT_EQ(stvx::SystemErrorText(0x2000BEEF), L"Error 536919791");
}

} // namespace
} // namespace stvx::test
