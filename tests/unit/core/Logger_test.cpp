/*
 * Tests that TLogger stamps each line with the time from its clock and sends it to the view first,
 * then to the file. Recorder plays all three roles, so one event list records the order of the
 * calls. AddServerLog adds the name-colon prefix, and AddLog does not.
 */
#include "core/Logger.h"

#include <gtest/gtest.h>

#include <vector>

namespace stvx::test {
namespace {

struct Recorder : ILogClock, ILogView, ILogFile {
    TLocalTime now{2026, 1, 5, 7, 3, 9};
    std::vector<std::wstring> events;
    TLocalTime LocalTime() const override { return now; }
    void AddLine(const std::wstring& line) override { events.push_back(L"page " + line); }
    void AppendLogFile(const std::wstring& line) override { events.push_back(L"file " + line); }
};

TEST(Logger, StampedLineGoesToThePageThenTheFile) {
    Recorder r;
    TLogger log(r, r, r);
    log.AddServerLog(L"Public 1", L"Starting server");
    log.AddLog(L"plain");
    EXPECT_EQ(r.events, (std::vector<std::wstring>{
                            L"page [2026-01-05 07:03:09] Public 1: Starting server",
                            L"file [2026-01-05 07:03:09] Public 1: Starting server",
                            L"page [2026-01-05 07:03:09] plain",
                            L"file [2026-01-05 07:03:09] plain",
                        }));
}

} // namespace
} // namespace stvx::test
