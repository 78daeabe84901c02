// The start-up steps: a failing step is logged and reported, its fallback runs, and the
// steps after it still run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/integration/mainform/MainFormFixture.h"

namespace stvx::test {
namespace {

TEST(StartUp, AFailingStepIsLoggedAndReportedAndTheLaterStepsStillRun) {
    auto& f = Form();
    std::vector<std::wstring> reports;
    auto& app = kit::Application::Instance();
    app.OnException = [&](const std::wstring& text) { reports.push_back(text); };
    std::vector<std::string> ran;
    const std::vector<stvx::TfrmStavrix::TStartStep> steps = {
        {L"first", [&] { ran.push_back("first"); }, [&] { ran.push_back("first fallback"); }},
        {L"second", [&] { throw std::runtime_error("list held by another program"); },
         [&] { ran.push_back("second fallback"); }},
        {L"third", [&] { throw 42; }, nullptr},
        {L"fourth", [&] { ran.push_back("fourth"); }, nullptr},
    };
    f.RunStartSteps(steps);
    app.OnException = [](const std::wstring&) {};

    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second fallback", "fourth"}));
    EXPECT_EQ(reports,
              (std::vector<std::wstring>{L"list held by another program", L"Unexpected error"}));
    const std::wstring log = f.memLogs->Text();
    EXPECT_NE(log.find(L"Start-up: second failed: list held by another program"),
              std::wstring::npos)
        << testing::PrintToString(log);
    EXPECT_NE(log.find(L"Start-up: third failed: Unexpected error"), std::wstring::npos);
}

} // namespace
} // namespace stvx::test
