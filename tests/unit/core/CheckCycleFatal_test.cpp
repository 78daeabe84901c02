// Check passes that meet the dedicated server's fatal-error dialog.
#include "tests/support/core/CheckCycleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace stvx::test {
namespace {

using FatalDialogTest = CheckCycleFixture;

// The reason is the dialog's first static text, or its second when the first is empty. A third is
// never read, so two empty texts give an empty reason, as does a dialog with no static children.
TEST_F(FatalDialogTest, TextComesFromTheFirstOrSecondStaticChild) {
    struct Case {
        std::vector<std::wstring> statics;
        std::wstring logged;
    };
    const Case cases[] = {
        {{L"Host_Error: bad map"}, L"Alpha: Restarting. Reason: Fatal error - Host_Error: bad map"},
        {{L"first", L"second"}, L"Alpha: Restarting. Reason: Fatal error - first"},
        {{L"", L"second"}, L"Alpha: Restarting. Reason: Fatal error - second"},
        {{L"", L"", L"third"}, L"Alpha: Restarting. Reason: Fatal error - "},
        {{}, L"Alpha: Restarting. Reason: Fatal error - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.logged));
        // Each case starts from an empty list, a fresh machine and a fresh shell, so the log holds
        // only this case's line.
        list.Clear();
        machine = FakeMachine();
        shell = FakeCycleShell();
        AddServer(L"Alpha", L"C:\\a\\hlds.exe");
        machine.dialog = FakeMachine::Dialog{L"C:\\a\\hlds.exe", c.statics};
        CheckPass(list, machine, shell);
        EXPECT_EQ(shell.log, std::vector<std::wstring>{c.logged});
    }
}

TEST_F(FatalDialogTest, RestartClosesEndsAndStartsInThatOrder) {
    struct Case {
        const char* what;
        bool inSnapshot;
        std::wstring end;
    };
    // A process in the snapshot is ended by the server's own path. One that is not is killed by
    // the dialog's path as the dialog reports it, upper case and all.
    const Case cases[] = {
        {"process in the snapshot", true, L"terminate C:\\a\\hlds.exe"},
        {"process not in the snapshot", false, L"kill C:\\A\\HLDS.EXE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.Clear();
        machine = FakeMachine();
        shell = FakeCycleShell();
        TServerRecord& server = AddServer(L"Alpha", L"C:\\a\\hlds.exe", c.inSnapshot);
        server.TimeoutCount = 4;
        server.LostCount = 1;
        server.QueryPending = 1;
        machine.dialog = FakeMachine::Dialog{L"C:\\A\\HLDS.EXE", {L"crash"}};
        CheckPass(list, machine, shell);
        // The dialog is closed first, then the process is ended and the server started from the
        // dialog's path, with the fake's sleeps between.
        const std::vector<std::wstring> expected{L"close 900", L"sleep 100", c.end, L"sleep 100",
                                                 L"start C:\\A\\HLDS.EXE"};
        EXPECT_EQ(machine.journal, expected);
        // The restart spends one start of this pass's budget.
        EXPECT_EQ(StartsThisCycle, 1);
        // Not seen running before: still the fatal-error line, and 0 restarts.
        EXPECT_EQ(server.Restarts, 0);
        EXPECT_EQ(shell.log,
                  std::vector<std::wstring>{L"Alpha: Restarting. Reason: Fatal error - crash"});
        // The restart clears the counters and the pending query, and no query goes out in this
        // pass.
        EXPECT_EQ(server.TimeoutCount, 0);
        EXPECT_EQ(server.LostCount, 0);
        EXPECT_FALSE(server.QueryPending);
        EXPECT_TRUE(shell.sent.empty());
        EXPECT_EQ(Cell(0, colProcessStatus), L"Restarting");
        EXPECT_EQ(Cell(0, colNetworkStatus), L"-");
        EXPECT_EQ(Cell(0, colRestarts), L"0");
    }
}

TEST_F(FatalDialogTest, IsMatchedByFileIdentityAndRestartsTheDialogsFile) {
    AddServer(L"Alpha", L"C:\\Program Files\\Game\\hlds.exe");
    // The fake maps the short lower-case name to the long path, so the dialog's short upper-case
    // path names the same file as Alpha's.
    machine.aliases[L"c:\\progra~1\\game\\hlds.exe"] = L"C:\\Program Files\\Game\\hlds.exe";
    machine.dialog = FakeMachine::Dialog{L"C:\\PROGRA~1\\Game\\hlds.exe", {L"crash"}};
    CheckPass(list, machine, shell);
    EXPECT_FALSE(machine.DialogOpen());
    ASSERT_EQ(machine.starts.size(), 1u);
    // The start uses the dialog's path, not the one in the server's record.
    EXPECT_EQ(machine.starts[0].exe, L"C:\\PROGRA~1\\Game\\hlds.exe");
}

TEST_F(FatalDialogTest, PausedServersDialogStaysOpenAndIsNobodyElses) {
    AddServer(L"Paused", L"C:\\a\\hlds.exe").Paused = 1;
    AddServer(L"Twin", L"C:\\a\\hlds.exe"); // same file: would claim the dialog if compared
    machine.dialog = FakeMachine::Dialog{L"C:\\a\\hlds.exe", {L"crash"}};
    // The paused server's dialog is neither closed nor taken by Twin, whose row stays Normal.
    CheckPass(list, machine, shell);
    EXPECT_TRUE(machine.DialogOpen());
    EXPECT_TRUE(machine.starts.empty());
    EXPECT_TRUE(shell.log.empty());
    EXPECT_EQ(Cell(1, colProcessStatus), L"Normal");
}

TEST_F(FatalDialogTest, WithoutBudgetStaysOpenUntilALaterPass) {
    MaxStartCount = 1;
    // With a budget of one, Stopped (LostCount 2) starts first in list order and leaves nothing
    // for Crashed, whose dialog stays open.
    AddServer(L"Stopped", L"C:\\a\\hlds.exe", false).LostCount = 2;
    AddServer(L"Crashed", L"C:\\b\\hlds.exe");
    machine.dialog = FakeMachine::Dialog{L"C:\\b\\hlds.exe", {L"crash"}};
    CheckPass(list, machine, shell);
    EXPECT_TRUE(machine.DialogOpen());
    EXPECT_EQ(machine.starts.size(), 1u); // only the stopped server
    EXPECT_EQ(Cell(1, colProcessStatus), L"Normal");
    // Crashed is still handled as a running server in this pass: its affinity is set once and two
    // queries are sent, as a server with no answer yet gets both.
    EXPECT_EQ(Count(L"affinity C:\\b\\hlds.exe 3"), 1);
    EXPECT_EQ(shell.sent.size(), 2u);
    EXPECT_TRUE(list[1]->QueryPending);
    // The timeout pass re-arms the check timer; the next check pass has a fresh budget and
    // restarts Crashed.
    TimeoutPass(list, machine, shell);

    CheckPass(list, machine, shell);
    EXPECT_FALSE(machine.DialogOpen());
    EXPECT_EQ(shell.log.back(), L"Crashed: Restarting. Reason: Fatal error - crash");
}

TEST_F(FatalDialogTest, UnreadableProcessesDialogBelongsToNoServer) {
    AddServer(L"NoFile", L"", false);
    AddServer(L"Alpha", L"C:\\a\\hlds.exe");
    // A dialog whose process file is unknown matches no server, not even one with no path of its
    // own.
    machine.dialog = FakeMachine::Dialog{L"", {L"crash"}};
    CheckPass(list, machine, shell);
    EXPECT_TRUE(machine.DialogOpen());
    EXPECT_TRUE(machine.starts.empty());
}

} // namespace
} // namespace stvx::test
