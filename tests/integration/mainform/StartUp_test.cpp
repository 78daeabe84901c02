// The start-up steps on the desktop: a failing step is logged and reported in a box once
// every step has run, its fallback runs, and the steps after it still run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/win/MessageBoxes.h"

namespace stvx::test {
namespace {

TEST(StartUp, AFailingStepIsLoggedAndReportedAndTheLaterStepsStillRun) {
    auto& f = Form();
    auto& app = kit::Application::Instance();
    app.OnException = nullptr; // reports are boxes
    std::vector<std::string> ran;
    const std::vector<stvx::TfrmStavrix::TStartStep> steps = {
        {L"first", [&] { ran.push_back("first"); }, [&] { ran.push_back("first fallback"); }},
        {L"second", [&] { throw std::runtime_error("list held by another program"); },
         [&] { ran.push_back("second fallback"); }},
        {L"third", [&] { throw 42; }, nullptr},
        {L"fourth", [&] { ran.push_back("fourth"); }, nullptr},
    };
    const std::vector<SeenBox> boxes =
        AnswerMessageBoxes(f.Handle(), IDOK, [&] { f.RunStartSteps(steps); });
    app.OnException = [](const std::wstring&) {};

    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second fallback", "fourth"}));
    std::vector<std::wstring> reports;
    for (const SeenBox& box : boxes)
        reports.push_back(box.text);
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
