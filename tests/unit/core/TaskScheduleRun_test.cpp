// What a due task entry does: restart, start and unpause, stop and pause; its conditions,
// its log line, its row texts and the one save of a tick.
#include "tests/support/core/TaskScheduleFixture.h"

#include <cstring>

namespace stvx::test {
namespace {

// Checks what a due task entry does on a tick. kNow is Monday 2026-04-06 at 04:00:30, so daily
// entries set for 4:00 come due in it. Each test gives Alpha one or more entries, ticks, and then
// compares the fake machine's journal, the log lines, Alpha's counters, its row cells and the
// number of saves. Parameterised suites cover the pause and player-count conditions, only-once
// entries that are held back, and only-once entries with impossible dates or times.
const TClockTime kNow = At(2026, 4, 6, 4, 0, 30);
const std::wstring kStart = L"start C:\\Alpha\\hlds.exe";

class TaskRun : public TaskFixture {
  protected:
    // Alpha starts with non-zero counters, so each test can see which counters an operation resets
    // and which it keeps.
    void SetUp() override {
        TaskFixture::SetUp();
        alpha = &AddServer(L"Alpha");
        alpha->LostCount = 2;
        alpha->TimeoutCount = 3;
        alpha->QueryPending = 1;
        alpha->Players = 7;
        alpha->Restarts = 4;
    }
    TServerRecord* alpha = nullptr;
};

TEST_F(TaskRun, RestartKillsWaitsAndStartsAndSavesNothing) {
    // Index 2 is logged as "3#", because the entry number is the index plus one.
    alpha->TaskSchedule[2] = Entry(dtDaily, 4, 0, otRestart);
    Messages().Set(Msg::OperateRestart, L"Neustart");
    shell.caption = L"Zeitplan";
    Tick(kNow);

    // A restart kills the process, sleeps 100 and then starts it with the record's parameters,
    // priority and affinity mask.
    EXPECT_EQ(machine.journal,
              (std::vector<std::wstring>{L"kill C:\\Alpha\\hlds.exe", L"sleep 100", kStart}));
    ASSERT_EQ(machine.starts.size(), 1u);
    EXPECT_EQ(machine.starts[0].params, L"-game cstrike +port 27015");
    EXPECT_EQ(machine.starts[0].priority, spHigh);
    EXPECT_FALSE(machine.starts[0].hide);
    EXPECT_EQ(machine.starts[0].mask, 3u);
    EXPECT_TRUE(machine.Running(Exe(L"Alpha")));
    EXPECT_EQ(shell.log, std::vector<std::wstring>{L"Alpha: Zeitplan(3#): Neustart"});
    // A restart clears the lost, timeout and pending-query state but keeps Players and Restarts.
    EXPECT_EQ(alpha->LostCount, 0);
    EXPECT_EQ(alpha->TimeoutCount, 0);
    EXPECT_EQ(alpha->QueryPending, 0);
    EXPECT_EQ(alpha->Restarts, 4);
    EXPECT_EQ(alpha->Paused, 0);
    EXPECT_EQ(alpha->Players, 7);
    EXPECT_EQ(Cell(0, colProcessStatus), L"Restarting");
    for (int column : {colNetworkStatus, colMap, colPlayers})
        EXPECT_EQ(Cell(0, column), L"-") << column;
    EXPECT_EQ(Cell(0, colRestarts), L"4"); // a task's restart is not counted
    // A restart does not save, unlike stop and start.
    EXPECT_EQ(shell.saves, 0);
}

// The last line tells what happened: the task ran, but the server was not restarted.
TEST_F(TaskRun, ARestartWhoseKillIsRefusedStartsNoSecondCopy) {
    alpha->TaskSchedule[0] = Entry(dtDaily, 4, 0, otRestart);
    machine.Run(Exe(L"Alpha"));
    // The kill fails, so the restart must not start a second process next to the running one.
    machine.killsRefused = true;
    Tick(kNow);
    EXPECT_TRUE(machine.starts.empty());
    EXPECT_EQ(shell.log, (std::vector<std::wstring>{
                             L"Alpha: Task schedule(1#): Restart server",
                             L"Alpha: Not restarted: the running process could not be ended"}));
}

TEST_F(TaskRun, StopKillsPausesAndSaves) {
    alpha->TaskSchedule[0] = Entry(dtDaily, 4, 0, 200); // every value above 1 stops
    Tick(kNow);

    EXPECT_EQ(machine.journal, std::vector<std::wstring>{L"kill C:\\Alpha\\hlds.exe"});
    EXPECT_EQ(shell.log, std::vector<std::wstring>{
                             L"Alpha: Task schedule(1#): Stop server and pause monitor"});
    EXPECT_EQ(alpha->Paused, 1);
    EXPECT_EQ(alpha->LostCount, 0);
    EXPECT_EQ(alpha->TimeoutCount, 0);
    // A stop sets Restarts to -1; the next start raises it to 0, as StartAfterStop shows.
    EXPECT_EQ(alpha->Restarts, -1);
    EXPECT_EQ(alpha->Players, 0);
    // A stop leaves QueryPending as it was, whereas a restart clears it.
    EXPECT_EQ(alpha->QueryPending, 1);
    EXPECT_EQ(Cell(0, colProcessStatus), L"Paused Monitor");
    EXPECT_EQ(Cell(0, colNetworkStatus), L"Paused Monitor");
    for (int column : {colMap, colPlayers, colRestarts})
        EXPECT_EQ(Cell(0, column), L"-") << column;
    EXPECT_EQ(shell.saves, 1);
    // The first bytes of the saved file equal Alpha's record in memory, so the save carries the
    // stop's changes.
    EXPECT_EQ(
        std::memcmp(files.files.at(kDir + ServerListFile).data(), alpha, sizeof(TServerRecord)), 0);
}

TEST_F(TaskRun, StartOfARunningServerOnlyLogsAndUnpauses) {
    alpha->Paused = 1;
    alpha->TaskSchedule[1] = Entry(dtDaily, 4, 0, otStart);
    Tick(kNow);

    // A start of a server that is already running neither starts a process nor writes its row; it
    // only unpauses and saves.
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_EQ(shell.log, std::vector<std::wstring>{
                             L"Alpha: Task schedule(2#): Start server and unpause monitor"});
    EXPECT_EQ(alpha->Paused, 0);
    EXPECT_EQ(alpha->Restarts, 4);
    EXPECT_EQ(alpha->LostCount, 2);
    EXPECT_TRUE(shell.rows.written.empty());
    EXPECT_EQ(shell.saves, 1);
}

TEST_F(TaskRun, StartAfterStopRaisesRestartsFromMinusOneToZero) {
    alpha->HideServer = 1;
    alpha->TaskSchedule[0] = Entry(dtDaily, 4, 0, otStop);
    alpha->TaskSchedule[1] = Entry(dtDaily, 4, 1, otStart);
    // The stop comes due at 04:00 and the start at 04:01, so there are two ticks and one save in
    // each.
    Tick(At(2026, 4, 6, 4, 0, 0));
    Tick(At(2026, 4, 6, 4, 1, 0));

    EXPECT_EQ(machine.journal, (std::vector<std::wstring>{L"kill C:\\Alpha\\hlds.exe", kStart}));
    ASSERT_EQ(machine.starts.size(), 1u);
    // The start passes the record's HideServer flag on as the hide flag.
    EXPECT_TRUE(machine.starts[0].hide) << "marked \"Hide The Server\"";
    EXPECT_EQ(alpha->Restarts, 0);
    EXPECT_EQ(alpha->Paused, 0);
    EXPECT_EQ(alpha->QueryPending, 0);
    EXPECT_EQ(Cell(0, colProcessStatus), L"Restarting");
    for (int column : {colNetworkStatus, colMap, colPlayers})
        EXPECT_EQ(Cell(0, column), L"-") << column;
    EXPECT_EQ(Cell(0, colRestarts), L"0");
    EXPECT_EQ(shell.saves, 2);
}

TEST_F(TaskRun, TwoEntriesOfOneMinuteRunInEntryOrderWithOneSave) {
    // The only-once entry was due at 03:00 and has passed by 04:00, yet it still runs in this tick
    // and then disables itself.
    alpha->TaskSchedule[0] = Once(2026, 4, 6, 3, 0, otStop);
    alpha->TaskSchedule[1] = Entry(dtDaily, 4, 0, otStart);
    Tick(kNow);

    EXPECT_EQ(shell.log, (std::vector<std::wstring>{
                             L"Alpha: Task schedule(1#): Stop server and pause monitor",
                             L"Alpha: Task schedule(2#): Start server and unpause monitor"}));
    EXPECT_EQ(machine.journal, (std::vector<std::wstring>{L"kill C:\\Alpha\\hlds.exe", kStart}));
    EXPECT_EQ(alpha->Paused, 0);
    EXPECT_EQ(alpha->Restarts, 0);
    EXPECT_EQ(alpha->TaskSchedule[0].Enabled, 0);
    EXPECT_EQ(shell.saves, 1);
}

TEST_F(TaskRun, FailedStartIsLoggedAndChangesNothingElse) {
    // With no process and starts that fail, the start is logged with the error, and Restarts still
    // rises from 4 to 5.
    machine.processes.clear();
    machine.startsRun = false;
    alpha->TaskSchedule[0] = Entry(dtDaily, 4, 0, otStart);
    Tick(kNow);

    EXPECT_EQ(shell.log, (std::vector<std::wstring>{
                             L"Alpha: Task schedule(1#): Start server and unpause monitor",
                             L"Alpha: Start failed: system error 2"}));
    EXPECT_EQ(alpha->Restarts, 5);
    EXPECT_EQ(Cell(0, colProcessStatus), L"Restarting");
    EXPECT_EQ(Cell(0, colRestarts), L"5");
}

// The field runs holds whether the entry is expected to run on the first tick.
struct ConditionCase {
    const char* name;
    uint8_t operate;
    bool paused, ignoreByPlayers;
    uint8_t players, limit;
    bool runs;
};

class TaskConditions : public TaskRun, public testing::WithParamInterface<ConditionCase> {};

// The cases show the rules. A pause holds back only a restart. With IgnoreByPlayers set, players
// at or above the limit hold back restart and stop, so a limit of 0 always holds them back. A
// start ignores both conditions.
TEST_P(TaskConditions, PauseAndPlayersHoldBackRestartAndStop) {
    const ConditionCase& c = GetParam();
    alpha->Paused = c.paused;
    alpha->Players = c.players;
    TTaskScheduleItem item = Entry(dtDaily, 4, 0, c.operate);
    item.IgnoreByPlayers = c.ignoreByPlayers;
    item.PlayersLimit = c.limit;
    alpha->TaskSchedule[0] = item;
    Tick(kNow);
    EXPECT_EQ(shell.log.size(), c.runs ? 1u : 0u);
    // Only a restart or stop that ran kills the process.
    EXPECT_EQ(Count(L"kill C:\\Alpha\\hlds.exe"), c.runs && c.operate != otStart ? 1 : 0);

    // A held-back entry is not tried again within its minute, even once nothing holds it.
    alpha->Paused = 0;
    alpha->Players = 0;
    // This is still minute 04:00, so an entry that ran does not run again, and one that was held
    // back stays held back.
    Tick(At(2026, 4, 6, 4, 0, 59));
    EXPECT_EQ(shell.log.size(), c.runs ? 1u : 0u);
}

// 127 and 128 tell unsigned from signed bytes apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskConditions,
    testing::Values(ConditionCase{"RestartWhilePaused", otRestart, true, false, 0, 0, false},
                    ConditionCase{"RestartPlayersAtLimit", otRestart, false, true, 128, 127, false},
                    ConditionCase{"RestartPlayersBelowLimit", otRestart, false, true, 127, 128,
                                  true},
                    ConditionCase{"RestartLimitZero", otRestart, false, true, 0, 0, false},
                    ConditionCase{"RestartPlayersNotAsked", otRestart, false, false, 255, 1, true},
                    ConditionCase{"StopWhilePaused", otStop, true, false, 0, 0, true},
                    ConditionCase{"StopPlayersAtLimit", otStop, false, true, 255, 255, false},
                    ConditionCase{"StopPlayersBelowLimit", otStop, false, true, 127, 128, true},
                    ConditionCase{"StartIgnoresBoth", otStart, true, true, 255, 1, true}),
    [](const auto& info) { return info.param.name; });

class TaskOnceConditions : public TaskRun, public testing::WithParamInterface<ConditionCase> {};

// An only-once entry that is held back in its minute does not wait: it is disabled and saved, with
// no log line and no process action.
TEST_P(TaskOnceConditions, HeldBackOnceEntryIsDisabledAndSavedWithoutALogLine) {
    const ConditionCase& c = GetParam();
    alpha->Paused = c.paused;
    alpha->Players = c.players;
    TTaskScheduleItem item = Once(2026, 4, 6, 4, 0, c.operate);
    item.IgnoreByPlayers = c.ignoreByPlayers;
    item.PlayersLimit = c.limit;
    alpha->TaskSchedule[3] = item;
    Tick(kNow);
    EXPECT_TRUE(shell.log.empty());
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_EQ(alpha->TaskSchedule[3].Enabled, 0);
    EXPECT_EQ(alpha->Paused, c.paused);
    EXPECT_EQ(shell.saves, 1);
    EXPECT_EQ(files.files.at(kDir + ServerListFile).at(1639 + 3 * 15), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskOnceConditions,
    testing::Values(ConditionCase{"RestartWhilePaused", otRestart, true, false, 0, 0, false},
                    ConditionCase{"RestartPlayersAtLimit", otRestart, false, true, 9, 9, false},
                    ConditionCase{"StopPlayersAtLimit", otStop, false, true, 200, 100, false}),
    [](const auto& info) { return info.param.name; });

struct InvalidOnceCase {
    const char* name;
    int year, month, day, hour, minute;
};

class TaskInvalidOnce : public TaskFixture, public testing::WithParamInterface<InvalidOnceCase> {};

// A damaged only-once entry is never due, is left byte for byte as it was, and does not stop other
// entries. Alpha's past-due entry 2 and Bravo's daily entry run on the first tick, and the second
// tick runs nothing. The one save comes from Alpha's only-once entry disabling itself, because a
// restart does not save.
TEST_P(TaskInvalidOnce, NeverComesDueAndHoldsBackNothingElse) {
    const InvalidOnceCase& c = GetParam();
    TServerRecord& alpha = AddServer(L"Alpha");
    const TTaskScheduleItem damaged = Once(c.year, c.month, c.day, c.hour, c.minute, otStop);
    alpha.TaskSchedule[0] = damaged;
    alpha.TaskSchedule[1] = Once(2026, 1, 1, 0, 0, otRestart);
    AddServer(L"Bravo").TaskSchedule[0] = Entry(dtDaily, 4, 0, otRestart);
    Tick(kNow);
    Tick(At(2030, 1, 1, 0, 0));

    EXPECT_EQ(shell.log, (std::vector<std::wstring>{L"Alpha: Task schedule(2#): Restart server",
                                                    L"Bravo: Task schedule(1#): Restart server"}));
    EXPECT_EQ(std::memcmp(&alpha.TaskSchedule[0], &damaged, sizeof damaged), 0);
    EXPECT_EQ(shell.saves, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskInvalidOnce,
                         testing::Values(InvalidOnceCase{"February30", 2024, 2, 30, 4, 0},
                                         InvalidOnceCase{"February29OfACommonYear", 2025, 2, 29, 4,
                                                         0},
                                         InvalidOnceCase{"Month0", 2024, 0, 1, 4, 0},
                                         InvalidOnceCase{"Month13", 2024, 13, 1, 4, 0},
                                         InvalidOnceCase{"Day0", 2024, 1, 0, 4, 0},
                                         InvalidOnceCase{"Hour24", 2024, 1, 1, 24, 0},
                                         InvalidOnceCase{"Minute60", 2024, 1, 1, 0, 60},
                                         InvalidOnceCase{"Year0", 0, 1, 1, 0, 0},
                                         InvalidOnceCase{"AllBytes255", 65535, 255, 255, 255, 255}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace stvx::test
