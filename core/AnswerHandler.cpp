#include "core/AnswerHandler.h"

#include <algorithm>

#include "core/CycleState.h"
#include "core/DelphiFormat.h"
#include "core/MessageTable.h"
#include "core/QueryProtocol.h"
#include "core/SelfTest.h"

namespace stvx {
namespace {

constexpr int32_t kMaxPlayersField = 255; // Players is one byte

// The record of a known, watched server at that address, with its list index.
TServerRecord* WatchedSender(TServerList& servers, const std::string& ip, int port, int& index) {
    if (port < 0 || port > 0xFFFF) return nullptr;
    index = FindServerByAddress(servers, ip, static_cast<uint16_t>(port));
    if (index < 0) return nullptr;
    TServerRecord* server = servers.Get(index);
    return server->Paused ? nullptr : server;
}

// A Source server may ask for its challenge back before it gives the 'I' answer. Only a
// query that is still waiting is resent, once per check pass, and the challenge alone
// counts as no answer.
void AnswerChallenge(TServerList& servers, TAnswerShell& shell, const std::string& ip, int port,
                     const TQueryChallenge& challenge) {
    int index = -1;
    const TServerRecord* server = WatchedSender(servers, ip, port, index);
    if (!server || !server->QueryPending) return;
    if (!ChallengesAnswered.insert(server).second) return;
    shell.Socket.SendText(SourceQueryWithChallenge(challenge), IPAddressText(*server),
                          server->Port);
}

// Once an HLTV proxy's query has been answered, a further Source answer in that cycle would
// turn its kind to Source and its next query with it; such an answer is dropped.
bool Accepts(const TServerRecord& server, const TQueryAnswer& answer) {
    return !(answer.Kind == pkSource && !server.QueryPending && server.ProtocolKind == pkHLTV);
}

std::wstring PlayersText(const TQueryAnswer& answer) {
    if (answer.Players < 0) return kEmptyCell;
    return Format(kPlayersFormat, answer.Players, answer.MaxPlayers);
}

void ApplyAnswer(TServerList& servers, TAnswerShell& shell, const std::string& ip, int port,
                 const TQueryAnswer& answer) {
    int index = -1;
    TServerRecord* server = WatchedSender(servers, ip, port, index);
    if (!server || !Accepts(*server, answer)) return;
    server->ProtocolKind = answer.Kind;
    if (answer.Players >= 0)
        server->Players = static_cast<uint8_t>(std::min(answer.Players, kMaxPlayersField));
    server->TimeoutCount = 0;
    server->QueryPending = 0;
    shell.Rows.SetCell(index, colNetworkStatus, MsgText(Msg::Normal));
    shell.Rows.SetCell(index, colMap, shell.FromAnsi(answer.Map));
    shell.Rows.SetCell(index, colPlayers, PlayersText(answer));
}

} // namespace

void HandleQueryDatagram(TServerList& servers, TAnswerShell& shell, const std::string& fromIP,
                         int fromPort, std::string_view data) noexcept {
    try {
        if (IsSelfTestEcho(data, fromIP, fromPort, shell.Socket.LocalPort())) {
            SelfTestEchoed(shell.SelfTestStatus);
            return;
        }
        if (const auto challenge = ParseChallengeAnswer(data)) {
            AnswerChallenge(servers, shell, fromIP, fromPort, *challenge);
            return;
        }
        if (const auto answer = ParseQueryAnswer(data))
            ApplyAnswer(servers, shell, fromIP, fromPort, *answer);
    } catch (...) {
        // Monitoring must never stop for one datagram: whatever failed, it is dropped.
    }
}

} // namespace stvx
