/*
 * Drives HandleQueryDatagram with hand-made datagrams against three server records and against
 * fakes for the list rows, the socket and the status line. Afterwards it checks the records byte
 * for byte and what the fakes took. The fixture builds the records, sorts the server index and
 * resets the global state. Each test sends through Receive, which hands the sender's address, port
 * and bytes to the handler, with a shell whose text conversion is Latin1. Global state the handler
 * keeps between datagrams (the challenges answered this pass, the self-test flags) is set and
 * cleared directly by the tests that need it.
 */
#include "core/AnswerHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/CycleState.h"
#include "tests/support/core/QueryAnswerBytes.h"
#include "tests/support/core/ProgramState.h"
#include "tests/support/core/QueryFakes.h"
#include "core/QueryProtocol.h"
#include "core/SelfTest.h"

namespace stvx::test {
namespace {

using namespace std::string_literals;

// Widens byte by byte, as code page 1252 does for these bytes.
std::wstring Latin1(std::string_view s) {
    std::wstring w;
    // Goes through unsigned char so that a byte such as 0xE9 becomes U+00E9; a plain char above
    // 0x7F is negative and would not keep its value when widened.
    for (char c : s)
        w.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return w;
}

// Every record starts with a query pending and three timeouts, so a test can see an accepted
// answer clear both and a dropped one leave them.
class AnswerHandlerTest : public ::testing::Test {
  protected:
    // Rows 0..2: two servers on one address with different ports, and one elsewhere.
    void SetUp() override {
        Add("192.168.0.10", 27015);
        Add("192.168.0.10", 27016);
        Add("10.0.0.5", 27015);
        // Sorted once all rows are in; the challenge test sorts again after it changes an address.
        SortServerIndex(servers);
        // Global state outlives the fixture, so each test starts from the fresh state whatever the
        // tests before it set.
        ResetCoreState();
    }
    TServerRecord& Add(const char* ip, uint16_t port) {
        auto r = NewServerRecord();
        // strncpy pads the rest of the field with zero bytes, so records differ only where the
        // handler writes.
        std::strncpy(r->IPAddress, ip, sizeof r->IPAddress);
        r->Port = port;
        r->QueryPending = 1;
        r->TimeoutCount = 3;
        return *servers.Get(servers.Add(std::move(r)));
    }
    TServerRecord& At(int i) { return *servers.Get(i); }
    void Receive(const std::string& ip, int port, const std::string& data) {
        HandleQueryDatagram(servers, shell, ip, port, data);
    }
    // A raw byte copy of the whole record: any field the handler touches makes two images differ.
    std::vector<uint8_t> Image(int i) {
        const auto* p = reinterpret_cast<const uint8_t*>(servers.Get(i));
        return {p, p + sizeof(TServerRecord)};
    }

    TServerList servers;
    FakeRows rows;
    FakeSocket socket;
    FakeStatus status;
    // Declared after the fakes it is built from, since members are initialised in declaration
    // order.
    TAnswerShell shell{rows, socket, status, Latin1};
};

TEST_F(AnswerHandlerTest, AnAnswerUpdatesOnlyItsSender) {
    const auto before = Image(0);
    const auto other = Image(2);
    Receive("192.168.0.10", 27016, SourceAnswerBytes("de_dust2", 5, 16));
    const TServerRecord& s = At(1);
    EXPECT_EQ(s.ProtocolKind, pkSource);
    EXPECT_EQ(s.Players, 5);
    EXPECT_EQ(s.TimeoutCount, 0);
    EXPECT_EQ(s.QueryPending, 0);
    EXPECT_EQ(rows.Cell(1, colNetworkStatus), L"Normal");
    EXPECT_EQ(rows.Cell(1, colMap), L"de_dust2");
    EXPECT_EQ(rows.Cell(1, colPlayers), L"5/16");
    // Three writes: exactly the status, map and players cells checked above.
    EXPECT_EQ(rows.writes, 3);
    EXPECT_EQ(Image(0), before);
    EXPECT_EQ(Image(2), other);
}

TEST_F(AnswerHandlerTest, RowTextsFollowTheAnswer) {
    // Each datagram is a GoldSrc head (map, players, maximum, protocol) plus a tail, or a Source
    // answer. With a 'p' tail and its counts in full, the cell shows 300/512 while the record's
    // one-byte Players stays at 255. With a proxy tail too short, the head's 9/10 is used and the
    // kind is still HLTV. Protocols 46 and 47 with a 'd' tail give the old and new GoldSrc kinds.
    const struct {
        const char* name;
        std::string datagram;
        uint8_t kind, players;
        std::wstring map, playersCell;
    } cases[] = {
        {"HLTV numbers above a byte",
         GoldSrcHead("de_dust2", 0, 0, 47).Byte('p').Byte('w').Zeros(2).Zeros(2).I32(300).I32(512),
         pkHLTV, 255, L"de_dust2", L"300/512"},
        {"HLTV proxy part too short", GoldSrcHead("de_dust2", 9, 10, 47).Byte('p').Zeros(3), pkHLTV,
         9, L"de_dust2", L"9/10"},
        {"GoldSrc 46", GoldSrcHead("crossfire", 1, 8, 46).Byte('d'), pkGoldSrcOld, 1, L"crossfire",
         L"1/8"},
        {"GoldSrc 47", GoldSrcHead("crossfire", 2, 8, 47).Byte('d'), pkGoldSrcNew, 2, L"crossfire",
         L"2/8"},
        {"empty map", SourceAnswerBytes("", 0, 0), pkSource, 0, L"", L"0/0"},
        {"map in the system code page", SourceAnswerBytes("\xE9t\xE9", 3, 4), pkSource, 3,
         L"\u00E9t\u00E9", L"3/4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set pending again each round: the HLTV cases leave row 0 an HLTV proxy, and an answered
        // proxy refuses the later Source answers (see SourceAnswerForAnAnsweredProxy).
        At(0).QueryPending = 1;
        Receive("192.168.0.10", 27015, c.datagram);
        EXPECT_EQ(At(0).ProtocolKind, c.kind);
        EXPECT_EQ(At(0).Players, c.players);
        EXPECT_EQ(rows.Cell(0, colMap), c.map);
        EXPECT_EQ(rows.Cell(0, colPlayers), c.playersCell);
    }
}

TEST_F(AnswerHandlerTest, DroppedDatagramsChangeNothing) {
    // Row 1 is paused, so a well-formed answer from it is one more datagram to drop.
    At(1).Paused = 1;
    const std::string answer = SourceAnswerBytes("de_dust2", 5, 16);
    // Each case must be dropped whole: an unknown sender, a port that matches 27015 only if cut to
    // 16 bits, datagrams cut short, and the self-test text from anything but the program's own
    // socket.
    const struct {
        const char* name;
        std::string ip;
        int port;
        std::string datagram;
    } cases[] = {
        {"unknown port", "192.168.0.10", 27017, answer},
        {"unknown address", "192.168.0.11", 27015, answer},
        {"paused server", "192.168.0.10", 27016, answer},
        {"port out of range", "192.168.0.10", 27015 + 65536, answer},
        {"12 bytes", "192.168.0.10", 27015, answer.substr(0, 12)},
        {"ends after the players", "192.168.0.10", 27015, answer.substr(0, answer.size() - 1)},
        {"selftest from a server", "192.168.0.10", 27015, "selftest"},
        {"selftest from another local port", "127.0.0.1", socket.port + 1, "selftest"},
        {"empty", "192.168.0.10", 27015, ""},
    };
    // Images of all rows before any case; nothing is reset between cases, so each check covers
    // every case so far.
    std::vector<std::vector<uint8_t>> before;
    for (int i = 0; i < servers.Count(); ++i)
        before.push_back(Image(i));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receive(c.ip, c.port, c.datagram);
        for (int i = 0; i < servers.Count(); ++i)
            EXPECT_EQ(Image(i), before[i]);
        EXPECT_EQ(rows.writes, 0);
        EXPECT_TRUE(socket.sent.empty());
        EXPECT_TRUE(status.shown.empty());
    }
}

// An HLTV proxy that has already answered keeps its kind against a Source answer; while
// its query is pending, a Source answer is taken like any other.
TEST_F(AnswerHandlerTest, SourceAnswerForAnAnsweredProxy) {
    const std::string source = SourceAnswerBytes("de_dust2", 5, 16);
    const std::string goldsrc = GoldSrcHead("de_dust2", 4, 16, 47).Byte('d');
    // kind and accepted are what row 2 must show afterwards: a refused datagram leaves the HLTV
    // kind, the two timeouts and an unwritten status cell.
    const struct {
        const char* name;
        bool pending;
        std::string datagram;
        uint8_t kind;
        bool accepted;
    } cases[] = {
        {"Source, query answered", false, source, pkHLTV, false},
        {"Source, query pending", true, source, pkSource, true},
        {"GoldSrc, query answered", false, goldsrc, pkGoldSrcNew, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each round, so an empty status cell means this datagram wrote nothing.
        rows.Clear();
        At(2).ProtocolKind = pkHLTV;
        At(2).QueryPending = c.pending;
        At(2).TimeoutCount = 2;
        Receive("10.0.0.5", 27015, c.datagram);
        EXPECT_EQ(At(2).ProtocolKind, c.kind);
        EXPECT_EQ(At(2).TimeoutCount, c.accepted ? 0 : 2);
        EXPECT_EQ(rows.Cell(2, colNetworkStatus), c.accepted ? L"Normal" : L"");
    }
}

// An answer while no query waits is still taken: seven timeouts drop to 0 and the status reads
// Normal.
TEST_F(AnswerHandlerTest, ALateAnswerStillClearsTheTimeouts) {
    At(0).QueryPending = 0;
    At(0).TimeoutCount = 7;
    Receive("192.168.0.10", 27015, GoldSrcHead("c1a0", 1, 2, 47).Byte('d'));
    EXPECT_EQ(At(0).TimeoutCount, 0);
    EXPECT_EQ(rows.Cell(0, colNetworkStatus), L"Normal");
}

TEST_F(AnswerHandlerTest, ChallengeIsAnsweredWithTheQueryAndTheChallenge) {
    // Four 0xFF bytes, 'A', then the four challenge bytes that the reply must repeat.
    const std::string challenge = "\xFF\xFF\xFF\xFF\x41\x10\x20\x30\x40"s;
    // The record's own address text is used, whatever case the sender's text has.
    std::strncpy(At(2).IPAddress, "Ab.local", sizeof At(2).IPAddress);
    // The address changed, so the index is sorted again before the lookup.
    SortServerIndex(servers);
    // The sender's text differs from the record's only in case and still finds row 2.
    Receive("AB.LOCAL", 27015, challenge);
    ASSERT_EQ(socket.sent.size(), 1u);
    EXPECT_EQ(socket.sent[0].data, std::string(SourceQuery) + "\x10\x20\x30\x40"s);
    EXPECT_EQ(socket.sent[0].host, "Ab.local");
    EXPECT_EQ(socket.sent[0].port, 27015);
    // The challenge is no answer: the server still waits for its 'I'.
    EXPECT_EQ(At(2).QueryPending, 1);
    EXPECT_EQ(At(2).TimeoutCount, 3);
    EXPECT_EQ(rows.writes, 0);

    Receive("AB.LOCAL", 27015, SourceAnswerBytes("de_dust2", 5, 16));
    EXPECT_EQ(At(2).ProtocolKind, pkSource);
    EXPECT_EQ(At(2).QueryPending, 0);
    EXPECT_EQ(At(2).TimeoutCount, 0);
}

// ChallengesAnswered holds the servers whose challenge this pass has already met. A second
// challenge from the same server, new or repeated, sends nothing, while another server gets its
// own reply.
TEST_F(AnswerHandlerTest, OneChallengePerServerIsAnsweredInEachCheckPass) {
    const std::string first = "\xFF\xFF\xFF\xFF\x41\x01\x02\x03\x04"s;
    const std::string second = "\xFF\xFF\xFF\xFF\x41\x05\x06\x07\x08"s;
    Receive("192.168.0.10", 27015, first);
    Receive("192.168.0.10", 27015, second); // a fresh (or forged) challenge at once
    Receive("192.168.0.10", 27015, first);
    // Only the first challenge's four bytes went out.
    ASSERT_EQ(socket.sent.size(), 1u);
    EXPECT_EQ(socket.sent[0].data, std::string(SourceQuery) + "\x01\x02\x03\x04"s);
    Receive("10.0.0.5", 27015, second); // another server has its own one
    Receive("10.0.0.5", 27015, first);
    EXPECT_EQ(socket.sent.size(), 2u);
    ChallengesAnswered.clear(); // the next pass
    Receive("192.168.0.10", 27015, second);
    ASSERT_EQ(socket.sent.size(), 3u);
    EXPECT_EQ(socket.sent[2].data, std::string(SourceQuery) + "\x05\x06\x07\x08"s);
}

TEST_F(AnswerHandlerTest, ChallengeIsIgnoredUnlessAQueryWaits) {
    At(1).Paused = 1;
    At(2).QueryPending = 0;
    const std::string challenge = "\xFF\xFF\xFF\xFF\x41wxyz"s;
    // Nothing is sent for row 2, whose query was answered; for paused row 1; for an address in no
    // record; or for a challenge with only three of its four bytes.
    const struct {
        const char* name;
        std::string ip;
        int port;
        std::string datagram;
    } cases[] = {
        {"query answered", "10.0.0.5", 27015, challenge},
        {"paused server", "192.168.0.10", 27016, challenge},
        {"unknown sender", "10.0.0.6", 27015, challenge},
        {"8 bytes", "192.168.0.10", 27015, challenge.substr(0, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receive(c.ip, c.port, c.datagram);
        // socket.sent is never cleared, so each round checks all cases so far.
        EXPECT_TRUE(socket.sent.empty());
    }
}

TEST_F(AnswerHandlerTest, SelfTestEchoResetsTheSelfTest) {
    SelfTestPending = true;
    SelfTestFailures = 2;
    const struct {
        const char* name;
        std::string ip;
        int port;
        std::string data;
        bool echo;
    } cases[] = {
        {"another port", "127.0.0.1", socket.port + 1, "selftest", false},
        {"another address", "127.0.0.2", socket.port, "selftest", false},
        {"longer text", "127.0.0.1", socket.port, "selftest\0"s, false},
        {"echo", "127.0.0.1", socket.port, "selftest", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receive(c.ip, c.port, c.data);
        EXPECT_EQ(SelfTestPending, !c.echo);
        EXPECT_EQ(SelfTestFailures, c.echo ? 0 : 2);
    }
    // The echo shows one status line; the misses show none.
    EXPECT_EQ(status.shown, std::vector<std::wstring>{L"Network Status Self Test: Normal"});
}

TEST_F(AnswerHandlerTest, AFailureInsideIsDropped) {
    // With the rows fake set to fail, the handler must still return without an exception.
    rows.fail = true;
    EXPECT_NO_THROW(Receive("192.168.0.10", 27015, SourceAnswerBytes("de_dust2", 5, 16)));
}

// Datagrams of any content from one server never touch the others.
TEST_F(AnswerHandlerTest, RandomDatagramsTouchOnlyTheirSender) {
    const auto other0 = Image(0), other2 = Image(2);
    // A fixed seed makes every run send the same datagrams.
    std::mt19937 rng(20201201);
    const std::string seeds[] = {SourceAnswerBytes("de_dust2", 5, 16),
                                 GoldSrcHead("m", 1, 2, 47).Byte('p').Zeros(40).str(),
                                 "\xFF\xFF\xFF\xFF\x41wxyz"s};
    for (int i = 0; i < 20000; ++i) {
        // Cycles through a Source answer, an HLTV proxy answer and a challenge, so each kind of
        // datagram gets mangled.
        std::string d = seeds[i % 3];
        // The new length is 0 to size+7: cut short, or padded with up to seven zero bytes.
        d.resize(rng() % (d.size() + 8));
        // Up to three random bytes are overwritten.
        for (int flips = rng() % 4; flips > 0 && !d.empty(); --flips)
            d[rng() % d.size()] = static_cast<char>(rng());
        Receive("192.168.0.10", 27016, d);
    }
    EXPECT_EQ(Image(0), other0);
    EXPECT_EQ(Image(2), other2);
    // Any reply went to the sender's port 27016, never to another server's.
    for (const auto& s : socket.sent)
        EXPECT_EQ(s.port, 27016);
    // Every cell written was in row 1; the column is printed when one is not.
    for (const auto& [row, column] : rows.written)
        EXPECT_EQ(row, 1) << column;
}

} // namespace
} // namespace stvx::test
