/*
 * Checks that TServerRecord's memory matches a byte image built only from fixed little-endian
 * offsets, and that a new record is all zero except Restarts. It then checks the sort index and
 * lookup: SortServerIndex stores a permutation in the records' SortIndex fields, where the field
 * of the record at index i names the list index of the i-th server in ascending (IP text, port)
 * order. FindServerByAddress searches that order and returns a list index or -1. The suite also
 * pins the gap sequence from NextSortGap, starting at half the count.
 */
#include "core/uTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace stvx::test {
namespace {

// Little-endian writers for a byte image built from the record layout's fixed offsets alone.
void Put16(std::vector<uint8_t>& b, size_t off, uint16_t v) {
    b[off] = v & 0xFF;
    b[off + 1] = v >> 8;
}
void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = (v >> (8 * i)) & 0xFF;
}

TEST(ServerRecordLayout, MatchesHandWrittenByteImage) {
    // 1770 is the whole record. The round trip at the end compares a sizeof-length copy with this
    // vector, so it also checks that sizeof(TServerRecord) is exactly 1770.
    std::vector<uint8_t> img(1770, 0);
    Put16(img, 0, u'A');
    // ServerName is 32 UTF-16 code units from offset 0, so its last unit sits at 2 * 31 = 62, and
    // IPAddress starts right after at 64.
    Put16(img, 62, u'Z'); // last code unit of ServerName
    std::memcpy(&img[64], "192.168.100.200", 15);
    Put16(img, 80, 27016);
    img[82] = 3;
    img[83] = 17;
    Put16(img, 84, u'C');
    // ExecutableFile runs from 84 for 261 code units, so its last unit is at 84 + 2 * 260 = 604.
    Put16(img, 604, u'x'); // last code unit of ExecutableFile
    Put16(img, 606, u'+');
    // Parameters runs from 606 for 512 code units, so its last unit is at 606 + 2 * 511 = 1628.
    Put16(img, 1628, u'y'); // last code unit of Parameters
    img[1630] = 2;
    // A 32-bit field at the odd offset 1631 shows that the record has no padding between its
    // fields.
    Put32(img, 1631, 0x80000005u);
    Put32(img, 1635, 0xFFFFFFFFu); // Restarts -1
    // task entry 2 at 1639 + 30
    const size_t t = 1639 + 2 * 15;
    // Task entries are 15 bytes each, starting at 1639. Four of them end at 1639 + 4 * 15 = 1699,
    // where TimeoutCount begins. Within an entry: Enabled, DateType, Year (2 bytes), Month, Day,
    // Hour, Minute, OperateType, Fired, IgnoreByPlayers, PlayersLimit, then Reserved.
    img[t + 0] = 1;
    img[t + 1] = 3;
    Put16(img, t + 2, 2026);
    img[t + 4] = 12;
    img[t + 5] = 31;
    img[t + 6] = 23;
    img[t + 7] = 59;
    img[t + 8] = 2;
    img[t + 9] = 1;
    img[t + 10] = 1;
    img[t + 11] = 255;
    img[t + 12] = 0xAB;
    Put16(img, 1699, 0xFFFE); // TimeoutCount -2
    Put16(img, 1701, 7);
    img[1703] = 1;
    img[1704] = 1;
    img[1705] = 1;
    // Reserved covers the 60 bytes from 1706 to 1765, so 1765 is Reserved[59], followed by
    // SortIndex at 1766.
    img[1706] = 0x5A;
    img[1765] = 0xA5;
    Put32(img, 1766, 41);

    TServerRecord r;
    std::memcpy(&r, img.data(), sizeof r);
    EXPECT_EQ(r.ServerName[0], u'A');
    EXPECT_EQ(r.ServerName[31], u'Z');
    EXPECT_EQ(IPAddressText(r), "192.168.100.200");
    EXPECT_EQ(r.Port, 27016);
    EXPECT_EQ(r.ProtocolKind, pkSource);
    EXPECT_EQ(r.Players, 17);
    EXPECT_EQ(r.ExecutableFile[0], u'C');
    EXPECT_EQ(r.ExecutableFile[260], u'x');
    EXPECT_EQ(r.Parameters[0], u'+');
    EXPECT_EQ(r.Parameters[511], u'y');
    EXPECT_EQ(r.Priority, spRealTime);
    EXPECT_EQ(r.AffinityMask, 0x80000005u);
    EXPECT_EQ(r.Restarts, -1);
    const TTaskScheduleItem& task = r.TaskSchedule[2];
    EXPECT_EQ(task.Enabled, 1);
    EXPECT_EQ(task.DateType, dtOnlyOnce);
    EXPECT_EQ(task.Year, 2026);
    EXPECT_EQ(task.Month, 12);
    EXPECT_EQ(task.Day, 31);
    EXPECT_EQ(task.Hour, 23);
    EXPECT_EQ(task.Minute, 59);
    EXPECT_EQ(task.OperateType, otStop);
    EXPECT_EQ(task.Fired, 1);
    EXPECT_EQ(task.IgnoreByPlayers, 1);
    EXPECT_EQ(task.PlayersLimit, 255);
    EXPECT_EQ(task.Reserved[0], 0xAB);
    EXPECT_EQ(r.TaskSchedule[1].Enabled, 0);
    EXPECT_EQ(r.TimeoutCount, -2);
    EXPECT_EQ(r.LostCount, 7);
    EXPECT_EQ(r.HideServer, 1);
    EXPECT_EQ(r.QueryPending, 1);
    EXPECT_EQ(r.Paused, 1);
    EXPECT_EQ(r.Reserved[0], 0x5A);
    EXPECT_EQ(r.Reserved[59], 0xA5);
    EXPECT_EQ(r.SortIndex, 41);

    // And back: the record writes exactly the image it was read from.
    std::vector<uint8_t> back(sizeof r);
    std::memcpy(back.data(), &r, sizeof r);
    EXPECT_EQ(back, img);
}

TEST(ServerRecordLayout, NewRecordIsZeroWithRestartsMinusOne) {
    auto r = NewServerRecord();
    EXPECT_EQ(r->Restarts, -1);
    // Bytes 1635 to 1638 hold Restarts, which is -1 (all 0xFF), so only those four bytes are
    // skipped.
    const auto* bytes = reinterpret_cast<const uint8_t*>(r.get());
    for (size_t i = 0; i < sizeof(TServerRecord); ++i)
        if (i < 1635 || i >= 1639) {
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        }
}

// --- sort index and lookup ---

struct Addr {
    const char* ip; // up to 16 characters; 16 means no terminating zero
    uint16_t port;
};

// Each record starts zeroed, so copying only the text's characters leaves the rest of IPAddress
// zero. A 16-character address fills the field with no terminating zero. The index is built once,
// after all records are added.
TServerList MakeList(const std::vector<Addr>& addrs) {
    TServerList list;
    for (const Addr& a : addrs) {
        auto r = NewServerRecord();
        std::memcpy(r->IPAddress, a.ip, strnlen(a.ip, kIPAddressChars));
        r->Port = a.port;
        list.Add(std::move(r));
    }
    SortServerIndex(list);
    return list;
}

// Visiting slot 0..n-1 must give ascending (IP text, port).
void ExpectPermutationSorted(const TServerList& list) {
    // Each slot's SortIndex must be in range and must appear only once, so the slots form a
    // permutation. The records they point to, visited in slot order, must never decrease.
    std::vector<bool> seen(list.Count(), false);
    for (int i = 0; i < list.Count(); ++i) {
        const int32_t k = list[i]->SortIndex;
        ASSERT_GE(k, 0);
        ASSERT_LT(k, list.Count());
        ASSERT_FALSE(seen[k]) << "slot " << i << " repeats " << k;
        seen[k] = true;
        if (i > 0) {
            EXPECT_LE(CompareServers(list[list[i - 1]->SortIndex], list[k]), 0) << "slot " << i;
        }
    }
}

struct LookupCase {
    const char* name;
    std::vector<Addr> servers;
    Addr query;
    int expected; // list index; -2: any record with that address
};

// Keeps the generated test names short.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class ServerLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ServerLookup, FindsTheRecordOfTheAddress) {
    const LookupCase& c = GetParam();
    TServerList list = MakeList(c.servers);
    ExpectPermutationSorted(list);
    // Each case builds its list through MakeList, so both the sort and the lookup go through the
    // shown index. An expected -1 means the address is not found.
    const int32_t found = FindServerByAddress(list, c.query.ip, c.query.port);
    if (c.expected == -2) {
        ASSERT_GE(found, 0);
        EXPECT_EQ(CompareServerAddress(c.query.ip, c.query.port, list[found]), 0);
    } else {
        EXPECT_EQ(found, c.expected);
    }
}

const std::vector<Addr> kMixed = {
    {"10.0.0.2", 27015},     {"9.0.0.1", 27015}, {"192.168.1.10", 27016},
    {"192.168.1.10", 27015}, {"127.0.0.1", 1},   {"192.168.001.010", 27015},
    {"10.0.0.10", 27015},
};

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ServerLookup,
    ::testing::Values(
        LookupCase{"EmptyList", {}, {"127.0.0.1", 27015}, -1},
        LookupCase{"OneServer", {{"127.0.0.1", 27015}}, {"127.0.0.1", 27015}, 0},
        LookupCase{"OneServerOtherPort", {{"127.0.0.1", 27015}}, {"127.0.0.1", 27016}, -1},
        LookupCase{
            "SameIpFirstPort", {{"1.2.3.4", 27016}, {"1.2.3.4", 27015}}, {"1.2.3.4", 27015}, 1},
        LookupCase{
            "SameIpSecondPort", {{"1.2.3.4", 27016}, {"1.2.3.4", 27015}}, {"1.2.3.4", 27016}, 0},
        LookupCase{
            "LettersFoldCase", {{"host.example", 5}, {"1.1.1.1", 5}}, {"HOST.Example", 5}, 0},
        LookupCase{"TextualOrder10Before9", kMixed, {"9.0.0.1", 27015}, 1},
        LookupCase{"ZeroPaddedIsAnotherAddress", kMixed, {"192.168.001.010", 27015}, 5},
        LookupCase{"PlainForm", kMixed, {"192.168.1.10", 27015}, 3},
        LookupCase{"MissingAmongMany", kMixed, {"10.0.0.3", 27015}, -1},
        LookupCase{"PrefixIsShorter", kMixed, {"10.0.0.1", 27015}, -1},
        LookupCase{
            "Duplicates", {{"5.5.5.5", 7}, {"5.5.5.5", 7}, {"1.1.1.1", 7}}, {"5.5.5.5", 7}, -2},
        LookupCase{"SixteenBytesWithoutZero",
                   {{"1234567890123456", 9}, {"1.1.1.1", 9}},
                   {"1234567890123456", 9},
                   0},
        LookupCase{"SixteenBytesNotMatchedByLonger",
                   {{"1234567890123456", 9}},
                   {"12345678901234567", 9},
                   -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerSort, TextualOrderAndSlotsLiveInListOrder) {
    TServerList list = MakeList({{"9.0.0.1", 1}, {"10.0.0.2", 1}});
    // Slot 0 (in the record at index 0) points at "10.0.0.2", which sorts first.
    EXPECT_EQ(list[0]->SortIndex, 1);
    EXPECT_EQ(list[1]->SortIndex, 0);
    EXPECT_LT(CompareServerAddress("10.0.0.2", 1, list[0]), 0);
}

// The record holds "a" on port 100. Letters compare case-folded, so "A" gives 0. Ports compare by
// plain difference (39900). Codes compare unsigned, so 0xE9 against the folded 'A' gives 168. When
// the record's text is a prefix of the query, the result is the length difference, 3 - 1 = 2.
TEST(ServerSort, CompareUsesUnsignedCodesAndPortDifference) {
    auto r = NewServerRecord();
    std::memcpy(r->IPAddress, "a", 1);
    r->Port = 100;
    EXPECT_EQ(CompareServerAddress("A", 100, r.get()), 0);
    EXPECT_EQ(CompareServerAddress("A", 40000, r.get()), 40000 - 100);
    EXPECT_EQ(CompareServerAddress("\xE9", 100, r.get()), 0xE9 - 'A');
    EXPECT_EQ(CompareServerAddress("abc", 100, r.get()), 2);
}

TEST(ServerSort, StaysFindableAfterAMove) {
    TServerList list = MakeList({{"3.3.3.3", 1}, {"1.1.1.1", 1}, {"2.2.2.2", 1}});
    list.Insert(0, list.Extract(2)); // drag the last server to the top
    SortServerIndex(list);
    EXPECT_EQ(FindServerByAddress(list, "2.2.2.2", 1), 0);
    EXPECT_EQ(FindServerByAddress(list, "3.3.3.3", 1), 1);
    EXPECT_EQ(FindServerByAddress(list, "1.1.1.1", 1), 2);
}

TEST(ServerSort, LargeListIsSortedAndEveryServerFound) {
    std::vector<Addr> addrs;
    std::vector<std::string> ips;
    // The first octet (i * 37) % 101 goes through all values as i runs over 101 steps. Paired with
    // i % 7, every address below 200 is distinct. All strings are built before any c_str is taken,
    // so the pointers stay valid.
    for (int i = 0; i < 200; ++i)
        ips.push_back(std::to_string((i * 37) % 101) + ".0.0." + std::to_string(i % 7));
    for (int i = 0; i < 200; ++i)
        addrs.push_back({ips[i].c_str(), uint16_t(27015 + i % 3)});
    TServerList list = MakeList(addrs);
    ExpectPermutationSorted(list);
    for (int i = 0; i < 200; ++i) {
        const int32_t found = FindServerByAddress(list, ips[i], uint16_t(27015 + i % 3));
        ASSERT_GE(found, 0);
        EXPECT_EQ(CompareServers(list[found], list[i]), 0);
    }
}

TEST(ServerSort, GapSequences) {
    const struct {
        uint32_t n;
        std::vector<uint32_t> gaps;
    } cases[] = {
        {10, {5, 2, 1}},
        {100, {50, 24, 12, 6, 3, 1}},
        {200, {100, 46, 22, 11, 5, 2, 1}},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> gaps;
        // Each expected sequence starts at n / 2 and ends at 1, the last gap before NextSortGap
        // returns 0.
        for (uint32_t g = c.n >> 1; g > 0; g = NextSortGap(g))
            gaps.push_back(g);
        EXPECT_EQ(gaps, c.gaps) << "n=" << c.n;
    }
}

} // namespace
} // namespace stvx::test
