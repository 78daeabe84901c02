// Real copies of fakesrv.exe answering real datagrams on 127.0.0.1.
#include <gtest/gtest.h>

#include "tests/integration/fakeserver/AnswerReader.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "tests/fixtures/fakeserver/FakeText.h"

using namespace fakesrv;

namespace stvx::test {
namespace {

// Common to every case: a name with a non-ASCII letter and counts above what a byte holds.
const std::wstring kCommon = L"+map de_nuke -fakename \"Zo\u00eb's box\" -fakeplayers 300 "
                             L"-fakemaxplayers 512 ";
// The UTF-8 bytes of the name set in kCommon, which is how it must appear in the answers.
const std::string kName = "Zo\xc3\xab's box";

// One server kind: which of the two queries it answers, the type byte and protocol of its answer,
// the game folder it reports, and whether it adds the proxy's full counts.
struct AnswerCase {
    const char* label;
    const wchar_t* params;
    bool answersSource;
    bool answersDetails;
    char type;
    int protocol;
    const char* folder;
    char serverType; // GoldSrc answers
    bool proxy;
};

// The kind names differ in case ("goldsrc47" and "GoldSrc48") to show that the kind is read
// without regard to case; GoldSrc46 answers only the details query.
const AnswerCase kAnswerCases[] = {
    {"Source", L"-fakeproto source", true, false, 'I', 17, "cstrike", 'd', false},
    {"GoldSrc46", L"-fakeproto goldsrc46", false, true, 'm', 46, "cstrike", 'd', false},
    {"GoldSrc47", L"-fakeproto goldsrc47 -game valve", true, true, 'm', 47, "valve", 'd', false},
    {"GoldSrc48", L"-fakeproto GoldSrc48 -game cstrike", true, true, 'm', 48, "cstrike", 'd',
     false},
    {"HltvBaseGame", L"-fakeproto hltv -game valve", true, true, 'm', 47, "valve", 'p', true},
    {"HltvMod", L"-fakeproto hltv -game czero", true, true, 'm', 47, "czero", 'p', true},
};
// Gives each case its label in gtest's messages.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.label;
}

void ExpectSourceAnswer(const std::string& a, const AnswerCase& c, uint16_t port) {
    AnswerReader r(a);
    // A Source answer: after the four-byte header come type, protocol, name, map, folder,
    // description, application id and the counts.
    EXPECT_EQ(a.substr(0, 4), kHeader);
    r.I32();
    EXPECT_EQ(r.Byte(), 'I');
    EXPECT_EQ(r.Byte(), c.protocol);
    EXPECT_EQ(r.Str(), kName);
    EXPECT_EQ(r.Str(), "de_nuke");
    EXPECT_EQ(r.Str(), c.folder);
    r.Str(); // game description
    r.U16(); // application id
    // The 300 players set in kCommon do not fit in a byte and come back as 255; the 512 maximum is
    // capped the same way.
    EXPECT_EQ(r.Byte(), 255) << "players, limited to a byte";
    EXPECT_EQ(r.Byte(), 255) << "maximum players, limited to a byte";
    r.Byte(); // bots
    EXPECT_EQ(r.Byte(), 'd');
    r.Byte(); // environment
    r.Byte(); // visibility
    r.Byte(); // secured
    r.Str();  // version
    // The extra-data flag must have bit 0x80 set, saying a 16-bit game port follows; AtEnd then
    // shows that no other extra field was sent.
    const uint8_t edf = r.Byte();
    ASSERT_TRUE(edf & 0x80);
    EXPECT_EQ(r.U16(), port);
    EXPECT_FALSE(r.overrun());
    EXPECT_TRUE(r.AtEnd());
}

// Where a monitor that knows only the proxy extension finds the proxy's own counts: 3 and
// 7 bytes past a zero mod flag, or 12 and 16 bytes past the second mod string.
std::pair<int32_t, int32_t> ProxyCounts(const std::string& a, size_t modFlagPos) {
    // With a zero mod flag only secured and bots (2 bytes) lie between the flag and the counts, so
    // they start at +3 and need 1+2+8 = 11 bytes.
    AnswerReader r(a, modFlagPos);
    if (r.Byte() == 0) {
        AnswerReader n(a, modFlagPos + 3);
        EXPECT_GE(a.size() - modFlagPos, 11u);
        return {n.I32(), n.I32()};
    }
    // With a mod, version (4), size (4), type, own dll, secured and bots (1 each) follow the two
    // link strings, so the counts start 12 bytes past them and need 12+8 = 20 bytes.
    r.Str();
    r.Str();
    EXPECT_GE(r.left(), 20u);
    AnswerReader n(a, r.pos() + 12);
    return {n.I32(), n.I32()};
}

void ExpectGoldSrcAnswer(const std::string& a, const AnswerCase& c, uint16_t port) {
    AnswerReader r(a);
    EXPECT_EQ(a.substr(0, 4), kHeader);
    r.I32();
    EXPECT_EQ(r.Byte(), 'm');
    EXPECT_EQ(r.Str(), "0.0.0.0:" + std::to_string(port));
    EXPECT_EQ(r.Str(), kName);
    EXPECT_EQ(r.Str(), "de_nuke");
    EXPECT_EQ(r.Str(), c.folder);
    r.Str(); // game description
    EXPECT_EQ(r.Byte(), 255) << "players, limited to a byte";
    EXPECT_EQ(r.Byte(), 255) << "maximum players, limited to a byte";
    EXPECT_EQ(r.Byte(), c.protocol);
    EXPECT_EQ(r.Byte(), c.serverType);
    r.Byte(); // operating system
    r.Byte(); // password
    // Kept so ProxyCounts can read the same answer again from the mod flag.
    const size_t modFlagPos = r.pos();
    const bool mod = r.Byte() != 0;
    // Only the valve folder is the base game; every other folder reports itself as a mod and
    // brings the mod block read below.
    EXPECT_EQ(mod, std::string(c.folder) != "valve") << "the base game is no mod";
    if (mod) {
        r.Str();  // link
        r.Str();  // download link
        r.I32();  // version
        r.I32();  // size
        r.Byte(); // type
        r.Byte(); // own dll
    }
    r.Byte(); // secured
    r.Byte(); // bots
    // A proxy appends its own counts as two 32-bit values, so 300 and 512 come through here
    // uncapped, unlike the byte counts above.
    if (c.proxy) {
        EXPECT_EQ(r.I32(), 300);
        EXPECT_EQ(r.I32(), 512);
        EXPECT_EQ(ProxyCounts(a, modFlagPos), std::make_pair(300, 512));
    }
    EXPECT_FALSE(r.overrun());
    EXPECT_TRUE(r.AtEnd());
}

class Answers : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answers, EachKindAnswersItsQueriesWithItsFormat) {
    const AnswerCase& c = GetParam();
    FakeServer fs;
    ASSERT_TRUE(fs.Start(kCommon + c.params));
    // Each query paired with whether this kind must answer it; an unanswered query is checked by
    // the ordering test in AnswersNothing.
    const std::pair<const std::string*, bool> queries[] = {{&kSourceQuery, c.answersSource},
                                                           {&kDetailsQuery, c.answersDetails}};
    for (const auto& [query, answered] : queries) {
        SCOPED_TRACE(query == &kSourceQuery ? "Source query" : "details query");
        if (!answered) {
            EXPECT_TRUE(AnswersNothing(fs, *query));
            continue;
        }
        const auto a = fs.Client().Request(fs.Port(), *query);
        ASSERT_TRUE(a);
        ASSERT_GT(a->size(), 4u);
        // The type byte sits right after the four-byte header and chooses which layout the rest is
        // checked against.
        EXPECT_EQ((*a)[4], c.type);
        if (c.type == 'I')
            ExpectSourceAnswer(*a, c, fs.Port());
        else
            ExpectGoldSrcAnswer(*a, c, fs.Port());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Answers, testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Datagrams that are not queries: a bare word, the header with an unknown request, the Source
// query cut one byte short of its closing zero, and the control prefix with no command.
TEST(Answers, OtherDatagramsGetNoAnswer) {
    FakeServer fs;
    ASSERT_TRUE(fs.Start(L"-fakeproto goldsrc47"));
    for (const std::string& d : {std::string("selftest"), kHeader + "info",
                                 kSourceQuery.substr(0, 24), std::string("FAKE")})
        EXPECT_TRUE(AnswersNothing(fs, d)) << d;
}

// Asked for on the parameter line, or turned on while the server runs.
struct ChallengeWay {
    const char* label;
    const wchar_t* params;
    // When set, the challenge is turned on by this command after an ordinary start.
    const char* command; // null: none
};
const ChallengeWay kChallengeWays[] = {
    {"AtStart", L"-fakechallenge", nullptr},
    {"WhileRunning", L"", "challenge"},
};
void PrintTo(const ChallengeWay& w, std::ostream* os) {
    *os << w.label;
}

class Challenge : public testing::TestWithParam<ChallengeWay> {};

TEST_P(Challenge, SourceAnswerOnlyWithTheChallengeAppended) {
    FakeServer fs;
    ASSERT_TRUE(fs.Start(GetParam().params));
    if (GetParam().command) {
        ASSERT_TRUE(fs.Command(GetParam().command));
    }
    const auto first = fs.Client().Request(fs.Port(), kSourceQuery);
    ASSERT_TRUE(first);
    // The first reply holds only a challenge: 4 header bytes, 'A' and a 4-byte challenge, 9 bytes
    // in all.
    ASSERT_EQ(first->size(), 9u);
    EXPECT_EQ(first->substr(0, 5), kHeader + "A");
    const std::string challenge = first->substr(5);

    std::string wrong = challenge;
    // Any nonzero XOR changes the byte, so this challenge is wrong and must get the same challenge
    // reply again, not an answer.
    wrong[0] = static_cast<char>(wrong[0] ^ 0x5A);
    EXPECT_EQ(fs.Client().Request(fs.Port(), kSourceQuery + wrong), first) << "asked again";

    const std::string retry = kSourceQuery + challenge;
    // 25 query bytes plus the 4 challenge bytes.
    ASSERT_EQ(retry.size(), 29u);
    const auto answer = fs.Client().Request(fs.Port(), retry);
    ASSERT_TRUE(answer);
    ASSERT_GT(answer->size(), 5u);
    EXPECT_EQ((*answer)[4], 'I');
}

INSTANTIATE_TEST_SUITE_P(Ways, Challenge, testing::ValuesIn(kChallengeWays),
                         [](const auto& info) { return std::string(info.param.label); });

// GoldSrc kinds ignore -fakechallenge and answer the Source query at once with their own 'm'
// answer.
TEST(ChallengeKinds, GoldSrcKindsAnswerWithoutOne) {
    FakeServer fs;
    ASSERT_TRUE(fs.Start(L"-fakechallenge -fakeproto goldsrc47"));
    const auto a = fs.Client().Request(fs.Port(), kSourceQuery);
    ASSERT_TRUE(a);
    ASSERT_GT(a->size(), 5u);
    EXPECT_EQ((*a)[4], 'm');
}

TEST(Control, SilentServerStillTakesCommands) {
    FakeServer fs;
    ASSERT_TRUE(fs.Start(L"-fakesilent"));
    // Silence only stops the answers to queries; control commands and "FAKE info" still get
    // replies.
    EXPECT_TRUE(fs.Info()->silent);
    EXPECT_TRUE(AnswersNothing(fs, kSourceQuery));

    ASSERT_TRUE(fs.Command("answer"));
    EXPECT_FALSE(fs.Info()->silent);
    const auto a = fs.Client().Request(fs.Port(), kSourceQuery);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)[4], 'I');

    ASSERT_TRUE(fs.Command("silent"));
    EXPECT_TRUE(fs.Info()->silent);
    EXPECT_TRUE(AnswersNothing(fs, kSourceQuery));
}

TEST(Control, KindAndPlayersChangeWhileRunning) {
    FakeServer fs;
    ASSERT_TRUE(fs.Start(L"-fakeplayers 3"));
    ASSERT_TRUE(fs.Command("players 7"));
    auto a = fs.Client().Request(fs.Port(), kSourceQuery);
    ASSERT_TRUE(a);
    // Position 6 skips the header, the type and the protocol; after four strings and the 16-bit
    // application id comes the player count, now 7.
    AnswerReader r(*a, 6);
    r.Str();
    r.Str();
    r.Str();
    r.Str();
    r.U16();
    EXPECT_EQ(r.Byte(), 7);

    ASSERT_TRUE(fs.Command("proto goldsrc46"));
    EXPECT_EQ(fs.Info()->proto, "goldsrc46");
    // A goldsrc46 server answers only the details query, so the new kind must take effect at once.
    EXPECT_TRUE(AnswersNothing(fs, kSourceQuery));
    a = fs.Client().Request(fs.Port(), kDetailsQuery);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)[4], 'm');

    ASSERT_TRUE(fs.Command("proto hltv"));
    a = fs.Client().Request(fs.Port(), kSourceQuery);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)[4], 'm');
}

TEST(Control, BadCommandsAreRefusedAndChangeNothing) {
    FakeServer fs;
    ASSERT_TRUE(fs.Start(L""));
    // Each refused command is echoed back after "FAKE error"; "Silent" is refused because commands
    // are case-sensitive, and the empty command is refused too.
    for (const char* cmd : {"proto quake", "players many", "players -1", "dance", "Silent", ""}) {
        EXPECT_EQ(fs.Client().Request(fs.Port(), std::string("FAKE ") + cmd),
                  std::string("FAKE error ") + cmd);
    }
    // The refused commands must have left the starting kind and answering state unchanged.
    const auto info = fs.Info();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->proto, "source");
    EXPECT_FALSE(info->silent);
    const auto a = fs.Client().Request(fs.Port(), kSourceQuery);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)[4], 'I');
}

} // namespace
} // namespace stvx::test
