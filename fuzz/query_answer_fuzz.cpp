// libFuzzer target: any datagram from one known server, read by the answer parser and by
// the receive logic. Nothing may crash, read outside the datagram, or touch the server
// that did not send it.
// max_len: 65507, the most a UDP datagram over IPv4 carries.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/AnswerHandler.h"
#include "core/CycleState.h"
#include "core/QueryProtocol.h"

namespace {

using namespace stvx;

struct Rows : IServerRows {
    std::vector<int> rowsWritten;
    void SetCell(int row, int, const std::wstring&) override { rowsWritten.push_back(row); }
    std::wstring Cell(int, int) const override { return {}; }
};

struct Socket : IQuerySocket {
    std::vector<int> portsSentTo;
    int LocalPort() const override { return 50000; }
    void SendText(std::string_view, const std::string&, int port) override {
        portsSentTo.push_back(port);
    }
    void Close() override {}
    void Open() override {}
    void Recreate() override {}
};

struct Status : IStatusText {
    void SetText(const std::wstring&) override {}
};

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckParser(std::string_view d) {
    if (const auto a = ParseQueryAnswer(d)) {
        Check(a->Kind >= pkGoldSrcOld && a->Kind <= pkHLTV);
        Check(a->Map.size() < d.size());
        Check(a->Players >= 0 && a->MaxPlayers >= 0);
    }
    (void)ParseChallengeAnswer(d);
}

// Each datagram arrives in a fresh check pass, so that no input depends on the ones
// before it (the challenges answered would pile up, naming records long freed) and
// libFuzzer sees no memory kept from one input to the next.
struct FreshCheckPass {
    FreshCheckPass() { Reset(); }
    ~FreshCheckPass() { Reset(); }
    static void Reset() {
        ChallengesAnswered.clear();
        SelfTestPending = false;
    }
};

// Server 0 sends; server 1 shares its address on another port.
void CheckHandler(std::string_view d) {
    const FreshCheckPass pass;
    TServerList servers;
    for (uint16_t port : {27015, 27016}) {
        auto r = NewServerRecord();
        std::strcpy(r->IPAddress, "10.0.0.1");
        r->Port = port;
        r->QueryPending = 1;
        servers.Add(std::move(r));
    }
    SortServerIndex(servers);
    TServerRecord before;
    std::memcpy(&before, servers.Get(1), sizeof before);
    Rows rows;
    Socket socket;
    Status status;
    TAnswerShell shell{rows, socket, status,
                       [](std::string_view s) { return std::wstring(s.begin(), s.end()); }};
    HandleQueryDatagram(servers, shell, "10.0.0.1", 27015, d);
    Check(std::memcmp(&before, servers.Get(1), sizeof before) == 0);
    for (int row : rows.rowsWritten)
        Check(row == 0);
    for (int port : socket.portsSentTo)
        Check(port == 27015);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view d(reinterpret_cast<const char*>(data), size);
    CheckParser(d);
    CheckHandler(d);
    return 0;
}
