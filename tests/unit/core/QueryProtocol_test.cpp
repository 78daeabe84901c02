/*
 * Checks the query protocol's fixed datagrams, its parsing of server answers and challenges, and
 * the building of a challenged query, all against hand-made byte strings. Answers are built with
 * AnswerBytes helpers. Each table case says whether ParseQueryAnswer accepts the datagram and, if
 * it does, the kind, map and player counts it should read. Several cases cut an answer just before
 * a required field to find where acceptance stops.
 */
#include "core/QueryProtocol.h"

#include <gtest/gtest.h>

#include "tests/support/core/QueryAnswerBytes.h"
#include "core/uTypes.h"

namespace stvx::test {
namespace {

using namespace std::string_literals;

TEST(QueryDatagrams, AreTheProtocolsBytes) {
    // The s suffix keeps the embedded zero bytes in the strings. The 4 header bytes, 'T', the 19
    // characters of the name and a closing zero make 25.
    EXPECT_EQ(SourceQuery, "\xFF\xFF\xFF\xFFTSource Engine Query\0"s);
    EXPECT_EQ(SourceQuery.size(), 25u);
    EXPECT_EQ(DetailsQuery, "\xFF\xFF\xFF\xFF"
                            "details\0"s);
    EXPECT_EQ(DetailsQuery.size(), 12u);
    EXPECT_EQ(SelfTestDatagram, "selftest"s);
}

// The proxy part of an HLTV answer, after the server type 'p'.
AnswerBytes Proxy(uint8_t players, uint8_t maxPlayers) {
    // A GoldSrc head with protocol 47, then type 'p', a 'w' byte and a zero byte; the player
    // counts passed here go into the head.
    return GoldSrcHead("de_dust2", players, maxPlayers, 47).Byte('p').Byte('w').Byte(uint8_t{0});
}
std::string ProxyNoMod(int32_t players, int32_t maxPlayers, size_t cut = 0) {
    // Mod flag 0, two zero bytes, then the proxy's players and maximum as 32-bit values. cut drops
    // that many bytes from the end, so a cut of 1 leaves the last value incomplete.
    std::string s = Proxy(0, 0).Byte(uint8_t{0}).Zeros(2).I32(players).I32(maxPlayers);
    return s.substr(0, s.size() - cut);
}
std::string ProxyMod(int32_t players, int32_t maxPlayers, size_t cut = 0) {
    // Mod flag 1, then two strings, two 32-bit values and four zero bytes before the proxy's
    // counts.
    std::string s = Proxy(0, 0)
                        .Byte(uint8_t{1})
                        .Str("http://www.example.com/")
                        .Str("")
                        .I32(1)
                        .I32(0)
                        .Zeros(4)
                        .I32(players)
                        .I32(maxPlayers);
    return s.substr(0, s.size() - cut);
}

// When accepted is false, the remaining fields keep their defaults and are not checked.
struct ParseCase {
    const char* name;
    std::string datagram;
    bool accepted;
    uint8_t kind = 0;
    std::string map;
    int32_t players = 0, maxPlayers = 0;
};

TEST(ParseQueryAnswer, ReadsTheFieldsOrDropsTheDatagram) {
    const std::string source = SourceAnswerBytes("de_dust2", 5, 16);
    const std::string minimal = AnswerBytes::Typed('I').Zeros(7); // 12 bytes, fields all empty
    // The table shows that protocol 46 and below reads as pkGoldSrcOld and 47 and above as
    // pkGoldSrcNew. Proxy counts larger than the head's replace them, smaller ones do not, and a
    // proxy part too short to hold them keeps the head's. A Source answer that ends before the
    // maximum players is rejected: 13 bytes from minimal fail, while 14 are accepted with 7
    // players of 9.
    const ParseCase cases[] = {
        {"Source", source, true, pkSource, "de_dust2", 5, 16},
        {"Source with the usual tail", SourceAnswerBytes("cs_office", 0, 32, "\0dw\0\0001.0\0"s),
         true, pkSource, "cs_office", 0, 32},
        {"Source ending after the maximum players", source, true, pkSource, "de_dust2", 5, 16},
        {"Source ending after the players", source.substr(0, source.size() - 1), false},
        {"Source of 12 bytes", minimal, false},
        {"Source of 13 bytes, ending after the players", minimal + "\x07"s, false},
        {"smallest Source answer, empty map", minimal + "\x07\x09"s, true, pkSource, "", 7, 9},
        {"Source ending inside the game name",
         AnswerBytes::Typed('I').Byte(uint8_t{17}).Str("S").Str("map").Str("f").Raw("game"), false},
        {"Source with the map name running to the end",
         AnswerBytes::Typed('I').Byte(uint8_t{17}).Str("S").Raw("de_dust2de_dust2"), false},
        {"GoldSrc 46", GoldSrcHead("crossfire", 3, 12, 46).Byte('d'), true, pkGoldSrcOld,
         "crossfire", 3, 12},
        {"GoldSrc 47, dedicated", GoldSrcHead("crossfire", 3, 12, 47).Byte('d'), true, pkGoldSrcNew,
         "crossfire", 3, 12},
        {"GoldSrc 48, listen server", GoldSrcHead("c1a0", 1, 1, 48).Byte('l'), true, pkGoldSrcNew,
         "c1a0", 1, 1},
        {"GoldSrc protocol 0", GoldSrcHead("m", 0, 0, 0).Byte('d'), true, pkGoldSrcOld, "m", 0, 0},
        {"GoldSrc protocol 255", GoldSrcHead("m", 0, 0, 255).Byte('d'), true, pkGoldSrcNew, "m", 0,
         0},
        {"GoldSrc ending after the protocol", GoldSrcHead("crossfire", 3, 12, 47), false},
        {"GoldSrc with an empty map", GoldSrcHead("", 2, 8, 47).Byte('d'), true, pkGoldSrcNew, "",
         2, 8},
        {"HLTV, no mod, proxy numbers win", ProxyNoMod(300, 512), true, pkHLTV, "de_dust2", 300,
         512},
        {"HLTV, no mod, proxy part one byte short", ProxyNoMod(300, 512, 1), true, pkHLTV,
         "de_dust2", 0, 0},
        {"HLTV, mod, proxy numbers win", ProxyMod(300, 512), true, pkHLTV, "de_dust2", 300, 512},
        {"HLTV, mod, proxy part one byte short", ProxyMod(300, 512, 1), true, pkHLTV, "de_dust2", 0,
         0},
        {"HLTV, smaller proxy numbers lose",
         GoldSrcHead("m", 7, 20, 47).Byte('p').Byte('w').Zeros(2).Zeros(2).I32(-5).I32(3), true,
         pkHLTV, "m", 7, 20},
        {"HLTV ending before the mod flag", Proxy(4, 8), false},
        {"HLTV ending at the mod flag", Proxy(4, 8).Byte(uint8_t{0}), true, pkHLTV, "de_dust2", 4,
         8},
        {"HLTV, mod, no strings", Proxy(4, 8).Byte(uint8_t{1}), false},
        {"HLTV, mod, first string running to the end", Proxy(4, 8).Byte(uint8_t{1}).Raw("http"),
         false},
        {"HLTV, mod, second string running to the end",
         Proxy(4, 8).Byte(uint8_t{1}).Str("http").Raw("dl"), true, pkHLTV, "de_dust2", 4, 8},
        {"other type byte", AnswerBytes::Typed('D').Zeros(20), false},
        {"challenge answer", AnswerBytes::Typed('A').Raw("abcd").Zeros(8), false},
        {"no header", "\xFF\xFF\xFF\xFE"s + source.substr(4), false},
        {"empty", "", false},
        {"selftest", "selftest", false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = ParseQueryAnswer(c.datagram);
        // ASSERT ends the whole test on a wrong accept or reject, so the field checks never read
        // an empty result.
        ASSERT_EQ(a.has_value(), c.accepted);
        if (!a) continue;
        EXPECT_EQ(a->Kind, c.kind);
        EXPECT_EQ(a->Map, c.map);
        EXPECT_EQ(a->Players, c.players);
        EXPECT_EQ(a->MaxPlayers, c.maxPlayers);
    }
}

// The byte 0x41 is 'A'. An answer is taken only with the 4-byte header, 'A' and at least four more
// bytes; the first four become the challenge and any rest is ignored, so the 8-byte case is one
// byte short.
TEST(ParseChallengeAnswer, TakesTheFourBytesAfterA) {
    const struct {
        const char* name;
        std::string datagram;
        std::optional<std::string> challenge;
    } cases[] = {
        {"challenge", "\xFF\xFF\xFF\xFF\x41\x01\x02\xFE\xFF"s, "\x01\x02\xFE\xFF"s},
        {"with a tail", "\xFF\xFF\xFF\xFF\x41wxyz-more"s, "wxyz"s},
        {"zero bytes", "\xFF\xFF\xFF\xFF\x41\0\0\0\0"s, "\0\0\0\0"s},
        {"8 bytes", "\xFF\xFF\xFF\xFF\x41wxy"s, std::nullopt},
        {"other type", "\xFF\xFF\xFF\xFF\x49wxyz"s, std::nullopt},
        {"no header", "\xFF\xFF\xFF\x00\x41wxyz"s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = ParseChallengeAnswer(c.datagram);
        ASSERT_EQ(got.has_value(), c.challenge.has_value());
        if (got) {
            // Compared by data and size, so that zero bytes inside a challenge count.
            EXPECT_EQ(std::string(got->data(), got->size()), *c.challenge);
        }
    }
}

TEST(SourceQueryWithChallenge, AppendsTheChallengeToTheQuery) {
    const std::string q = SourceQueryWithChallenge({'\x01', '\0', '\xFE', 'z'});
    EXPECT_EQ(q, "\xFF\xFF\xFF\xFFTSource Engine Query\0\x01\0\xFEz"s);
    // The 25-byte query plus the four challenge bytes.
    EXPECT_EQ(q.size(), 29u);
}

} // namespace
} // namespace stvx::test
