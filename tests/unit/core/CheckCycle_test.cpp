// Whole check cycles against the fake machine: timers, guards, the start budget, missing,
// running and silent servers.
#include "tests/support/core/CheckCycleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace stvx::test {
namespace {

using CheckCycleTest = CheckCycleFixture;

// ---- the two timers ----

TEST_F(CheckCycleTest, EachPassDisablesItsTimerAndArmsTheOther) {
    // CheckInterval is in seconds; the check timer gets one second less, in milliseconds: 4 gives
    // 3000, 30 gives 29000.
    const std::pair<uint32_t, uint32_t> cases[] = {{2, 1000}, {4, 3000}, {30, 29000}};
    for (const auto& [interval, expected] : cases) {
        SCOPED_TRACE(interval);
        CheckInterval = interval;
        // An enabled timer with a stray interval, so the test sees the check pass disable it and
        // the timeout pass set its interval anew.
        shell.checkTimer = {true, 777};
        CheckPass(list, machine, shell);
        EXPECT_FALSE(shell.checkTimer.enabled);
        EXPECT_TRUE(shell.timeOutTimer.enabled);
        EXPECT_EQ(shell.timeOutTimer.interval, kTimeOutPassDelay);
        TimeoutPass(list, machine, shell);
        EXPECT_FALSE(shell.timeOutTimer.enabled);
        EXPECT_TRUE(shell.checkTimer.enabled);
        EXPECT_EQ(shell.checkTimer.interval, expected);
    }
}

// With no servers the self-test still goes out and the dialog is looked for once; a dialog of a
// file no server has stays open.
TEST_F(CheckCycleTest, EmptyListStillRunsTheSelfTestAndLooksForTheDialog) {
    machine.dialog = FakeMachine::Dialog{L"C:\\other\\hlds.exe", {L"crash"}};
    CheckPass(list, machine, shell);
    EXPECT_TRUE(SelfTestPending);
    EXPECT_EQ(shell.selfTestsSent, 1);
    EXPECT_EQ(machine.dialogSearches, 1);
    EXPECT_TRUE(machine.DialogOpen());
    TimeoutPass(list, machine, shell);
    EXPECT_EQ(shell.selfTestsEvaluated, 1);
    EXPECT_TRUE(shell.checkTimer.enabled);

    // An echo that came between the passes leaves nothing to evaluate.
    CheckPass(list, machine, shell);
    // Stands for an echo received between the passes: the timeout pass then has nothing to
    // evaluate.
    SelfTestPending = false;
    TimeoutPass(list, machine, shell);
    EXPECT_EQ(shell.selfTestsSent, 2);
    EXPECT_EQ(shell.selfTestsEvaluated, 1);
}

// ---- a guarded pass keeps the cycle going ----

TEST_F(CheckCycleTest, AFailureForOneServerNeverKeepsTheOthersFromBeingWatched) {
    // Each case breaks one thing after a healthy pass, then checks that the failing pass still
    // reaches later servers and arms the other timer.
    struct Case {
        const char* what;
        void (*Break)(FakeMachine&, FakeCycleShell&);
        bool inCheckPass;
        bool laterServerVisited; // in a failing check pass: the running server was queried
        int16_t timeoutsAfter;   // of the running server, after a failing timeout pass
        const wchar_t* lostCell; // of the stopped server, after a failing check pass
    };
    const Case cases[] = {
        // A translation that does not fit its numbers falls back to the built-in text.
        {"broken Lost text",
         [](FakeMachine&, FakeCycleShell&) { Messages().Set(Msg::Lost, L"%s (%d)"); }, true, true,
         0, L"Lost (2/2)"},
        {"the first server's console fails",
         [](FakeMachine& m, FakeCycleShell&) { m.titleThrowsFor = L"Live"; }, true, true, 0,
         L"Lost (2/2)"},
        // Without a snapshot nothing of the pass can be judged; the cycle still goes on.
        {"no process snapshot", [](FakeMachine& m, FakeCycleShell&) { m.snapshotThrows = true; },
         true, false, 0, L"Lost (1/2)"},
        {"broken Timeout text",
         [](FakeMachine&, FakeCycleShell&) { Messages().Set(Msg::Timeout, L"%d/%s"); }, false,
         false, 1, nullptr},
        {"self-test evaluation fails",
         [](FakeMachine&, FakeCycleShell& s) { s.evaluationThrows = true; }, false, false, 1,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty list and fresh fakes, so each case stands alone.
        StartOver();
        AddServer(L"Live", L"C:\\b\\hlds.exe");
        AddServer(L"Gone", L"C:\\a\\hlds.exe", false);
        AddServer(L"Later", L"C:\\c\\hlds.exe");
        CheckPass(list, machine, shell); // a healthy check pass, so the timeout pass has work
        c.Break(machine, shell);
        // Only the failing pass's queries are counted.
        shell.sent.clear();
        if (c.inCheckPass) {
            CheckPass(list, machine, shell);
            // Queries go out only when the pass reached a running server; Later's come last, to
            // its port 27017.
            EXPECT_EQ(!shell.sent.empty(), c.laterServerVisited);
            if (c.laterServerVisited) {
                EXPECT_EQ(shell.sent.back().port, 27017);
            }
            // Gone was counted lost once in the healthy pass. A failing pass that still judged it
            // makes 2/2, while one without a snapshot leaves 1/2.
            EXPECT_EQ(Cell(1, colProcessStatus), c.lostCell);
            EXPECT_TRUE(shell.timeOutTimer.enabled);
        } else {
            TimeoutPass(list, machine, shell);
            EXPECT_TRUE(shell.checkTimer.enabled);
            // Even with a broken text or a failing evaluation, both running servers had their
            // unanswered query counted.
            EXPECT_EQ(list[0]->TimeoutCount, c.timeoutsAfter);
            EXPECT_EQ(list[2]->TimeoutCount, c.timeoutsAfter);
        }
        // Puts the built-in texts back, so a broken one reaches no later case or test.
        Messages().ResetToBuiltIn();
    }
}

// ---- missing process ----

TEST_F(CheckCycleTest, StoppedServerIsStartedOnItsThirdPassAsItsFirstStart) {
    AddServer(L"Public 1", L"C:\\srv\\hlds.exe", false);
    // A missing process is counted lost on the first and second passes and started on the third.
    // Being its first start, Restarts stays 0 and the log says Starting server.
    Cycle();
    EXPECT_EQ(Cell(0, colProcessStatus), L"Lost (1/2)");
    for (int column : {colNetworkStatus, colMap, colPlayers})
        EXPECT_EQ(Cell(0, column), L"-");
    Cycle();
    EXPECT_EQ(Cell(0, colProcessStatus), L"Lost (2/2)");
    EXPECT_TRUE(machine.starts.empty());

    Cycle();
    ASSERT_EQ(machine.starts.size(), 1u);
    const StartCall& start = machine.starts[0];
    EXPECT_EQ(start.exe, L"C:\\srv\\hlds.exe");
    EXPECT_EQ(start.params, L"-game cstrike +port 27015");
    EXPECT_EQ(start.priority, spHigh);
    EXPECT_FALSE(start.hide);
    EXPECT_EQ(start.mask, 3u);
    EXPECT_EQ(Cell(0, colProcessStatus), L"Restarting");
    EXPECT_EQ(Cell(0, colRestarts), L"0");
    EXPECT_EQ(list[0]->Restarts, 0);
    EXPECT_EQ(list[0]->LostCount, 0);
    EXPECT_EQ(shell.log, std::vector<std::wstring>{L"Public 1: Starting server"});

    // On the fourth cycle the process runs: its row reads Normal and a query waits.
    Cycle(); // now it runs
    EXPECT_EQ(Cell(0, colProcessStatus), L"Normal");
    EXPECT_TRUE(list[0]->QueryPending);
}

// "Hide The Server" starts the console hidden, from the check pass as from every caller.
TEST_F(CheckCycleTest, AServerMarkedHiddenIsStartedHidden) {
    AddServer(L"Public 1", L"C:\\srv\\hlds.exe", false).HideServer = 1;
    // Three cycles bring the stopped server to its start.
    Cycles(3);
    ASSERT_EQ(machine.starts.size(), 1u);
    EXPECT_TRUE(machine.starts[0].hide);
}

TEST_F(CheckCycleTest, ServerSeenRunningThenLostIsLoggedAsProcessLost) {
    AddServer(L"Alpha", L"C:\\a\\hlds.exe");
    Cycle();
    EXPECT_EQ(list[0]->Restarts, 0);
    EXPECT_EQ(Cell(0, colRestarts), L"0");
    // Once seen running, the same three misses lead to a restart that counts (Restarts 1) and is
    // logged as a lost process.
    machine.End(machine.processes[0].pid);
    Cycles(3);
    EXPECT_EQ(list[0]->Restarts, 1);
    EXPECT_EQ(Cell(0, colRestarts), L"1");
    EXPECT_EQ(shell.log, std::vector<std::wstring>{L"Alpha: Restarting. Reason: Process lost"});
}

TEST_F(CheckCycleTest, FailedStartIsLoggedWithTheSystemsReasonAndRetriedAfterMoreMisses) {
    machine.startsRun = false; // the executable was moved away
    AddServer(L"Alpha", L"C:\\a\\hlds.exe", false);
    Cycles(3);
    EXPECT_EQ(machine.starts.size(), 1u);
    EXPECT_EQ(shell.log, (std::vector<std::wstring>{L"Alpha: Starting server",
                                                    L"Alpha: Start failed: system error 2"}));
    // After the failed start the server is missed again; three more cycles bring a second try,
    // logged as a restart for a lost process.
    Cycles(3);
    EXPECT_EQ(machine.starts.size(), 2u);
    EXPECT_EQ(shell.log[2], L"Alpha: Restarting. Reason: Process lost");
    EXPECT_EQ(shell.log[3], L"Alpha: Start failed: system error 2");
}

// A lookup can miss a running server on what the snapshot kept of the processes' files
// from earlier passes. Before a miss counts a server lost that was not yet, or starts it,
// the server is looked up again over the files read anew; a server already counted lost
// and not yet due to start is not, so that the steady pass costs nothing more.
TEST_F(CheckCycleTest, AMissIsLookedUpAgainBeforeItCountsAServerLostOrStartsIt) {
    // At lostBefore 0 or 2 a miss would count the server lost or start it, so the server is looked
    // up again first. At 1 the miss just counts on, even for a hidden server, which then shows
    // Lost (2/2).
    const struct {
        const char* what;
        int16_t lostBefore;
        bool hidden; // running, but missed by the snapshot's plain lookup
        bool startsRun;
        int16_t lostAfter;
        bool lookedUpAgain;
        size_t starts;
        const wchar_t* cell;
    } cases[] = {
        {"found at its last lookup, hidden", 0, true, true, 0, true, 0, L"Normal"},
        {"due to start, hidden", 2, true, true, 0, true, 0, L"Normal"},
        {"found at its last lookup, gone", 0, false, false, 1, true, 0, L"Lost (1/2)"},
        {"due to start, gone", 2, false, false, 0, true, 1, L"Restarting"},
        {"counted lost already, hidden", 1, true, true, 2, false, 0, L"Lost (2/2)"},
        {"counted lost already, gone", 1, false, false, 2, false, 0, L"Lost (2/2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOver();
        machine.startsRun = c.startsRun;
        AddServer(L"Alpha", L"C:\\a\\hlds.exe", c.hidden).LostCount = c.lostBefore;
        // The fake hides the server from the plain lookup over kept files, but not from the lookup
        // afresh.
        if (c.hidden) machine.hiddenByKept = {L"C:\\a\\hlds.exe"};
        CheckPass(list, machine, shell);
        EXPECT_EQ(list[0]->LostCount, c.lostAfter);
        // The last lookup shows whether the server was looked up afresh.
        EXPECT_EQ(machine.lookups.back() == L"afresh C:\\a\\hlds.exe", c.lookedUpAgain);
        EXPECT_EQ(machine.starts.size(), c.starts);
        EXPECT_EQ(Cell(0, colProcessStatus), c.cell);
    }
}

// The servers are all looked up before any is looked up again, so that the snapshot reads
// the processes' files once for all of them, after every server's own file.
TEST_F(CheckCycleTest, EveryServerIsLookedUpBeforeAMissIsLookedUpAgain) {
    AddServer(L"Alpha", L"C:\\a\\hlds.exe");
    AddServer(L"Bravo", L"C:\\b\\hlds.exe", false);
    AddServer(L"Charlie", L"C:\\c\\hlds.exe");
    AddServer(L"Delta", L"C:\\d\\hlds.exe", false);
    // Alpha runs but is hidden, Bravo and Delta are missing with LostCount 0, and Charlie is found
    // plainly. The three misses are looked up afresh, in list order, after all four plain lookups.
    machine.hiddenByKept = {L"C:\\a\\hlds.exe"};
    CheckPass(list, machine, shell);
    EXPECT_EQ(machine.lookups,
              (std::vector<std::wstring>{L"C:\\a\\hlds.exe", L"C:\\b\\hlds.exe", L"C:\\c\\hlds.exe",
                                         L"C:\\d\\hlds.exe", L"afresh C:\\a\\hlds.exe",
                                         L"afresh C:\\b\\hlds.exe", L"afresh C:\\d\\hlds.exe"}));
    EXPECT_EQ(Cell(0, colProcessStatus), L"Normal");
}

TEST_F(CheckCycleTest, AProcessThatCannotBeEndedIsNotJoinedByASecondCopy) {
    AddServer(L"Hung", L"C:\\a\\hlds.exe");
    // Ten timeouts: this cycle's timeout pass makes eleven and tries a restart.
    list[0]->TimeoutCount = 10;
    machine.killsRefused = true;
    // The kill is refused, so no second copy starts, the restart is not counted and the log says
    // why.
    Cycle();
    EXPECT_TRUE(machine.starts.empty());
    EXPECT_EQ(machine.processes.size(), 1u);
    EXPECT_EQ(shell.log, std::vector<std::wstring>{
                             L"Hung: Not restarted: the running process could not be ended"});
    EXPECT_EQ(list[0]->Restarts, 0);
    machine.killsRefused = false; // the next timeout pass tries again
    Cycle();
    EXPECT_EQ(machine.starts.size(), 1u);
    EXPECT_EQ(shell.log.back(), L"Hung: Restarting. Reason: No network response");
}

TEST_F(CheckCycleTest, AServerThatVanishesStopsWaitingForItsAnswer) {
    AddServer(L"Alpha", L"C:\\a\\hlds.exe");
    Cycles(3); // three unanswered queries
    ASSERT_EQ(list[0]->TimeoutCount, 3);
    machine.End(machine.processes[0].pid);
    // The check pass finds the process gone and drops the pending query along with its timeouts,
    // so the following timeout pass counts none.
    CheckPass(list, machine, shell);
    EXPECT_FALSE(list[0]->QueryPending);
    EXPECT_EQ(list[0]->TimeoutCount, 0);
    TimeoutPass(list, machine, shell);
    EXPECT_EQ(list[0]->TimeoutCount, 0);
}

TEST_F(CheckCycleTest, TimeoutRestartsSpendTheBudgetAndClearTheMisses) {
    MaxStartCount = 1;
    AddServer(L"Hung 1", L"C:\\a\\hlds.exe");
    AddServer(L"Hung 2", L"C:\\b\\hlds.exe");
    for (int i : {0, 1})
        list[i]->TimeoutCount = 10;
    // Both reach eleven timeouts in the timeout pass, but a budget of one restarts only the first.
    CheckPass(list, machine, shell);
    for (int i : {0, 1})
        list[i]->LostCount = 1; // a miss counted meanwhile (the check pass cleared the old one)
    TimeoutPass(list, machine, shell);
    ASSERT_EQ(machine.starts.size(), 1u);
    EXPECT_EQ(machine.starts[0].exe, L"C:\\a\\hlds.exe");
    EXPECT_EQ(list[0]->LostCount, 0);
    // Hung 2 waits: its miss, its Restarts and its Timeout (11/10) cell stay as they were until
    // the next cycle's budget.
    EXPECT_EQ(list[1]->LostCount, 1);
    EXPECT_EQ(list[1]->Restarts, 0);
    EXPECT_EQ(Cell(1, colNetworkStatus), L"Timeout (11/10)");
    Cycle(); // a fresh budget
    ASSERT_EQ(machine.starts.size(), 2u);
    EXPECT_EQ(machine.starts[1].exe, L"C:\\b\\hlds.exe");
}

// ---- the start budget ----

TEST_F(CheckCycleTest, BudgetStartsServersInListOrderAndTheRestWait) {
    MaxStartCount = 1;
    AddServer(L"First", L"C:\\a\\hlds.exe", false);
    AddServer(L"Second", L"C:\\b\\hlds.exe", false);
    Cycles(3);
    ASSERT_EQ(machine.starts.size(), 1u);
    EXPECT_EQ(machine.starts[0].exe, L"C:\\a\\hlds.exe");
    // Second waits with its count past the limit, 3/2, until the fourth cycle's fresh budget
    // starts it.
    EXPECT_EQ(Cell(1, colProcessStatus), L"Lost (3/2)");
    Cycle();
    ASSERT_EQ(machine.starts.size(), 2u);
    EXPECT_EQ(machine.starts[1].exe, L"C:\\b\\hlds.exe");
    EXPECT_EQ(shell.log.back(), L"Second: Starting server");
}

TEST_F(CheckCycleTest, TimeoutPassSpendsOnlyWhatTheCheckPassLeft) {
    MaxStartCount = 1;
    AddServer(L"Stopped", L"C:\\a\\hlds.exe", false);
    AddServer(L"Hung", L"C:\\b\\hlds.exe");
    list[0]->LostCount = 2;     // starts in the next check pass
    list[1]->TimeoutCount = 10; // due in the next timeout pass
    // The check pass starts Stopped and spends the budget, so Hung's restart in the timeout pass
    // waits for the next cycle.
    Cycle();
    EXPECT_EQ(machine.starts.size(), 1u);
    EXPECT_EQ(Cell(1, colNetworkStatus), L"Timeout (11/10)");
    Cycle(); // a fresh budget
    ASSERT_EQ(machine.starts.size(), 2u);
    EXPECT_EQ(machine.starts[1].exe, L"C:\\b\\hlds.exe");
}

// ---- running server ----

TEST_F(CheckCycleTest, RunningServerGetsAffinityTitleAndHiddenConsoleWhenAsked) {
    struct Case {
        bool hide;
        bool hasConsole;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "hide " << c.hide << " console " << c.hasConsole);
        list.Clear();
        machine = FakeMachine();
        shell = FakeCycleShell();
        TServerRecord& server = AddServer(L"Alpha", L"C:\\a\\hlds.exe");
        server.HideServer = c.hide;
        server.LostCount = 1;
        const uint32_t pid = machine.processes[0].pid;
        // The console is named by the number the fake keeps for it.
        const std::wstring console = std::to_wstring(machine.consoles[pid]);
        // With no console window, no title or hide is asked for, yet the affinity and the query
        // still go.
        if (!c.hasConsole) machine.consoles.clear();
        CheckPass(list, machine, shell);
        EXPECT_EQ(Count(L"affinity C:\\a\\hlds.exe 3"), 1);
        EXPECT_EQ(Count(L"title " + console + L" Alpha"), c.hasConsole ? 1 : 0);
        EXPECT_EQ(Count(L"hide " + console), c.hide && c.hasConsole ? 1 : 0);
        EXPECT_EQ(server.LostCount, 0);
        EXPECT_TRUE(server.QueryPending);
        EXPECT_EQ(Cell(0, colProcessStatus), L"Normal");
    }
}

TEST_F(CheckCycleTest, RestartsOfASeenServerAreNotRewritten) {
    AddServer(L"Alpha", L"C:\\a\\hlds.exe").Restarts = 5;
    CheckPass(list, machine, shell);
    EXPECT_EQ(list[0]->Restarts, 5);
    // A server seen running keeps its Restarts, and its Restarts cell is not written.
    EXPECT_EQ(Cell(0, colRestarts), L"");
}

TEST_F(CheckCycleTest, QueryFollowsTheLastAnswerAndRecentTimeouts) {
    struct Case {
        uint8_t kind;
        int16_t timeouts;
        int32_t networkCheckTimes;
        std::vector<std::string> expected;
    };
    // A server with no answer yet gets both queries, an old GoldSrc server gets only details, and
    // any other known kind gets only the Source query. Once its timeouts pass half of
    // NetworkCheckTimes (6 of 10, 2 of 2) it gets both whatever its kind; 5 of 10 or 1 of 2 is not
    // enough.
    const Case cases[] = {
        {pkNone, 0, 10, {kSource, kDetails}},
        {pkGoldSrcOld, 5, 10, {kDetails}},
        {pkGoldSrcOld, 6, 10, {kSource, kDetails}},
        {pkGoldSrcNew, 5, 10, {kSource}},
        {pkSource, 0, 10, {kSource}},
        {pkHLTV, 3, 10, {kSource}},
        {pkSource, 6, 10, {kSource, kDetails}},
        {pkSource, 1, 2, {kSource}},
        {pkSource, 2, 2, {kSource, kDetails}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " timeouts " << c.timeouts
                                        << " of " << c.networkCheckTimes);
        list.Clear();
        machine = FakeMachine();
        shell = FakeCycleShell();
        NetworkCheckTimes = c.networkCheckTimes;
        TServerRecord& server = AddServer(L"Alpha", L"C:\\a\\hlds.exe");
        server.ProtocolKind = c.kind;
        server.TimeoutCount = c.timeouts;
        CheckPass(list, machine, shell);
        std::vector<std::string> sent;
        for (const SentDatagram& d : shell.sent) {
            // Every query goes to Alpha's address and port as the fixture sets them.
            EXPECT_EQ(d.host, "10.0.0.1");
            EXPECT_EQ(d.port, 27015);
            sent.push_back(d.data);
        }
        EXPECT_EQ(sent, c.expected);
    }
}

// ---- no answer ----

TEST_F(CheckCycleTest, HungServerIsRestartedOnItsEleventhUnansweredQuery) {
    AddServer(L"Alpha", L"C:\\a\\hlds.exe");
    Cycles(10);
    EXPECT_EQ(Cell(0, colNetworkStatus), L"Timeout (10/10)");
    EXPECT_TRUE(shell.log.empty());
    // Ten cycles bring Timeout (10/10) and nothing more; the eleventh unanswered query restarts
    // the server. The journal is cleared so that only this cycle's steps are searched.
    machine.journal.clear();
    Cycle();
    const std::vector<std::wstring> restart{L"kill C:\\a\\hlds.exe", L"sleep 100",
                                            L"start C:\\a\\hlds.exe"};
    // The journal holds other steps around these, so the three are looked for as one run.
    EXPECT_TRUE(std::search(machine.journal.begin(), machine.journal.end(), restart.begin(),
                            restart.end()) != machine.journal.end());
    EXPECT_EQ(shell.log,
              std::vector<std::wstring>{L"Alpha: Restarting. Reason: No network response"});
    EXPECT_EQ(list[0]->Restarts, 1);
    EXPECT_EQ(list[0]->TimeoutCount, 0);
    EXPECT_TRUE(list[0]->QueryPending);
    EXPECT_EQ(Cell(0, colProcessStatus), L"Restarting");
    for (int column : {colNetworkStatus, colMap, colPlayers})
        EXPECT_EQ(Cell(0, column), L"-");
    EXPECT_EQ(Cell(0, colRestarts), L"1");
}

TEST_F(CheckCycleTest, PausedServerIsLeftAloneByBothPasses) {
    TServerRecord& stopped = AddServer(L"Stopped", L"C:\\a\\hlds.exe", false);
    TServerRecord& hung = AddServer(L"Hung", L"C:\\b\\hlds.exe");
    stopped.Paused = hung.Paused = 1;
    hung.QueryPending = 1;
    // Twelve cycles would have counted both servers past their limits; paused, neither is counted,
    // started, queried or written.
    Cycles(12);
    EXPECT_EQ(stopped.LostCount, 0);
    EXPECT_EQ(hung.TimeoutCount, 0);
    EXPECT_TRUE(machine.starts.empty());
    EXPECT_TRUE(shell.sent.empty());
    EXPECT_TRUE(shell.rows.written.empty());
}

} // namespace
} // namespace stvx::test
