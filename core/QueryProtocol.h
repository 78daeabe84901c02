// The game-server query datagrams and the reading of their answers. Bytes in, fields out:
// nothing here knows the server records or the machine, so the reader also builds
// natively for fuzzing.
//
// Every reading is bounds-checked against the datagram: a datagram of any length and
// content gives either an answer or nothing, and nothing is read outside it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace stvx {

// The Source query, its final zero byte included (it is sent).
inline constexpr std::string_view SourceQuery{"\xFF\xFF\xFF\xFFTSource Engine Query\0", 25};
// The older GoldSrc query, its final zero byte included (it is sent).
inline constexpr std::string_view DetailsQuery{"\xFF\xFF\xFF\xFF"
                                               "details\0",
                                               12};
// The datagram that the socket sends to itself every check pass; no terminating byte.
inline constexpr std::string_view SelfTestDatagram{"selftest", 8};

// What one answer tells about its server.
struct TQueryAnswer {
    uint8_t Kind = 0;        // TProtocolKind of uTypes.h: 1..4 in an accepted answer
    std::string Map = "-";   // 8-bit text as the server sent it
    int32_t Players = -1;    // -1 until read
    int32_t MaxPlayers = -1; // -1 until read
};

// A Source 'I' or GoldSrc 'm' answer (HLTV proxy part included), or nothing when the
// datagram is no such answer or ends inside a field that must be present.
std::optional<TQueryAnswer> ParseQueryAnswer(std::string_view datagram);

// The challenge with which a Source server may answer the query instead of 'I':
// FF FF FF FF 'A' and 4 bytes. Nothing when the datagram is not such an answer.
using TQueryChallenge = std::array<char, 4>;
std::optional<TQueryChallenge> ParseChallengeAnswer(std::string_view datagram);

// The Source query with the challenge appended: what such a server answers with 'I'.
std::string SourceQueryWithChallenge(const TQueryChallenge& challenge);

} // namespace stvx
