/*
 * Tests CallReportingErrors. It runs a function and returns its result, or, if the function
 * throws, hands the exception to the process-wide reporter set by SetExceptionReporter and returns
 * a fallback. The fixture installs a recording reporter for each test and restores the previous
 * one in TearDown, because the reporter is shared state that outlives a test. The cases show that
 * a non-std exception reaches the reporter with the text "Unexpected error" and that the default
 * fallback is zero. They also show that an exception thrown by the reporter is swallowed and that
 * a null reporter just drops the exception.
 */
#include "core/ExceptionReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace stvx::test {
namespace {

// Installs a recording reporter for one test and puts the previous one back.
class ExceptionReportTest : public testing::Test {
  protected:
    void SetUp() override {
        // SetExceptionReporter returns the reporter it replaces, which is kept in previous_ to be
        // put back.
        previous_ = SetExceptionReporter([this](const std::exception& e) {
            reports_.push_back(e.what());
            // Records first and then throws, so the report is still in reports_ after the guard
            // drops the second exception.
            if (reporterThrows_) throw std::runtime_error("reporter failed");
        });
    }
    // TearDown runs even after a failed assertion, so later tests see the reporter that was in
    // place before.
    void TearDown() override { SetExceptionReporter(std::move(previous_)); }

    std::vector<std::string> reports_;
    // A test sets this before the call to make the recording reporter throw.
    bool reporterThrows_ = false;

  private:
    ExceptionReporter previous_;
};

TEST_F(ExceptionReportTest, CallReportingErrorsReturnsTheResultOrReportsAndReturnsTheFallback) {
    const struct {
        const char* name;
        std::function<long()> work;
        long result;
        std::vector<std::string> reports;
    } cases[] = {
        {"returns", [] { return 42L; }, 42, {}},
        {"std::exception", []() -> long { throw std::runtime_error("boom"); }, -1, {"boom"}},
        {"other exception", []() -> long { throw 7; }, -1, {"Unexpected error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's reporter keeps collecting across all three cases, so reports_ is cleared
        // before each one.
        reports_.clear();
        EXPECT_EQ(CallReportingErrors(c.work, -1L), c.result);
        EXPECT_EQ(reports_, c.reports);
    }
}

TEST_F(ExceptionReportTest, TheFallbackIsZeroUnlessGiven) {
    EXPECT_EQ(CallReportingErrors([]() -> long { throw std::runtime_error("boom"); }), 0);
}

// The guard is the last resort: nothing may leave it, not even from the report.
TEST_F(ExceptionReportTest, AReporterThatThrowsIsDropped) {
    reporterThrows_ = true;
    // result starts at 1, so the check below proves that the fallback 0 was assigned.
    long result = 1;
    EXPECT_NO_THROW(result =
                        CallReportingErrors([]() -> long { throw std::runtime_error("boom"); }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(reports_, std::vector<std::string>{"boom"});
}

TEST_F(ExceptionReportTest, WithoutAReporterTheExceptionIsDroppedAndTheOldReporterReturned) {
    // Passing nullptr removes the reporter, and the recording reporter comes back as mine; putting
    // it back and throwing again shows it still records.
    ExceptionReporter mine = SetExceptionReporter(nullptr);
    EXPECT_EQ(CallReportingErrors([]() -> long { throw std::runtime_error("boom"); }, 5L), 5);
    SetExceptionReporter(std::move(mine));
    CallReportingErrors([]() -> long { throw std::runtime_error("again"); });
    EXPECT_EQ(reports_, std::vector<std::string>{"again"});
}

} // namespace
} // namespace stvx::test
