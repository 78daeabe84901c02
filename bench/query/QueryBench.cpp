// Answers per second through the receive path: the answer reader alone, the address
// lookup alone, and the whole handler (read, match, row texts) with 256 servers listed.
// The answers are the fake server's own Source and GoldSrc answers. Prints the figures;
// fails only when an answer is not read or not matched.
//
//   query_bench [answers per round] [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Stopwatch.h"
#include "core/AnswerHandler.h"
#include "tests/fixtures/fakeserver/FakeProtocol.h"
#include "core/QueryProtocol.h"
#include "platform/WinParamPlatform.h"
#include "core/uTypes.h"

using namespace stvx;

namespace {

constexpr int kServers = 256;
constexpr int kDefaultAnswers = 1000000;
constexpr int kDefaultRounds = 3;
// 16 hosts with 16 ports each: distinct addresses that share prefixes, as a busy machine's
// list does.
constexpr int kPortsPerHost = 16;
constexpr uint16_t kFirstPort = 27015;

// Every server kind answers in turn, as a mixed list would.
constexpr fakesrv::ProtoKind kKinds[] = {
    fakesrv::ProtoKind::Source, fakesrv::ProtoKind::GoldSrc47, fakesrv::ProtoKind::GoldSrc48,
    fakesrv::ProtoKind::Source, fakesrv::ProtoKind::GoldSrc46, fakesrv::ProtoKind::Hltv};

struct Datagram {
    std::string ip;
    uint16_t port;
    std::string data;
};

std::string HostOf(int server) {
    return "192.168.1." + std::to_string(10 + server / kPortsPerHost);
}
uint16_t PortOf(int server) {
    return static_cast<uint16_t>(kFirstPort + server % kPortsPerHost);
}

// Server i's answer as its kind gives it: 'I' to the Source query, 'm' otherwise.
Datagram AnswerOf(int server) {
    const fakesrv::ProtoKind kind = kKinds[server % std::size(kKinds)];
    fakesrv::ServerFacts facts;
    facts.address = HostOf(server) + ":" + std::to_string(PortOf(server));
    facts.name = "Public server #" + std::to_string(server) + " | 24/7 de_dust2";
    facts.map = "de_dust2";
    facts.folder = "cstrike";
    facts.port = PortOf(server);
    facts.players = server % 33;
    facts.maxPlayers = 32;
    const auto query = kind == fakesrv::ProtoKind::GoldSrc46 ? fakesrv::QueryType::Details
                                                             : fakesrv::QueryType::Source;
    return {HostOf(server), PortOf(server), fakesrv::AnswerFor(kind, query, facts)};
}

void FillList(TServerList& list) {
    for (int i = 0; i < kServers; ++i) {
        auto record = NewServerRecord();
        const std::string ip = HostOf(i);
        std::memcpy(record->IPAddress, ip.data(), ip.size());
        record->Port = PortOf(i);
        record->QueryPending = 1;
        list.Add(std::move(record));
    }
    SortServerIndex(list);
}

// The form's rows, socket and status bar, doing nothing.
struct NullRows : IServerRows {
    void SetCell(int, int, const std::wstring&) override {}
    std::wstring Cell(int, int) const override { return {}; }
};
struct NullSocket : IQuerySocket {
    int LocalPort() const override { return 1; } // no answer comes from this port
    void SendText(std::string_view, const std::string&, int) override {}
    void Close() override {}
    void Open() override {}
    void Recreate() override {}
};
struct NullStatus : IStatusText {
    void SetText(const std::wstring&) override {}
};

// Best answers per second of `rounds` rounds of `answers` calls of step(datagram); step
// returns false for a wrong result.
template <class Step>
double Rate(const char* what, const std::vector<Datagram>& datagrams, int answers, int rounds,
            int& wrong, Step step) {
    double best = 0;
    for (int r = 0; r < rounds; ++r) {
        const bench::Stopwatch watch;
        for (int i = 0; i < answers; ++i)
            wrong += !step(datagrams[i % datagrams.size()]);
        best = std::max(best, answers / watch.Seconds());
    }
    std::printf("%-34s %12.0f answers/s  (%.3f us each)\n", what, best, 1e6 / best);
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const int answers = argc > 1 ? std::atoi(argv[1]) : kDefaultAnswers;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : kDefaultRounds;

    TServerList list;
    FillList(list);
    std::vector<Datagram> datagrams;
    for (int i = 0; i < kServers; ++i)
        datagrams.push_back(AnswerOf(i));

    NullRows rows;
    NullSocket socket;
    NullStatus status;
    TAnswerShell shell{rows, socket, status,
                       [](std::string_view s) { return SystemParamPlatform().FromAnsi(s); }};

    std::printf("%d servers, %d answers per round, best of %d rounds\n", kServers, answers, rounds);
    int wrong = 0;
    Rate("ParseQueryAnswer", datagrams, answers, rounds, wrong,
         [](const Datagram& d) { return ParseQueryAnswer(d.data).has_value(); });
    Rate("FindServerByAddress", datagrams, answers, rounds, wrong,
         [&](const Datagram& d) { return FindServerByAddress(list, d.ip, d.port) >= 0; });
    // The handler reports nothing back; the records it updated show that it matched.
    for (int i = 0; i < kServers; ++i)
        list.Get(i)->TimeoutCount = 1;
    Rate("HandleQueryDatagram", datagrams, answers, rounds, wrong, [&](const Datagram& d) {
        HandleQueryDatagram(list, shell, d.ip, d.port, d.data);
        return true;
    });
    for (int i = 0; i < kServers; ++i)
        wrong += list.Get(i)->TimeoutCount != 0 || list.Get(i)->ProtocolKind == pkNone;
    if (wrong) std::printf("%d answers were not read or not matched\n", wrong);
    return wrong ? 1 : 0;
}
