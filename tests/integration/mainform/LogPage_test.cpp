// The log page: each main form's lines go to its own page.
#include <gtest/gtest.h>

#include "core/uTypes.h"
#include "tests/integration/mainform/MainFormFixture.h"

namespace stvx::test {
namespace {

bool Shows(stvx::TfrmStavrix& form, const std::wstring& text) {
    return form.memLogs->Text().find(text) != std::wstring::npos;
}

// A second main form in the same process (each test program makes its own) must not
// write into the first one's page, which may be gone by then.
TEST(LogPage, EachMainFormLogsToItsOwnPage) {
    auto& first = Form();
    auto second = std::make_unique<stvx::TfrmStavrix>();
    second->Create();
    second->AddLog(L"line of the second form");
    first.AddLog(L"line of the first form");
    EXPECT_TRUE(Shows(*second, L"line of the second form"));
    EXPECT_FALSE(Shows(*second, L"line of the first form"));
    EXPECT_TRUE(Shows(first, L"line of the first form"));
    EXPECT_FALSE(Shows(first, L"line of the second form"));
    second->Destroy();
    // The second form's creation and destruction replaced the program's list.
    stvx::ServerList = std::make_unique<stvx::TServerList>();
}

} // namespace
} // namespace stvx::test
