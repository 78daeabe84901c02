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

void PauseServers(TServerList& list, const TSelection& selection, bool pause,
                  ICommandShell& shell) {
    if (selection.empty()) return;
    for (int row : selection) {
        TServerRecord& server = *list.Get(row);
        ResetMonitoring(server, pause);
        server.Players = 0;
        ShowMonitoring(shell.Rows(), row, pause);
    }
    shell.SaveServerList();
}

void ToggleCurrentServer(TServerList& list, const TSelection& selection, ICommandShell& shell) {
    if (selection.empty()) return;
    const int row = selection.front();
    TServerRecord& server = *list.Get(row);
    const bool pause = server.Paused == 0;
    ResetMonitoring(server, pause); // the players of the last answer stay
    ShowMonitoring(shell.Rows(), row, pause);
    shell.SaveServerList();
}

// Loading the list starts every count at "-" anyway, so the zeros need no saving.
void ZeroRestarts(TServerList& list, const TSelection& selection, ICommandShell& shell) {
    for (int row : selection) {
        TServerRecord& server = *list.Get(row);
        if (server.Restarts <= 0) continue;
        server.Restarts = 0;
        shell.Rows().SetCell(row, colRestarts, L"0");
    }
}

void DeleteServers(TServerList& list, const TSelection& selection, ICommandShell& shell) {
    if (selection.empty()) return;
    const std::wstring caption = shell.Rows().Cell(selection.front(), colServerName);
    if (!shell.Confirm(
            Question(selection, Msg::MsgTextDelServer, Msg::MsgTextDelSelServers, caption)))
        return;
    {
        TUpdateBlock update(shell);
        // From the bottom up, so that the rows still to go keep their indices.
        for (auto row = selection.rbegin(); row != selection.rend(); ++row) {
            shell.DeleteRow(*row);
            list.Delete(*row);
        }
    }
    SortServerIndex(list);
    shell.SaveServerList();
}

void RestartServers(TServerList& list, const TSelection& selection, IMachine& machine,
                    ICommandShell& shell) {
    if (selection.empty()) return;
    if (selection.size() == 1)
        RestartCurrentServer(list, selection.front(), machine, shell);
    else
        RestartSelectedServers(list, selection, machine, shell);
}

void CloseServers(TServerList& list, const TSelection& selection, IMachine& machine,
                  ICommandShell& shell) {
    if (selection.empty()) return;
    const std::wstring name = NameOf(*list.Get(selection.front()));
    if (!shell.Confirm(
            Question(selection, Msg::MsgTextCloseServer, Msg::MsgTextCloseSelServers, name)))
        return;
    for (int row : selection) {
        TServerRecord& server = *list.Get(row);
        // Paused in any case: a process the system would not end is at least not
        // started a second time beside itself.
        machine.KillProcessByPath(ExecutableOf(server));
        ResetMonitoring(server, true);
        server.QueryPending = 0;
        ShowMonitoring(shell.Rows(), row, true);
    }
    shell.SaveServerList();
}

} // namespace stvx
