/*
 * Carries out the per-server steps that the check cycle, the task schedule and the server commands
 * share: starting the process and logging a refused start, logging a refused kill, resetting the
 * watch counters, and writing a row's cells. Nothing here kills or waits. Callers kill first,
 * pause for kRestartPause, then call RestartWatch, ShowRestarting and StartServer.
 */
#include "core/ServerActions.h"

#include "core/DelphiFormat.h"
#include "core/MessageTable.h"
#include "core/RecordText.h"

namespace stvx {

bool StartServer(IMachine& machine, IServerShell& shell, const TServerRecord& server,
                 const std::wstring& file) {
    // StartServerProcess returns zero for a started process; any other value is a system error
    // code, which SystemErrorText turns into the logged reason.
    const uint32_t error = machine.StartServerProcess(file, FieldText(server.Parameters),
                                                      static_cast<TServerPriority>(server.Priority),
                                                      server.HideServer != 0, server.AffinityMask);
    if (error == 0) return true;
    shell.AddServerLog(NameOf(server), Format(kStartFailedFormat, machine.SystemErrorText(error)));
    return false;
}

bool ServerEnded(IServerShell& shell, const TServerRecord& server, bool killed) {
    if (!killed) shell.AddServerLog(NameOf(server), kKillRefusedText);
    return killed;
}

void RestartWatch(TServerRecord& server, TAwaitedAnswer awaited) {
    server.LostCount = 0;
    server.TimeoutCount = 0;
    // With Keep, QueryPending stays as it was, so a query already sent keeps counting as awaited.
    if (awaited == TAwaitedAnswer::Clear) server.QueryPending = 0;
}

void ShowNoAnswer(IServerRows& rows, int row) {
    for (int column : {colNetworkStatus, colMap, colPlayers})
        rows.SetCell(row, column, kEmptyCell);
}

std::wstring RestartsText(const TServerRecord& server) {
    // A count of -1 shows the empty cell; loading and every change of monitoring set that value.
    // Zero and above show the number, so 3 gives "3".
    return server.Restarts < 0 ? std::wstring(kEmptyCell) : std::to_wstring(server.Restarts);
}

void ShowRestarting(IServerRows& rows, int row, const TServerRecord& server) {
    // A paused server shows its pause text in both status cells, in place of "Restarting" and the
    // empty cell.
    const std::wstring paused = server.Paused ? MsgText(Msg::PausedMonitor) : std::wstring();
    rows.SetCell(row, colProcessStatus, server.Paused ? paused : MsgText(Msg::Restarting));
    rows.SetCell(row, colNetworkStatus, server.Paused ? paused : std::wstring(kEmptyCell));
    rows.SetCell(row, colMap, kEmptyCell);
    rows.SetCell(row, colPlayers, kEmptyCell);
    rows.SetCell(row, colRestarts, RestartsText(server));
}

} // namespace stvx
