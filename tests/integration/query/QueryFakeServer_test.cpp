// The query protocol end to end: a real socket component sends the program's queries to
// copies of the fake server, and its receive handler reads their answers into records.
#include <gtest/gtest.h>

#include <cstring>

#include "core/AnswerHandler.h"
#include "core/CycleState.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "core/QueryProtocol.h"
#include "core/SelfTest.h"
#include "platform/SelfTestSocketWin.h"
#include "platform/WinParamPlatform.h"
#include "tests/support/core/FakeRows.h"
#include "tests/support/win/Pump.h"

namespace stvx::test {
namespace {

struct Status : IStatusText {
    std::wstring text;
    void SetText(const std::wstring& t) override { text = t; }
};

// The main form's side: the socket slot with the form's two handlers.
class QueryShell {
  public:
    QueryShell() {
        udp = MakeSocket();
        udp->Open();
    }
    std::unique_ptr<TKQUDP> MakeSocket() {
        auto u = std::make_unique<TKQUDP>();
        u->OnReceive = [this](TKQUDP& s) { ReceiveQueryDatagram(s, servers, shell); };
        u->OnError = [](TKQUDP&, const std::string&, int& code) { SilenceSocketError(code); };
        return u;
    }

    TServerList servers;
    FakeRows rows;
    Status status;
    std::unique_ptr<TKQUDP> udp;
    KQUDPQuerySocket socket{udp, [this] { return MakeSocket(); }};
    TAnswerShell shell{rows, socket, status,
                       [](std::string_view s) { return SystemParamPlatform().FromAnsi(s); }};
};

TEST(QueryFakeServer, EachKindOfServerIsRecognised) {
    const struct {
        const char* name;
        const wchar_t* params;
        uint8_t kind;
        std::wstring players;
    } cases[] = {
        {"Source", L"-fakeproto source", pkSource, L"255/255"},
        {"Source with challenge", L"-fakeproto source -fakechallenge", pkSource, L"255/255"},
        {"GoldSrc 46", L"-fakeproto goldsrc46", pkGoldSrcOld, L"255/255"},
        {"GoldSrc 47", L"-fakeproto goldsrc47", pkGoldSrcNew, L"255/255"},
        {"HLTV of a mod", L"-fakeproto hltv -game czero", pkHLTV, L"300/512"},
        {"HLTV of the base game", L"-fakeproto hltv -game valve", pkHLTV, L"300/512"},
    };
    QueryShell q;
    std::vector<std::unique_ptr<fakesrv::FakeServer>> fakes;
    for (const auto& c : cases) {
        auto fake = std::make_unique<fakesrv::FakeServer>();
        ASSERT_TRUE(fake->Start(std::wstring(c.params) +
                                L" +map de_nuke -fakeplayers 300 -fakemaxplayers 512"))
            << c.name;
        auto record = NewServerRecord();
        std::strcpy(record->IPAddress, "127.0.0.1");
        record->Port = fake->Port();
        record->QueryPending = 1;
        q.servers.Add(std::move(record));
        fakes.push_back(std::move(fake));
    }
    SortServerIndex(q.servers);
    // As the check pass does for a server whose kind is not known yet.
    for (const auto& f : fakes) {
        q.socket.SendText(SourceQuery, "127.0.0.1", f->Port());
        q.socket.SendText(DetailsQuery, "127.0.0.1", f->Port());
    }
    auto allAnswered = [&] {
        for (int i = 0; i < q.servers.Count(); ++i)
            if (q.servers.Get(i)->QueryPending) return false;
        return true;
    };
    EXPECT_TRUE(PumpUntil(allAnswered));
    PumpFor(300); // a second answer may follow the first
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const int row = static_cast<int>(i);
        EXPECT_EQ(q.servers.Get(row)->ProtocolKind, cases[i].kind);
        EXPECT_EQ(q.servers.Get(row)->Players, 255);
        EXPECT_EQ(q.rows.Cell(row, colNetworkStatus), L"Normal");
        EXPECT_EQ(q.rows.Cell(row, colMap), L"de_nuke");
        EXPECT_EQ(q.rows.Cell(row, colPlayers), cases[i].players);
    }
}

// Echoes come back to the socket; three misses reopen it on its port, the fourth
// replaces it with a socket that echoes again.
TEST(QueryFakeServer, SelfTestWithARealSocket) {
    QueryShell q;
    auto echoed = [&] {
        SelfTestPending = true;
        SendSelfTest(q.socket);
        return PumpUntil([] { return !SelfTestPending; });
    };
    SelfTestFailures = 0;
    ASSERT_TRUE(echoed());
    EXPECT_EQ(q.status.text, L"Network Status Self Test: Normal");

    const int port = q.udp->LocalPort();
    const TKQUDP* first = q.udp.get();
    for (int miss = 1; miss <= 3; ++miss) {
        SelfTestPending = true;
        EvaluateSelfTest(q.socket, q.status);
        EXPECT_EQ(q.udp.get(), first);
        EXPECT_EQ(q.udp->LocalPort(), port);
        EXPECT_TRUE(q.udp->Active());
    }
    EXPECT_EQ(q.status.text, L"Network Status Self Test: Timeout(3/3)");
    SelfTestPending = true;
    EvaluateSelfTest(q.socket, q.status);
    EXPECT_EQ(q.status.text, L"Network Status Self Test: Reinitialize");
    EXPECT_NE(q.udp.get(), first);
    EXPECT_TRUE(q.udp->Active());
    EXPECT_TRUE(echoed());
    EXPECT_EQ(SelfTestFailures, 0);
}

} // namespace
} // namespace stvx::test
