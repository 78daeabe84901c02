#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "platform/ServerListFileWin.h"
#include "tests/support/win/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace stvx;
using namespace stvx::test;

namespace {

constexpr size_t kRecord = sizeof(TServerRecord);

// Byte images compare by size and first difference, not by printing kilobytes.
testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
    if (a == b) return testing::AssertionSuccess();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return testing::AssertionFailure()
           << "sizes " << a.size() << " and " << b.size() << ", first difference at " << i;
}

std::string RecordBytes(const std::wstring& name, uint16_t port) {
    auto r = NewServerRecord();
    SetFieldText(r->ServerName, name);
    SetFieldText(r->Parameters, L"-port " + std::to_wstring(port % 10));
    std::memset(r->TaskSchedule, 0x11, sizeof r->TaskSchedule);
    r->Paused = 1;
    return std::string(reinterpret_cast<const char*>(r.get()), kRecord);
}

TServerListLoadHooks Hooks(int* clears = nullptr) {
    TServerListLoadHooks h;
    h.IPFromParams = [](const std::wstring&) { return std::string("127.0.0.1"); };
    h.PortFromParams = [](const std::wstring& p) { return 27010 + (p.back() - L'0'); };
    h.PriorityName = [](uint8_t) { return std::wstring(L"Normal"); };
    h.ClearRows = [clears] {
        if (clears) ++*clears;
    };
    return h;
}

struct Fixture : testing::Test {
    TempFolder folder;
    TWinListFileSystem fs;
    std::wstring List() const { return folder.Path(L"stvx.l24"); }
    std::wstring Temp() const { return ReplacementFileName(List()); }
};

using ServerListFileWin = Fixture;

TEST_F(ServerListFileWin, MigratesTheOldListOnDisk) {
    const std::string old = RecordBytes(L"a", 1) + RecordBytes(L"b", 2) + RecordBytes(L"c", 3);
    WriteBytes(folder.Path(L"serverlist.dat"), old);
    TServerList list;
    LoadServerListAtStart(list, fs, folder.Dir(), Hooks());

    ASSERT_EQ(list.Count(), 3);
    const std::string saved = ReadBytes(List());
    ASSERT_EQ(saved.size(), 5310u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(saved.substr(i * kRecord + 1639, 60), std::string(60, '\0')) << i;
        EXPECT_EQ(saved.substr(i * kRecord, 64), old.substr(i * kRecord, 64)) << i;
    }
    EXPECT_TRUE(SameBytes(ReadBytes(folder.Path(L"serverlist.dat")), old));
    EXPECT_FALSE(Exists(Temp()));
}

TEST_F(ServerListFileWin, FirstStartWithoutAnyListCreatesAnEmptyOne) {
    TServerList list;
    LoadServerListAtStart(list, fs, folder.Dir(), Hooks());
    EXPECT_EQ(list.Count(), 0);
    ASSERT_TRUE(Exists(List()));
    EXPECT_EQ(ReadBytes(List()), "");
}

TEST_F(ServerListFileWin, WholeRecordsLoadAndSaveBackUnchanged) {
    WriteBytes(List(), RecordBytes(L"a", 1) + RecordBytes(L"b", 2) + std::string(100, '\x55'));
    TServerList list;
    LoadServerList(list, fs, folder.Dir(), L"", Hooks());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1]->Port, 27012);

    ASSERT_TRUE(SaveServerList(list, fs, folder.Dir(), L""));
    const std::string first = ReadBytes(List());
    ASSERT_EQ(first.size(), 2 * kRecord);
    TServerList again;
    LoadServerList(again, fs, folder.Dir(), L"", Hooks());
    ASSERT_TRUE(SaveServerList(again, fs, folder.Dir(), L""));
    EXPECT_TRUE(SameBytes(ReadBytes(List()), first));
    EXPECT_FALSE(Exists(Temp()));
}

// Each case blocks the save in its own way and undoes the block afterwards.
struct BlockCase {
    const char* name;
    std::function<std::function<void()>(const Fixture&)> block;
    bool tempLeft; // only a temporary path that was never ours stays
};
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

const BlockCase kBlocks[] = {
    {"TargetOpenWithoutDeleteSharing",
     [](const Fixture& f) -> std::function<void()> {
         HANDLE h = CreateFileW(f.List().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         EXPECT_NE(h, INVALID_HANDLE_VALUE);
         return [h] { CloseHandle(h); };
     },
     false},
    {"ReadOnlyTarget",
     [](const Fixture& f) -> std::function<void()> {
         EXPECT_TRUE(SetFileAttributesW(f.List().c_str(), FILE_ATTRIBUTE_READONLY));
         const std::wstring path = f.List();
         return [path] { SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); };
     },
     false},
    {"TemporaryNameTaken",
     [](const Fixture& f) -> std::function<void()> {
         EXPECT_TRUE(CreateDirectoryW(f.Temp().c_str(), nullptr));
         return [] {};
     },
     true},
};

class ServerListFailedSave : public Fixture, public testing::WithParamInterface<BlockCase> {};

TEST_P(ServerListFailedSave, LeavesThePreviousFileByteIdentical) {
    const std::string before = RecordBytes(L"a", 1) + RecordBytes(L"b", 2);
    WriteBytes(List(), before);
    TServerList list;
    LoadServerList(list, fs, folder.Dir(), L"", Hooks());
    list.Delete(0);

    const auto unblock = GetParam().block(*this);
    EXPECT_FALSE(SaveServerList(list, fs, folder.Dir(), L""));
    unblock();
    EXPECT_TRUE(SameBytes(ReadBytes(List()), before));
    EXPECT_EQ(Exists(Temp()), GetParam().tempLeft);
    EXPECT_EQ(list.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ServerListFailedSave, testing::ValuesIn(kBlocks),
                         [](const auto& info) { return info.param.name; });

TEST_F(ServerListFileWin, UnopenableOrFolderListLeavesTheListAlone) {
    WriteBytes(List(), RecordBytes(L"a", 1));
    TServerList list;
    list.Add(NewServerRecord());
    int clears = 0;
    HANDLE lock = CreateFileW(List().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    LoadServerList(list, fs, folder.Dir(), L"", Hooks(&clears));
    CloseHandle(lock);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(clears, 0);

    ASSERT_TRUE(CreateDirectoryW(folder.Path(L"folder.l24").c_str(), nullptr));
    EXPECT_FALSE(fs.FileExists(folder.Path(L"folder.l24")));
    LoadServerList(list, fs, folder.Dir(), L"folder.l24", Hooks(&clears));
    EXPECT_EQ(clears, 0);
}

} // namespace
