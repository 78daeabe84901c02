#include "core/CheckCycleQueries.h"

#include "core/QueryProtocol.h"
#include "core/SettingsOptions.h"

namespace stvx {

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
