/*
 * Chooses a server's query datagrams for each check pass from the kind of its last answer and its
 * timeouts, and sends them.
 */
#include "core/CheckCycleQueries.h"

#include "core/QueryProtocol.h"
#include "core/SettingsOptions.h"

namespace stvx {

TQueryChoice QueriesFor(const TServerRecord& server) {
    // An integer half: with NetworkCheckTimes 5 the limit is 2, so a third timeout brings both
    // queries back.
    if (server.ProtocolKind == pkNone || server.TimeoutCount > (NetworkCheckTimes >> 1))
        return qcBoth;
    return server.ProtocolKind == pkGoldSrcOld ? qcDetails : qcSource;
}

void SendQueries(ICycleShell& shell, const TServerRecord& server) {
    const TQueryChoice choice = QueriesFor(server);
    const std::string host = IPAddressText(server);
    if (choice & qcSource) shell.SendDatagram(std::string(SourceQuery), host, server.Port);
    if (choice & qcDetails) shell.SendDatagram(std::string(DetailsQuery), host, server.Port);
}

} // namespace stvx
