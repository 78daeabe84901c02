// Scheduled tasks run by stvx.exe for real: a fake server started beforehand, a list file
// whose entry names it, and the program's log, list view and saved list as the witnesses.
#include <gtest/gtest.h>

#include <memory>

#include "core/ServerListFile.h"
#include "core/uTypes.h"
#include "tests/e2e/support/ProgramTest.h"
#include "tests/e2e/support/ProgramWindows.h"
#include "tests/e2e/support/RemoteListView.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "tests/support/win/TempFolder.h"

namespace stvx::test {
namespace {

constexpr size_t kTaskBlock = 1639; // offsets in a record of the list file
constexpr size_t kPaused = 1705;

TTaskScheduleItem Entry(uint8_t dateType, uint8_t operate) {
    TTaskScheduleItem item{};
    item.Enabled = 1;
    item.DateType = dateType;
    item.OperateType = operate;
    return item;
}

class Tasks : public ProgramTest {
  protected:
    // The fake server "Alpha" runs before the program starts with its one entry. A server
    // that the program starts again runs from the fake server's folder: it has to go
    // before that folder can be removed.
    void Start(const TTaskScheduleItem& entry) {
        ASSERT_TRUE(server_.Start(L"+ip 127.0.0.1 -fakeproto source"));
        serverPorts_.push_back(server_.Port());
        ASSERT_TRUE(WriteServerList(
            folder_.Path(),
            {{L"Alpha", server_.ExePath(),
              L"+ip 127.0.0.1 -port " + std::to_wstring(server_.Port()) + L" -fakeproto source",
              entry}}));
        StartProgram();
    }

    fakesrv::FakeServer server_;
};

TEST_F(Tasks, PassedOnceStopEntryStopsAndPausesTheServerAtStart) {
    TTaskScheduleItem stop = Entry(dtOnlyOnce, otStop);
    stop.Year = 2020;
    stop.Month = 1;
    stop.Day = 1;
    Start(stop);

    EXPECT_TRUE(LogHas(L"Alpha: Task schedule(1#): Stop server and pause monitor", 30000));
    EXPECT_TRUE(server_.WaitExit(10000));

    HWND main = MainWindow();
    ASSERT_NE(main, nullptr);
    HWND list = FindDescendant(main, L"SysListView32");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(WaitFor([&] { return ListViewCell(list, 0, 5) == L"Paused Monitor"; }, 10000))
        << ListViewCell(list, 0, 5);
    EXPECT_EQ(ListViewCell(list, 0, 6), L"Paused Monitor");

    // The entry disabled and the server paused, both in the saved list.
    std::string saved;
    EXPECT_TRUE(WaitFor(
        [&] {
            saved = ReadBytes(folder_.Path() + ServerListFile);
            return saved.size() == sizeof(TServerRecord) && saved[kTaskBlock] == 0 &&
                   saved[kPaused] == 1;
        },
        10000));
}

// The entry is due in the minute after the one the test begins in, so the program is
// running when it comes (at most a minute); ten ticks into that minute, or its end, show
// that the latch held the entry back.
TEST_F(Tasks, DailyRestartEntryRestartsTheRunningServerOnceInItsMinute) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const int due = (now.wHour * 60 + now.wMinute + 1) % (24 * 60);
    TTaskScheduleItem restart = Entry(dtDaily, otRestart);
    restart.Hour = uint8_t(due / 60);
    restart.Minute = uint8_t(due % 60);
    Start(restart);
    const DWORD firstPid = server_.Pid();

    const std::wstring line = L"Alpha: Task schedule(1#): Restart server";
    ASSERT_TRUE(LogHas(line, 90000));
    EXPECT_TRUE(server_.WaitExit(10000));
    DWORD secondPid = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto info = server_.Client().Info(server_.Port(), 500);
            secondPid = info ? info->pid : 0;
            return secondPid != 0 && secondPid != firstPid;
        },
        20000));

    WaitFor(
        [&] {
            SYSTEMTIME t;
            GetLocalTime(&t);
            return t.wHour * 60 + t.wMinute != due || t.wSecond >= 10;
        },
        70000);
    EXPECT_EQ(CountOf(ReadMonthLog(folder_.Path()), line), 1);
    const auto info = server_.Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pid, secondPid);
}

} // namespace
} // namespace stvx::test
