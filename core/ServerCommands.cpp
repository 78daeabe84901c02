#include "core/ServerCommands.h"

#include <string>
#include <vector>

#include "core/MessageTable.h"
#include "core/RecordText.h"
#include "core/ServerActions.h"

namespace stvx {

namespace {

// A command's transition into or out of monitoring: the counters start again and the
// server is not counted as seen running.
void ResetMonitoring(TServerRecord& server, bool paused) {
    server.Paused = paused ? 1 : 0;
    server.TimeoutCount = 0;
    server.LostCount = 0;
    server.Restarts = -1;
}

void ShowMonitoring(IServerRows& rows, int row, bool paused) {
    const std::wstring status = paused ? MsgText(Msg::PausedMonitor) : std::wstring(kEmptyCell);
    rows.SetCell(row, colProcessStatus, status);
    rows.SetCell(row, colNetworkStatus, status);
    for (int column : {colMap, colPlayers, colRestarts})
        rows.SetCell(row, column, kEmptyCell);
}

// The question for the current server alone, or the one for all selected servers.
std::wstring Question(const TSelection& selection, Msg one, Msg several, const std::wstring& name) {
    return selection.size() == 1 ? FormatMsg(one, name) : MsgText(several);
}

// Rows removed while it lives are redrawn once, also when a removal raises.
class TUpdateBlock {
  public:
    explicit TUpdateBlock(ICommandShell& shell) : shell_(shell) { shell_.BeginUpdate(); }
    ~TUpdateBlock() { shell_.EndUpdate(); }
    TUpdateBlock(const TUpdateBlock&) = delete;
    TUpdateBlock& operator=(const TUpdateBlock&) = delete;

  private:
    ICommandShell& shell_;
};

void StartAgain(TServerList& list, int row, IMachine& machine, ICommandShell& shell) {
    TServerRecord& server = *list.Get(row);
    RestartWatch(server);
    ShowRestarting(shell.Rows(), row, server);
    StartServer(machine, shell, server, ExecutableOf(server));
}

void RestartCurrentServer(TServerList& list, int row, IMachine& machine, ICommandShell& shell) {
    const TServerRecord& server = *list.Get(row);
    const uint32_t pid = machine.FindProcessIdByPath(ExecutableOf(server));
    if (pid != 0) {
        if (!shell.Confirm(FormatMsg(Msg::MsgTextRestartServer, NameOf(server)))) return;
        if (!ServerEnded(shell, server, machine.KillProcessById(pid))) return;
    }
    machine.Sleep(kRestartPause);
    StartAgain(list, row, machine, shell);
}

void RestartSelectedServers(TServerList& list, const TSelection& selection, IMachine& machine,
                            ICommandShell& shell) {
    if (!shell.Confirm(MsgText(Msg::MsgTextRestartSelServers))) return;
    std::vector<int> ended;
    for (int row : selection) {
        const TServerRecord& server = *list.Get(row);
        if (ServerEnded(shell, server, machine.KillProcessByPath(ExecutableOf(server))))
            ended.push_back(row);
    }
    machine.Sleep(kRestartPause);
    for (int row : ended)
        StartAgain(list, row, machine, shell);
}

} // namespace

void PauseServers(TServerList& List, const TSelection& Selection, bool Pause,
                  ICommandShell& Shell) {
    if (Selection.empty()) return;
    for (int row : Selection) {
        TServerRecord& server = *List.Get(row);
        ResetMonitoring(server, Pause);
        server.Players = 0;
        ShowMonitoring(Shell.Rows(), row, Pause);
    }
    Shell.SaveServerList();
}

void ToggleCurrentServer(TServerList& List, const TSelection& Selection, ICommandShell& Shell) {
    if (Selection.empty()) return;
    const int row = Selection.front();
    TServerRecord& server = *List.Get(row);
    const bool pause = server.Paused == 0;
    ResetMonitoring(server, pause); // the players of the last answer stay
    ShowMonitoring(Shell.Rows(), row, pause);
    Shell.SaveServerList();
}

// Loading the list starts every count at "-" anyway, so the zeros need no saving.
void ZeroRestarts(TServerList& List, const TSelection& Selection, ICommandShell& Shell) {
    for (int row : Selection) {
        TServerRecord& server = *List.Get(row);
        if (server.Restarts <= 0) continue;
        server.Restarts = 0;
        Shell.Rows().SetCell(row, colRestarts, L"0");
    }
}

void DeleteServers(TServerList& List, const TSelection& Selection, ICommandShell& Shell) {
    if (Selection.empty()) return;
    const std::wstring caption = Shell.Rows().Cell(Selection.front(), colServerName);
    if (!Shell.Confirm(
            Question(Selection, Msg::MsgTextDelServer, Msg::MsgTextDelSelServers, caption)))
        return;
    {
        TUpdateBlock update(Shell);
        // From the bottom up, so that the rows still to go keep their indices.
        for (auto row = Selection.rbegin(); row != Selection.rend(); ++row) {
            Shell.DeleteRow(*row);
            List.Delete(*row);
        }
    }
    SortServerIndex(List);
    Shell.SaveServerList();
}

void RestartServers(TServerList& List, const TSelection& Selection, IMachine& Machine,
                    ICommandShell& Shell) {
    if (Selection.empty()) return;
    if (Selection.size() == 1)
        RestartCurrentServer(List, Selection.front(), Machine, Shell);
    else
        RestartSelectedServers(List, Selection, Machine, Shell);
}

void CloseServers(TServerList& List, const TSelection& Selection, IMachine& Machine,
                  ICommandShell& Shell) {
    if (Selection.empty()) return;
    const std::wstring name = NameOf(*List.Get(Selection.front()));
    if (!Shell.Confirm(
            Question(Selection, Msg::MsgTextCloseServer, Msg::MsgTextCloseSelServers, name)))
        return;
    for (int row : Selection) {
        TServerRecord& server = *List.Get(row);
        // Paused in any case: a process the system would not end is at least not
        // started a second time beside itself.
        Machine.KillProcessByPath(ExecutableOf(server));
        ResetMonitoring(server, true);
        server.QueryPending = 0;
        ShowMonitoring(Shell.Rows(), row, true);
    }
    Shell.SaveServerList();
}

} // namespace stvx
