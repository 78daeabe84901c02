#include "core/ServerActions.h"

#include "core/DelphiFormat.h"
#include "core/MessageTable.h"
#include "core/RecordText.h"

namespace stvx {

bool StartServer(IMachine& Machine, IServerShell& Shell, const TServerRecord& Server,
                 const std::wstring& File) {
    const uint32_t error = Machine.StartServerProcess(File, FieldText(Server.Parameters),
                                                      static_cast<TServerPriority>(Server.Priority),
                                                      Server.HideServer != 0, Server.AffinityMask);
    if (error == 0) return true;
    Shell.AddServerLog(NameOf(Server), Format(kStartFailedFormat, Machine.SystemErrorText(error)));
    return false;
}

bool ServerEnded(IServerShell& Shell, const TServerRecord& Server, bool Killed) {
    if (!Killed) Shell.AddServerLog(NameOf(Server), kKillRefusedText);
    return Killed;
}

void RestartWatch(TServerRecord& Server, TAwaitedAnswer Awaited) {
    Server.LostCount = 0;
    Server.TimeoutCount = 0;
    if (Awaited == TAwaitedAnswer::Clear) Server.QueryPending = 0;
}

void ShowNoAnswer(IServerRows& Rows, int Row) {
    for (int column : {colNetworkStatus, colMap, colPlayers})
        Rows.SetCell(Row, column, kEmptyCell);
}

std::wstring RestartsText(const TServerRecord& Server) {
    return Server.Restarts < 0 ? std::wstring(kEmptyCell) : std::to_wstring(Server.Restarts);
}

void ShowRestarting(IServerRows& Rows, int Row, const TServerRecord& Server) {
    const std::wstring paused = Server.Paused ? MsgText(Msg::PausedMonitor) : std::wstring();
    Rows.SetCell(Row, colProcessStatus, Server.Paused ? paused : MsgText(Msg::Restarting));
    Rows.SetCell(Row, colNetworkStatus, Server.Paused ? paused : std::wstring(kEmptyCell));
    Rows.SetCell(Row, colMap, kEmptyCell);
    Rows.SetCell(Row, colPlayers, kEmptyCell);
    Rows.SetCell(Row, colRestarts, RestartsText(Server));
}

} // namespace stvx
