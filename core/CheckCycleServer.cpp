/*
 * Helpers the check cycle shares for one server: reading its name and executable from the record's
 * text fields, starting its process with the record's parameters, priority, hiding and affinity,
 * logging a failed start, and filling its list row while it restarts or gives no answer.
 */
#include "core/CheckCycleServer.h"

#include "core/MessageTable.h"
#include "core/QueryProtocol.h"
#include "core/RecordText.h"
#include "core/SettingsOptions.h"

namespace stvx {

std::wstring NameOf(const TServerRecord& Server) {
    return FieldText(Server.ServerName);
}
std::wstring ExecutableOf(const TServerRecord& Server) {
    return FieldText(Server.ExecutableFile);
}

// File is passed apart from the record so that a caller may start a path other than the listed
// executable; the result is whatever StartServerProcess returns.
uint32_t StartServer(IMachine& Machine, const TServerRecord& Server, const std::wstring& File) {
    return Machine.StartServerProcess(File, FieldText(Server.Parameters),
                                      static_cast<TServerPriority>(Server.Priority),
                                      Server.HideServer != 0, Server.AffinityMask);
}

void LogStartFailure(IMachine& Machine, ICycleShell& Shell, const TServerRecord& Server,
                     uint32_t Error) {
    // A zero code means the start succeeded, and nothing is logged.
    if (Error != 0)
        Shell.AddServerLog(NameOf(Server),
                           Format(kStartFailedFormat, Machine.SystemErrorText(Error)));
}

void ShowNoAnswer(IServerRows& Rows, int Row) {
    for (int column : {colNetworkStatus, colMap, colPlayers})
        Rows.SetCell(Row, column, kEmptyCell);
}

// The restart count shown is the one the caller has already incremented.
void ShowRestarting(IServerRows& Rows, int Row, const TServerRecord& Server) {
    Rows.SetCell(Row, colProcessStatus, MsgText(Msg::Restarting));
    ShowNoAnswer(Rows, Row);
    Rows.SetCell(Row, colRestarts, std::to_wstring(Server.Restarts));
}

TQueryChoice QueriesFor(const TServerRecord& Server) {
    if (Server.ProtocolKind == pkNone || Server.TimeoutCount > (NetworkCheckTimes >> 1))
        return qcBoth;
    return Server.ProtocolKind == pkGoldSrcOld ? qcDetails : qcSource;
}

void SendQueries(ICycleShell& Shell, const TServerRecord& Server) {
    const TQueryChoice choice = QueriesFor(Server);
    const std::string host = IPAddressText(Server);
    if (choice & qcSource) Shell.SendDatagram(std::string(SourceQuery), host, Server.Port);
    if (choice & qcDetails) Shell.SendDatagram(std::string(DetailsQuery), host, Server.Port);
}

} // namespace stvx
