// The server commands on a fake machine and a fake main form: what each does to the
// record, the row and the list file, the questions it asks, and the order of its kills,
// waits and starts.
#include "core/ServerCommands.h"

#include "tests/support/core/CommandFixture.h"

namespace stvx::test {
namespace {

// Drives each server command through RunCommand against CommandFixture's server list, fake machine
// and fake shell. The shell answers every question with shell.answer and records questions, saves,
// log lines and row cells; the machine records kills, sleeps and starts in journal. A table checks
// each command's effect on a single server. The named tests cover selections of several rows, the
// wording of questions, the order of kills and starts, refused kills and failed starts.
enum class Command { Pause, Unpause, DoubleClick, ZeroRestarts, Delete, Restart, Close };

// Pause and Unpause both call PauseServers, differing only by a flag, and DoubleClick calls
// ToggleCurrentServer. Only Restart and Close get the machine, since they end or start processes.
void RunCommand(Command command, TServerList& list, const TSelection& selection, IMachine& machine,
                ICommandShell& shell) {
    switch (command) {
    case Command::Pause:
        return PauseServers(list, selection, true, shell);
    case Command::Unpause:
        return PauseServers(list, selection, false, shell);
    case Command::DoubleClick:
        return ToggleCurrentServer(list, selection, shell);
    case Command::ZeroRestarts:
        return ZeroRestarts(list, selection, shell);
    case Command::Delete:
        return DeleteServers(list, selection, shell);
    case Command::Restart:
        return RestartServers(list, selection, machine, shell);
    case Command::Close:
        return CloseServers(list, selection, machine, shell);
    }
}

// One running server (TimeoutCount 3, LostCount 2, a query pending, 4 restarts, 7
// players) whose row shows "Normal" twice; the command acts on it alone.
struct EffectCase {
    const char* name;
    Command command;
    // startsPaused sets Paused before the command runs; answer is the reply to any question the
    // command asks.
    bool startsPaused;
    bool answer;
    // Expected afterwards.
    bool paused;
    int timeouts, losts;
    bool queryPending;
    // A restarts value of -1 is left by pause, unpause, double-click and a yes to Close; a players
    // value of 0 is left only by PauseServers.
    int restarts, players;
    bool saved;
    const wchar_t* processStatus;
    const wchar_t* networkStatus;
};

// Shown in both status columns of a paused server.
const wchar_t kPaused[] = L"Paused Monitor";

// Read across the rows: Pause and Unpause clear both counts and save once, while ZeroRestarts
// keeps the counts and status texts and saves nothing. A yes to Restart clears the counts and the
// pending query, keeps Restarts at 4, and shows Restarting unless the server was paused. A yes to
// Close pauses the server and saves. A No leaves every field as it was.
const EffectCase kEffects[] = {
    {"Pause", Command::Pause, false, true, true, 0, 0, true, -1, 0, true, kPaused, kPaused},
    {"Unpause", Command::Unpause, true, true, false, 0, 0, true, -1, 0, true, L"-", L"-"},
    {"DoubleClickPauses", Command::DoubleClick, false, true, true, 0, 0, true, -1, 7, true, kPaused,
     kPaused},
    {"DoubleClickUnpauses", Command::DoubleClick, true, true, false, 0, 0, true, -1, 7, true, L"-",
     L"-"},
    {"ZeroRestarts", Command::ZeroRestarts, false, true, false, 3, 2, true, 0, 7, false, L"Normal",
     L"Normal"},
    {"RestartYes", Command::Restart, false, true, false, 0, 0, false, 4, 7, false, L"Restarting",
     L"-"},
    {"RestartYesPaused", Command::Restart, true, true, true, 0, 0, false, 4, 7, false, kPaused,
     kPaused},
    {"RestartNo", Command::Restart, false, false, false, 3, 2, true, 4, 7, false, L"Normal",
     L"Normal"},
    {"CloseYes", Command::Close, false, true, true, 0, 0, false, -1, 7, true, kPaused, kPaused},
    {"CloseNo", Command::Close, false, false, false, 3, 2, true, 4, 7, false, L"Normal", L"Normal"},
    {"DeleteNo", Command::Delete, false, false, false, 3, 2, true, 4, 7, false, L"Normal",
     L"Normal"},
};

// Runs the same body once for each entry of kEffects.
class RecordEffect : public CommandFixture, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(RecordEffect, OnTheRecordTheRowAndTheFile) {
    const EffectCase& c = GetParam();
    TServerRecord& server = AddServer(L"Alpha");
    // AddServer returns the record held in the list, so these values are what the command finds.
    server.Paused = c.startsPaused;
    server.TimeoutCount = 3;
    server.LostCount = 2;
    server.QueryPending = 1;
    server.Restarts = 4;
    server.Players = 7;
    shell.answer = c.answer;

    // A selection holding row 0 only.
    RunCommand(c.command, list, {0}, machine, shell);

    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(server.Paused != 0, c.paused);
    EXPECT_EQ(server.TimeoutCount, c.timeouts);
    EXPECT_EQ(server.LostCount, c.losts);
    EXPECT_EQ(server.QueryPending != 0, c.queryPending);
    EXPECT_EQ(server.Restarts, c.restarts);
    EXPECT_EQ(server.Players, c.players);
    EXPECT_EQ(shell.saves, c.saved ? 1 : 0);
    EXPECT_EQ(shell.rows.Cell(0, colProcessStatus), c.processStatus);
    EXPECT_EQ(shell.rows.Cell(0, colNetworkStatus), c.networkStatus);
    // No answered with No goes further than its question.
    if (!c.answer) {
        EXPECT_EQ(shell.questions.size(), 1u);
        EXPECT_TRUE(machine.journal.empty());
        EXPECT_EQ(shell.rows.Cell(0, colMap), L"de_dust2");
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, RecordEffect, ::testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

// The row texts of a pause and an unpause.
TEST_F(CommandFixture, PauseAndUnpauseWriteAllFiveStatusColumns) {
    AddServer(L"Alpha");
    AddServer(L"Bravo");
    // Pausing both rows at once writes the paused text to the two status columns and a dash to
    // map, players and restarts.
    PauseServers(list, {0, 1}, true, shell);
    for (int row : {0, 1}) {
        EXPECT_EQ(shell.rows.rows[row][colProcessStatus], kPaused);
        EXPECT_EQ(shell.rows.rows[row][colNetworkStatus], kPaused);
        for (int column : {colMap, colPlayers, colRestarts})
            EXPECT_EQ(shell.rows.rows[row][column], L"-") << row << " " << column;
    }
    PauseServers(list, {1}, false, shell);
    // Unpausing row 1 writes a dash to the five columns from colProcessStatus to colRestarts, a
    // loop that relies on their order; row 0 stays paused.
    for (int column = colProcessStatus; column <= colRestarts; ++column)
        EXPECT_EQ(shell.rows.rows[1][column], L"-") << column;
    EXPECT_EQ(shell.rows.rows[0][colProcessStatus], kPaused);
    EXPECT_TRUE(machine.journal.empty()); // no process is stopped or started
}

TEST_F(CommandFixture, DoubleClickWithSeveralRowsTogglesOnlyTheLowest) {
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
        AddServer(name).Players = 5;
    // With rows 1 and 3 selected, only row 1, the lowest, is toggled. Its Players count is kept,
    // row 3 still shows Normal, and one save follows.
    ToggleCurrentServer(list, {1, 3}, shell);
    EXPECT_EQ(list[1]->Paused, 1);
    EXPECT_EQ(list[1]->Players, 5);
    EXPECT_EQ(list[3]->Paused, 0);
    EXPECT_EQ(shell.rows.rows[3][colProcessStatus], L"Normal");
    EXPECT_EQ(shell.saves, 1);

    ToggleCurrentServer(list, {}, shell); // no row selected: nothing at all
    EXPECT_EQ(shell.saves, 1);
}

TEST_F(CommandFixture, UnpauseOfAMixedSelectionWatchesEveryOne) {
    AddServer(L"A").Paused = 1;
    AddServer(L"B").Players = 9;
    // Unpause sets every selected server to be watched, and sets Players to 0 even for B, which
    // was not paused.
    PauseServers(list, {0, 1}, false, shell);
    EXPECT_EQ(list[0]->Paused, 0);
    EXPECT_EQ(list[1]->Paused, 0);
    EXPECT_EQ(list[1]->Players, 0);
}

TEST_F(CommandFixture, ZeroRestartsOfSeveralChangesOnlyServersThatRestarted) {
    AddServer(L"A").Restarts = 3;
    AddServer(L"B").Restarts = -1;
    AddServer(L"C").Restarts = 0;
    AddServer(L"D").Restarts = 2;
    shell.rows.rows[1][colRestarts] = L"-";
    // Across rows 0 to 2, a count of 3 goes to 0 and its cell to "0", a count of -1 keeps its
    // dash, and 0 stays 0. Row 3 is not selected, and the list file is not saved.
    ZeroRestarts(list, {0, 1, 2}, shell);
    EXPECT_EQ(list[0]->Restarts, 0);
    EXPECT_EQ(shell.rows.rows[0][colRestarts], L"0");
    EXPECT_EQ(list[1]->Restarts, -1);
    EXPECT_EQ(shell.rows.rows[1][colRestarts], L"-");
    EXPECT_EQ(list[3]->Restarts, 2); // not selected
    EXPECT_EQ(shell.saves, 0);
}

TEST_F(CommandFixture, DeleteOfRowsOneAndThreeOfFiveKeepsTheOthersInOrder) {
    for (const wchar_t* name : {L"E", L"D", L"C", L"B", L"A"})
        AddServer(name);
    // Deleting rows 1 and 3 of E, D, C, B, A leaves E, C, A in the records, the rows and the saved
    // file. The rows are removed inside one update, whose depth is back to 0 afterwards.
    DeleteServers(list, {1, 3}, shell);

    const std::vector<std::wstring> kept = {L"E", L"C", L"A"};
    EXPECT_EQ(Names(), kept);
    EXPECT_EQ(RowNames(), kept);
    ASSERT_EQ(shell.saved.size(), 1u);
    EXPECT_EQ(shell.saved[0], kept);
    EXPECT_FALSE(shell.deletedOutsideUpdate);
    EXPECT_EQ(shell.updateDepth, 0);
    EXPECT_EQ(shell.questions,
              std::vector<std::wstring>{L"Are you sure to Delete selected servers?"});
    // The address index is rebuilt over the three left: 10.0.0.1, .3 and .5.
    EXPECT_EQ(FindServerByAddress(list, "10.0.0.5", 27015), 2);
    EXPECT_EQ(FindServerByAddress(list, "10.0.0.2", 27015), -1);
    // The deleted servers go on running, no longer watched.
    EXPECT_TRUE(machine.Running(Exe(L"D")));
    EXPECT_TRUE(machine.journal.empty());
}

TEST_F(CommandFixture, DeleteOfOneServerNamesItsRow) {
    AddServer(L"Alpha");
    AddServer(L"Bravo");
    shell.rows.rows[1][colServerName] = L"Bravo (row)";
    // A single row is named in the question by the text of its server-name cell, not by the
    // record's name.
    DeleteServers(list, {1}, shell);
    EXPECT_EQ(shell.questions,
              std::vector<std::wstring>{L"Are you sure to Delete \"Bravo (row)\"?"});
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Alpha"});
    EXPECT_EQ(shell.saves, 1);
}

TEST_F(CommandFixture, RestartOfThreeSelectedAsksOnceKillsAllWaitsOnceStartsInRowOrder) {
    for (const wchar_t* name : {L"A", L"B", L"C", L"D"})
        AddServer(name, name != std::wstring(L"B"));
    list[2]->Paused = 1;
    list[1]->HideServer = 1;
    RestartServers(list, {0, 1, 2}, machine, shell);

    EXPECT_EQ(shell.questions,
              std::vector<std::wstring>{L"Are you sure to Restart selected servers?"});
    // Each selected server is killed by its executable in row order, running or not, then comes a
    // single sleep 100, then each is started in row order. The first start gets -port 27015,
    // spHigh and mask 3.
    const std::vector<std::wstring> expected = {
        L"kill " + Exe(L"A"),  L"kill " + Exe(L"B"),  L"kill " + Exe(L"C"),  L"sleep 100",
        L"start " + Exe(L"A"), L"start " + Exe(L"B"), L"start " + Exe(L"C"),
    };
    EXPECT_EQ(machine.journal, expected);
    EXPECT_EQ(machine.starts[0].params, L"-port 27015");
    EXPECT_EQ(machine.starts[0].priority, spHigh);
    EXPECT_EQ(machine.starts[0].mask, 3u);
    EXPECT_FALSE(machine.starts[0].hide);
    EXPECT_TRUE(machine.starts[1].hide) << "marked \"Hide The Server\"";
    EXPECT_EQ(list[2]->Paused, 1); // started, still paused
    EXPECT_EQ(shell.rows.rows[2][colProcessStatus], kPaused);
    EXPECT_EQ(shell.rows.rows[1][colProcessStatus], L"Restarting");
    EXPECT_EQ(shell.rows.rows[3][colProcessStatus], L"Normal");
    EXPECT_TRUE(shell.log.empty());
}

TEST_F(CommandFixture, RestartOfSeveralAnsweredNoKillsNothing) {
    AddServer(L"A");
    AddServer(L"B", false);
    shell.answer = false;
    RestartServers(list, {0, 1}, machine, shell);
    EXPECT_EQ(shell.questions.size(), 1u);
    EXPECT_TRUE(machine.journal.empty());
}

TEST_F(CommandFixture, RestartOfAStoppedServerStartsItWithoutAQuestion) {
    AddServer(L"Alpha", false);
    // A stopped server restarted alone gets no question and no kill, but the sleep still comes
    // before its start.
    RestartServers(list, {0}, machine, shell);
    EXPECT_TRUE(shell.questions.empty());
    EXPECT_EQ(machine.journal,
              (std::vector<std::wstring>{L"sleep 100", L"start " + Exe(L"Alpha")}));
    EXPECT_EQ(shell.rows.rows[0][colProcessStatus], L"Restarting");
}

TEST_F(CommandFixture, RestartOfARunningServerAsksWithItsNameAndEndsThatProcess) {
    AddServer(L"Alpha");
    const uint32_t pid = machine.processes.back().pid;
    RestartServers(list, {0}, machine, shell);
    EXPECT_EQ(shell.questions, std::vector<std::wstring>{L"Are you sure to Restart \"Alpha\"?"});
    // A single running server is ended by its process id, not by its executable.
    EXPECT_EQ(machine.journal,
              (std::vector<std::wstring>{L"kill pid " + std::to_wstring(pid), L"sleep 100",
                                         L"start " + Exe(L"Alpha")}));
}

// The system refuses to end a process: no second copy is started beside it, which the
// log says; the other servers are restarted.
TEST_F(CommandFixture, RestartStartsNoSecondCopyOfAProcessThatWouldNotEnd) {
    AddServer(L"Alpha");
    machine.killsRefused = true;
    RestartServers(list, {0}, machine, shell);
    // With the kill refused, nothing is started and the log pairs the server name with
    // kKillRefusedText. When the stopped Bravo is then selected alongside the refused Alpha, only
    // Bravo is started.
    EXPECT_TRUE(machine.starts.empty());
    EXPECT_EQ(shell.log, std::vector<std::wstring>{std::wstring(L"Alpha: ") + kKillRefusedText});

    AddServer(L"Bravo", false);
    shell.log.clear();
    RestartServers(list, {0, 1}, machine, shell);
    ASSERT_EQ(machine.starts.size(), 1u);
    EXPECT_EQ(machine.starts[0].exe, Exe(L"Bravo"));
    EXPECT_EQ(shell.log, std::vector<std::wstring>{std::wstring(L"Alpha: ") + kKillRefusedText});
}

TEST_F(CommandFixture, AStartThatFailsIsLoggedWithTheSystemsReason) {
    AddServer(L"Alpha", false);
    machine.startsRun = false;
    RestartServers(list, {0}, machine, shell);
    // When starts fail, the log gives the server name and the system error, and the row still
    // shows Restarting.
    EXPECT_EQ(shell.log, std::vector<std::wstring>{L"Alpha: Start failed: system error 2"});
    EXPECT_EQ(shell.rows.rows[0][colProcessStatus], L"Restarting");
}

TEST_F(CommandFixture, CloseAsksOnceEndsAndPausesEverySelectedServer) {
    AddServer(L"A");
    AddServer(L"B", false);
    AddServer(L"C");
    // Rows 0 and 1 are closed under one question: A's process ends and B is paused, while the
    // unselected C keeps running unpaused. One save follows.
    CloseServers(list, {0, 1}, machine, shell);
    EXPECT_EQ(shell.questions,
              std::vector<std::wstring>{L"Are you sure to Close selected servers?"});
    EXPECT_FALSE(machine.Running(Exe(L"A")));
    EXPECT_TRUE(machine.Running(Exe(L"C")));
    EXPECT_EQ(list[1]->Paused, 1);
    EXPECT_EQ(list[2]->Paused, 0);
    EXPECT_EQ(shell.saves, 1);

    CloseServers(list, {2}, machine, shell);
    EXPECT_EQ(shell.questions.back(), L"Are you sure to Close \"C\"?");
}

} // namespace
} // namespace stvx::test
