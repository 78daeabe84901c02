/*
 * Drives LoadServerList and SaveServerList against a FakeFileSystem that holds fixed-size records
 * of kRecord bytes (1770, as the sizes 1770 and 5310 = 3 × kRecord show). A load replaces the list
 * and, through the hooks that Rows supplies, clears and refills the display rows, returning Whole,
 * NotWhole or Missing. A save writes each record's bytes in list order. The cases fix the byte
 * offsets of the stored fields, which run-time fields a load resets, and how texts that fill their
 * field are bounded. They also fix what each read fault does to the list and the rows, and that a
 * failed save leaves both file and list as they were.
 */
#include "core/ServerListFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/core/ServerListFakes.h"

namespace stvx::test {
namespace {

// One size case: the file is cut to bytes, and servers is how many whole records that leaves.
struct SizeCase {
    const char* name;
    size_t bytes;
    int servers;
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class ServerListFileSize : public testing::TestWithParam<SizeCase> {};

TEST_P(ServerListFileSize, OnlyWholeRecordsAreLoaded) {
    FakeFileSystem fs;
    std::string data;
    // Whole records are appended until there are at least bytes, then resize cuts back to bytes;
    // for TwoAndAPart, three records (5310 bytes) are cut to 3640, which is two records plus 100
    // bytes.
    while (data.size() < GetParam().bytes)
        data += RecordBytes(u"s", u"-port 5");
    data.resize(GetParam().bytes, '\x7F');
    fs.files[kList] = data;
    TServerList list;
    list.Add(NewServerRecord()); // whatever was there is replaced
    Rows rows;
    // The bytes after the last whole record are not part of any record: the load is whole.
    EXPECT_EQ(LoadServerList(list, fs, kDir, L"", rows.Hooks()), TListLoad::Whole);
    EXPECT_EQ(list.Count(), GetParam().servers);
    EXPECT_EQ(int(rows.rows.size()), GetParam().servers);
    // ClearRows runs exactly once per load, even when the file is empty.
    EXPECT_EQ(rows.clears, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServerListFileSize,
                         testing::Values(SizeCase{"Empty", 0, 0}, SizeCase{"Short", 1769, 0},
                                         SizeCase{"One", 1770, 1},
                                         SizeCase{"TwoAndAPart", 1770 * 2 + 100, 2},
                                         SizeCase{"OneByteShortOfThree", 1770 * 3 - 1, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(ServerListLoad, ResetsRunTimeFieldsAndKeepsStoredOnes) {
    FakeFileSystem fs;
    // The parameters carry both the address and a port that does not fit in 16 bits; IP and port
    // are taken from these parameters through the hooks.
    fs.files[kList] = RecordBytes(u"one", u"+ip 192.168.0.9 -port 93520", 7, 1);
    TServerList list;
    Rows rows;
    LoadServerList(list, fs, kDir, L"", rows.Hooks());
    ASSERT_EQ(list.Count(), 1);
    const TServerRecord& r = *list[0];
    EXPECT_EQ(IPAddressText(r), "192.168.0.9");
    // Port holds 16 bits, so 93520 becomes 93520 - 65536 = 27984.
    EXPECT_EQ(r.Port, 93520 & 0xFFFF);
    // Run-time fields are reset on load: Restarts to -1 and the counters, flags and Reserved bytes
    // to zero, while Priority, AffinityMask, HideServer and Paused keep their stored values.
    EXPECT_EQ(r.Restarts, -1);
    EXPECT_EQ(r.ProtocolKind, 0);
    EXPECT_EQ(r.Players, 0);
    EXPECT_EQ(r.TimeoutCount, 0);
    EXPECT_EQ(r.LostCount, 0);
    EXPECT_EQ(r.QueryPending, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.Reserved), 60), std::string(60, '\0'));
    EXPECT_EQ(r.Priority, spRealTime);
    EXPECT_EQ(r.AffinityMask, 0xFu);
    EXPECT_EQ(r.HideServer, 1);
    EXPECT_EQ(r.Paused, 1);
    EXPECT_EQ(r.SortIndex, 0);
    // The 60 bytes at record offset 1639 are the task schedule, kept exactly as stored.
    const std::string stored = fs.files[kList];
    EXPECT_EQ(std::memcmp(r.TaskSchedule, &stored[1639], 60), 0) << "tasks and Fired latches";

    // One row per server with kServerListColumnCount texts: name, address, port, path and priority
    // name, then the texts that a paused server shows.
    const TServerRow expected = {L"one",
                                 L"192.168.0.9",
                                 std::to_wstring(93520 & 0xFFFF),
                                 L"C:\\srv\\one\\hlds.exe",
                                 L"Real Time",
                                 L"Angehalten",
                                 L"Angehalten",
                                 L"-",
                                 L"-",
                                 L"-"};
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0], expected);
}

TEST(ServerListLoad, UnpausedServerShowsDashes) {
    FakeFileSystem fs;
    fs.files[kList] = RecordBytes(u"one", u"-port 7", 0, 0);
    TServerList list;
    Rows rows;
    LoadServerList(list, fs, kDir, L"", rows.Hooks());
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][4], L"Normal");
    // With the server not paused, every column after the priority reads "-".
    for (int c = 5; c < kServerListColumnCount; ++c)
        EXPECT_EQ(rows.rows[0][c], L"-") << c;
}

TEST(ServerListLoad, TextsThatFillTheirFieldsAreReadNoFurther) {
    // Each text in this hand-built record fills its whole field with no terminating zero, so only
    // the field's size can end it: name is 32 UTF-16 units at 0, path 261 at 84, parameters 512 at
    // 606.
    std::string b(kRecord, '\0');
    PutText(b, 0, std::u16string(32, u'N'));
    std::memcpy(&b[64], "AAAA", 4); // would run on into the name
    PutText(b, 84, std::u16string(261, u'E'));
    // "+ip " plus 508 digits is 512 characters, which is the whole parameter field, up to offset
    // 1630.
    PutText(b, 606, u"+ip " + std::u16string(508, u'9'));
    b[1630] = 0; // Priority right after Parameters: not part of the text
    // Non-zero bytes follow the field, so any read past 1630 would lengthen the parameters.
    Put32(b, 1631, 0x00410041u);
    FakeFileSystem fs;
    fs.files[kList] = b;
    TServerList list;
    Rows rows;
    std::wstring seenParams;
    TServerListLoadHooks hooks = rows.Hooks();
    hooks.IPFromParams = [&](const std::wstring& p) {
        seenParams = p;
        return FakeIP(p); // 508 characters: only 15 may reach the record
    };
    LoadServerList(list, fs, kDir, L"", hooks);
    ASSERT_EQ(list.Count(), 1);
    // The hook receives exactly the field's 512 characters and nothing from Priority onward.
    EXPECT_EQ(seenParams.size(), 512u);
    EXPECT_EQ(IPAddressText(*list[0]), std::string(15, '9'));
    // IPAddress keeps at most 15 characters, with a terminating zero in its 16th byte.
    EXPECT_EQ(list[0]->IPAddress[15], 0);
    EXPECT_EQ(rows.rows[0][0], std::wstring(32, L'N'));
    EXPECT_EQ(rows.rows[0][3], std::wstring(261, L'E'));
}

// One read outcome: whether the file exists, the fault FakeFileSystem applies, the expected
// result, and how many servers end up in the list and the rows.
struct ReadCase {
    const char* name;
    bool exists;
    FakeReadFault fault;
    TListLoad result;
    int servers; // -1: the list and the rows as they were
};
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ServerListRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ServerListRead, TellsWhetherEveryRecordOfTheFileWasRead) {
    const ReadCase& c = GetParam();
    FakeFileSystem fs;
    if (c.exists) fs.files[kList] = ThreeRecords();
    fs.faults[kList] = c.fault;
    TServerList list;
    // The list and the rows each start with one entry, so a case that leaves them alone can be
    // told apart from one that empties them.
    list.Add(NewServerRecord());
    Rows rows;
    rows.rows.push_back({L"kept"});
    EXPECT_EQ(LoadServerList(list, fs, kDir, L"", rows.Hooks()), c.result);
    // A servers value of -1 means untouched: the one record and the "kept" row from before the
    // load remain.
    const int servers = c.servers < 0 ? 1 : c.servers;
    EXPECT_EQ(list.Count(), servers);
    ASSERT_EQ(int(rows.rows.size()), servers);
    if (servers > 0) {
        EXPECT_EQ(rows.rows[0][0], c.servers < 0 ? L"kept" : L"alpha");
    }
}

// A missing or unopenable file leaves the list as it was. Once the file is open, the list is
// replaced by the records read whole: none when no size is known, and two when the read stops 5
// bytes into the third record.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerListRead,
    testing::Values(
        ReadCase{"Missing", false, {}, TListLoad::Missing, -1},
        ReadCase{"Whole", true, {}, TListLoad::Whole, 3},
        ReadCase{"LockedOrVanished", true, {.unopenable = true}, TListLoad::NotWhole, -1},
        ReadCase{"NoSize", true, {.noSize = true}, TListLoad::NotWhole, 0},
        ReadCase{"ShortReadInTheThirdRecord",
                 true,
                 {.readableBytes = 2 * kRecord + 5},
                 TListLoad::NotWhole,
                 2},
        ReadCase{"ShortReadAtTheStart", true, {.readableBytes = 0}, TListLoad::NotWhole, 0}),
    [](const auto& info) { return info.param.name; });

// A junk file of any length costs no more memory than the records really read.
TEST(ServerListRead, ReadsOneRecordAtATimeWhateverSizeTheFileClaims) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    // The file claims 2^62 bytes but holds three records. All three load, the result is NotWhole
    // because the claimed rest never arrives, and no single read asks for more than one record.
    fs.faults[kList] = {.claimedSize = uint64_t(1) << 62};
    TServerList list;
    Rows rows;
    EXPECT_EQ(LoadServerList(list, fs, kDir, L"", rows.Hooks()), TListLoad::NotWhole);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(fs.largestRead, kRecord);
}

TEST(ServerListSave, ReloadGivesTheSameStoredFieldsAndTheSameBytes) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    TServerList list;
    Rows rows;
    LoadServerList(list, fs, kDir, L"", rows.Hooks());
    // Saves the list just loaded back to the same file.
    ASSERT_TRUE(SaveServerList(list, fs, kDir, L""));
    const std::string first = fs.files[kList];
    ASSERT_EQ(first.size(), 3 * kRecord);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(first.data() + i * kRecord, list[i], kRecord), 0) << i;
    // The sort slots of the new sort go to the file: 10.0.0.1, 10.0.0.3, 127.0.0.1.
    EXPECT_EQ(Get32(first, 1766), 1u);
    EXPECT_EQ(Get32(first, kRecord + 1766), 0u);
    EXPECT_EQ(Get32(first, 2 * kRecord + 1766), 2u);
    // 0xFFFFFFFF is the -1 that load puts into Restarts, the 4 bytes at offset 1635.
    EXPECT_EQ(Get32(first, 1635), 0xFFFFFFFFu) << "reset Restarts are written";

    TServerList again;
    // A second load and save of the written file must reproduce it byte for byte, so nothing that
    // a load resets drifts from one run to the next.
    LoadServerList(again, fs, kDir, ServerListFile, rows.Hooks());
    ASSERT_TRUE(SaveServerList(again, fs, kDir, ServerListFile));
    EXPECT_TRUE(SameBytes(fs.files[kList], first));
    EXPECT_EQ(FindServerByAddress(again, "10.0.0.1", 27016), 1);
    EXPECT_EQ(Get16(first, kRecord + 80), 27016);
}

TEST(ServerListSave, FailedSaveLeavesThePreviousFileAndTheList) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    const std::string before = fs.files[kList];
    TServerList list;
    Rows rows;
    LoadServerList(list, fs, kDir, L"", rows.Hooks());
    // The list now differs from the file, and the failed save must change neither of them.
    list.Delete(0);
    fs.failWrites = true;
    EXPECT_FALSE(SaveServerList(list, fs, kDir, L""));
    EXPECT_TRUE(SameBytes(fs.files[kList], before));
    EXPECT_EQ(list.Count(), 2);
}

TEST(ServerListSave, EmptyListWritesAnEmptyFile) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    TServerList list;
    ASSERT_TRUE(SaveServerList(list, fs, kDir, L""));
    // Saving an empty list succeeds and leaves no record bytes behind.
    EXPECT_EQ(fs.files[kList], "");
}

} // namespace
} // namespace stvx::test
