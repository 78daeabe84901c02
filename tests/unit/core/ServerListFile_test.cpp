#include "core/ServerListFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

using namespace stvx;

namespace {

constexpr size_t kRecord = 1770;
const std::wstring kDir = L"C:\\stvx\\";
const std::wstring kList = kDir + L"stvx.l24";
const std::wstring kOld = kDir + L"serverlist.dat";

// Files in memory. A path in `unopenable` exists but cannot be opened (locked, or gone
// between the existence test and the open); `failWrites` makes every replace fail.
struct FakeFileSystem : IListFileSystem {
    std::map<std::wstring, std::string> files;
    std::set<std::wstring> unopenable;
    bool failWrites = false;
    int replaces = 0;

    bool FileExists(const std::wstring& path) override { return files.count(path) != 0; }
    TFileReadResult ReadWholeFile(const std::wstring& path) override {
        if (!files.count(path) || unopenable.count(path)) return {};
        return {true, files[path]};
    }
    bool ReplaceWholeFile(const std::wstring& path, const std::string& data) override {
        ++replaces;
        if (failWrites) return false;
        files[path] = data;
        return true;
    }
};

// Little-endian byte images built from the documented offsets alone.
void Put16(std::string& b, size_t off, uint16_t v) {
    b[off] = char(v & 0xFF);
    b[off + 1] = char(v >> 8);
}
void Put32(std::string& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = char((v >> (8 * i)) & 0xFF);
}
void PutText(std::string& b, size_t off, const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        Put16(b, off + 2 * i, text[i]);
}
uint16_t Get16(const std::string& b, size_t off) {
    return uint16_t(uint8_t(b[off]) | uint8_t(b[off + 1]) << 8);
}
uint32_t Get32(const std::string& b, size_t off) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(b[off + i]);
    return v;
}

// Byte images compare by size and first difference, not by printing kilobytes.
testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
    if (a == b) return testing::AssertionSuccess();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return testing::AssertionFailure()
           << "sizes " << a.size() << " and " << b.size() << ", first difference at " << i;
}

// One stored record with every run-time field and the stale address set to junk.
std::string RecordBytes(const std::u16string& name, const std::u16string& params,
                        uint8_t priority = 1, uint8_t paused = 0) {
    std::string b(kRecord, '\0');
    PutText(b, 0, name);
    std::memcpy(&b[64], "1.2.3.4", 7); // stale: the loader recomputes it
    Put16(b, 80, 1234);
    b[82] = 3;  // ProtocolKind
    b[83] = 17; // Players
    PutText(b, 84, u"C:\\srv\\" + name + u"\\hlds.exe");
    PutText(b, 606, params);
    b[1630] = char(priority);
    Put32(b, 1631, 0x0000000Fu);
    Put32(b, 1635, 5); // Restarts
    for (size_t t = 1639; t < 1699; ++t)
        b[t] = char(0x40 + (t % 13)); // task entries
    Put16(b, 1699, 9);                // TimeoutCount
    Put16(b, 1701, 8);                // LostCount
    b[1703] = 1;                      // HideServer
    b[1704] = 1;                      // QueryPending
    b[1705] = char(paused);
    std::memset(&b[1706], 0x5A, 60); // Reserved
    Put32(b, 1766, 77);              // SortIndex
    return b;
}

// Parameter lines of the form "+ip A -port P"; no key: the local fallback.
std::string FakeIP(const std::wstring& params) {
    const size_t at = params.find(L"+ip ");
    if (at == std::wstring::npos) return "127.0.0.1";
    const size_t end = params.find(L' ', at + 4);
    std::string ip;
    for (wchar_t c : params.substr(at + 4, end - at - 4))
        ip.push_back(char(c));
    return ip;
}
int32_t FakePort(const std::wstring& params) {
    const size_t at = params.find(L"-port ");
    return at == std::wstring::npos ? 27015 : std::stoi(params.substr(at + 6));
}

struct Rows {
    std::vector<TServerRow> rows;
    int clears = 0;
    TServerListLoadHooks Hooks() {
        TServerListLoadHooks h;
        h.IPFromParams = FakeIP;
        h.PortFromParams = FakePort;
        h.PriorityName = [](uint8_t p) {
            return std::vector<std::wstring>{L"Normal", L"High", L"Real Time"}.at(p);
        };
        h.PausedText = L"Angehalten";
        h.ClearRows = [this] { ++clears, rows.clear(); };
        h.AddRow = [this](int index, const TServerRecord&, const TServerRow& row) {
            EXPECT_EQ(index, int(rows.size()));
            rows.push_back(row);
        };
        return h;
    }
};

std::string ThreeRecords() {
    return RecordBytes(u"alpha", u"+ip 10.0.0.3 -port 27015") +
           RecordBytes(u"beta", u"-game cstrike +ip 10.0.0.1 -port 27016", 0, 1) +
           RecordBytes(u"gamma", u"-console");
}

TEST(ServerListMigration, OldListBecomesCurrentListWithClearedTasks) {
    FakeFileSystem fs;
    fs.files[kOld] = ThreeRecords();
    const std::string old = fs.files[kOld];
    TServerList list;
    Rows rows;
    LoadServerListAtStart(list, fs, kDir, rows.Hooks());

    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(rows.rows.size(), 3u);
    EXPECT_TRUE(SameBytes(fs.files[kOld], old));
    const std::string& saved = fs.files[kList];
    ASSERT_EQ(saved.size(), 5310u);
    // Stored fields as they were; the task block cleared; Restarts in its reset state.
    const std::vector<std::pair<size_t, size_t>> kept = {
        {0, 64}, {84, 1546}, {1630, 5}, {1703, 1}, {1705, 1}};
    for (int i = 0; i < 3; ++i) {
        const size_t at = i * kRecord;
        for (auto [off, len] : kept)
            EXPECT_EQ(saved.substr(at + off, len), old.substr(at + off, len)) << i << "@" << off;
        EXPECT_EQ(saved.substr(at + 1639, 60), std::string(60, '\0')) << i;
        EXPECT_EQ(Get32(saved, at + 1635), 0xFFFFFFFFu) << i;
        for (const TTaskScheduleItem& t : list[i]->TaskSchedule)
            EXPECT_EQ(t.Enabled, 0);
    }
}

TEST(ServerListMigration, NeitherFileLeavesAnEmptyCurrentList) {
    FakeFileSystem fs;
    TServerList list;
    Rows rows;
    LoadServerListAtStart(list, fs, kDir, rows.Hooks());
    EXPECT_EQ(list.Count(), 0);
    ASSERT_TRUE(fs.files.count(kList));
    EXPECT_EQ(fs.files[kList], "");
    EXPECT_FALSE(fs.files.count(kOld));
}

TEST(ServerListMigration, ExistingCurrentListIsLoadedAndNothingWritten) {
    FakeFileSystem fs;
    fs.files[kList] = RecordBytes(u"current", u"-port 1");
    fs.files[kOld] = ThreeRecords();
    TServerList list;
    Rows rows;
    LoadServerListAtStart(list, fs, kDir, rows.Hooks());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(rows.rows[0][0], L"current");
    EXPECT_NE(list[0]->TaskSchedule[0].Enabled, 0) << "tasks of the current list stay";
    EXPECT_EQ(fs.replaces, 0);
}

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
    while (data.size() < GetParam().bytes)
        data += RecordBytes(u"s", u"-port 5");
    data.resize(GetParam().bytes, '\x7F');
    fs.files[kList] = data;
    TServerList list;
    list.Add(NewServerRecord()); // whatever was there is replaced
    Rows rows;
    LoadServerList(list, fs, kDir, L"", rows.Hooks());
    EXPECT_EQ(list.Count(), GetParam().servers);
    EXPECT_EQ(int(rows.rows.size()), GetParam().servers);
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
    fs.files[kList] = RecordBytes(u"one", u"+ip 192.168.0.9 -port 93520", 7, 1);
    TServerList list;
    Rows rows;
    LoadServerList(list, fs, kDir, L"", rows.Hooks());
    ASSERT_EQ(list.Count(), 1);
    const TServerRecord& r = *list[0];
    EXPECT_EQ(IPAddressText(r), "192.168.0.9");
    EXPECT_EQ(r.Port, 93520 & 0xFFFF);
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
    const std::string stored = fs.files[kList];
    EXPECT_EQ(std::memcmp(r.TaskSchedule, &stored[1639], 60), 0) << "tasks and Fired latches";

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
    for (int c = 5; c < kServerListColumnCount; ++c)
        EXPECT_EQ(rows.rows[0][c], L"-") << c;
}

TEST(ServerListLoad, TextsThatFillTheirFieldsAreReadNoFurther) {
    std::string b(kRecord, '\0');
    PutText(b, 0, std::u16string(32, u'N'));
    std::memcpy(&b[64], "AAAA", 4); // would run on into the name
    PutText(b, 84, std::u16string(261, u'E'));
    PutText(b, 606, u"+ip " + std::u16string(508, u'9'));
    b[1630] = 0; // Priority right after Parameters: not part of the text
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
    EXPECT_EQ(seenParams.size(), 512u);
    EXPECT_EQ(IPAddressText(*list[0]), std::string(15, '9'));
    EXPECT_EQ(list[0]->IPAddress[15], 0);
    EXPECT_EQ(rows.rows[0][0], std::wstring(32, L'N'));
    EXPECT_EQ(rows.rows[0][3], std::wstring(261, L'E'));
}

struct UnreadableCase {
    const char* name;
    bool exists;
    bool opens;
    bool listKept;
};
void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class ServerListUnreadable : public testing::TestWithParam<UnreadableCase> {};

TEST_P(ServerListUnreadable, ListAndRowsStayUnlessTheFileOpens) {
    FakeFileSystem fs;
    if (GetParam().exists) fs.files[kList] = ""; // opened, but no size or bytes came
    if (!GetParam().opens) fs.unopenable.insert(kList);
    TServerList list;
    list.Add(NewServerRecord());
    Rows rows;
    rows.rows.push_back({L"kept"});
    LoadServerList(list, fs, kDir, L"", rows.Hooks());
    EXPECT_EQ(list.Count(), GetParam().listKept ? 1 : 0);
    EXPECT_EQ(rows.rows.size(), GetParam().listKept ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerListUnreadable,
                         testing::Values(UnreadableCase{"Missing", false, true, true},
                                         UnreadableCase{"LockedOrVanished", true, false, true},
                                         UnreadableCase{"NoSizeOrBytes", true, true, false}),
                         [](const auto& info) { return info.param.name; });

TEST(ServerListSave, ReloadGivesTheSameStoredFieldsAndTheSameBytes) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    TServerList list;
    Rows rows;
    LoadServerList(list, fs, kDir, L"", rows.Hooks());
    ASSERT_TRUE(SaveServerList(list, fs, kDir, L""));
    const std::string first = fs.files[kList];
    ASSERT_EQ(first.size(), 3 * kRecord);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(first.data() + i * kRecord, list[i], kRecord), 0) << i;
    // The sort slots of the new sort go to the file: 10.0.0.1, 10.0.0.3, 127.0.0.1.
    EXPECT_EQ(Get32(first, 1766), 1u);
    EXPECT_EQ(Get32(first, kRecord + 1766), 0u);
    EXPECT_EQ(Get32(first, 2 * kRecord + 1766), 2u);
    EXPECT_EQ(Get32(first, 1635), 0xFFFFFFFFu) << "reset Restarts are written";

    TServerList again;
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
    EXPECT_EQ(fs.files[kList], "");
}

} // namespace
