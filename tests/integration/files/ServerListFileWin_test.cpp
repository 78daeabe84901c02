/*
 * Runs the server-list file code against real files in a fresh temporary folder: moving an old
 * serverlist.dat over, loading and saving whole records, saves that are blocked, leftover
 * temporary files, and lists that are locked at start. Records are built as raw bytes by
 * RecordBytes, and the hooks turn each record's parameters back into a fixed address and a port.
 * The fixture holds the folder, the Windows file system object, the load state and the log lines,
 * so a test must load through it before it saves or keeps copies with the same state.
 */
#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "core/ServerListKeeping.h"
#include "platform/ServerListFileWin.h"
#include "tests/support/core/SameBytes.h"
#include "tests/support/win/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace stvx::test {
namespace {

// List files are plain runs of whole records of this size, so every offset and expected size below
// is a multiple of it.
constexpr size_t kRecord = sizeof(TServerRecord);

// The parameters end in the last digit of port, which PortFromParams reads back. For port 2 the
// text is "-port 2" and the port becomes 27012. The schedule bytes and the Paused flag are set
// away from their defaults, so a save that drops them changes the bytes that are compared.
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
    // Only the last character counts: "-port 3" gives 27010 + 3 = 27013.
    h.PortFromParams = [](const std::wstring& p) { return 27010 + (p.back() - L'0'); };
    h.PriorityName = [](uint8_t) { return std::wstring(L"Normal"); };
    // clears counts ClearRows calls; when it is null, calls are made but not counted.
    h.ClearRows = [clears] {
        if (clears) ++*clears;
    };
    return h;
}

struct Fixture : testing::Test {
    TempFolder folder;
    TWinListFileSystem fs;
    std::wstring List() const { return folder.Path(L"stvx.l24"); }
    // The temporary name a save writes to before it replaces the list file.
    std::wstring Temp() const { return ReplacementFileName(List()); }
    TListFileState state;
    std::vector<std::wstring> logged;
    // Loads as the program does at start: log lines go into logged, and the outcome is kept in
    // state for later saves.
    void StartLoad(TServerList& list) {
        LoadServerListAtStart(
            list, fs, folder.Dir(), Hooks(), [this](const std::wstring& t) { logged.push_back(t); },
            state);
    }
};

using ServerListFileWin = Fixture;

TEST_F(ServerListFileWin, MigratesTheOldListOnDisk) {
    const std::string old = RecordBytes(L"a", 1) + RecordBytes(L"b", 2) + RecordBytes(L"c", 3);
    WriteBytes(folder.Path(L"serverlist.dat"), old);
    TServerList list;
    StartLoad(list);

    ASSERT_EQ(list.Count(), 3);
    const std::string saved = ReadBytes(List());
    // 5310 bytes is 3 × 1770, one record per old entry. Each record's bytes from offset 1639 to
    // 1698 must be zero, its first 64 bytes must be the old ones, and the old file must be left as
    // it was.
    ASSERT_EQ(saved.size(), 5310u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(saved.substr(i * kRecord + 1639, 60), std::string(60, '\0')) << i;
        EXPECT_EQ(saved.substr(i * kRecord, 64), old.substr(i * kRecord, 64)) << i;
    }
    EXPECT_TRUE(SameBytes(ReadBytes(folder.Path(L"serverlist.dat")), old));
    EXPECT_FALSE(Exists(Temp()));
}

// With neither the old nor the new file present, loading creates an empty list file.
TEST_F(ServerListFileWin, FirstStartWithoutAnyListCreatesAnEmptyOne) {
    TServerList list;
    StartLoad(list);
    EXPECT_EQ(list.Count(), 0);
    ASSERT_TRUE(Exists(List()));
    EXPECT_EQ(ReadBytes(List()), "");
}

TEST_F(ServerListFileWin, WholeRecordsLoadAndSaveBackUnchanged) {
    // The 100 trailing bytes are less than a record, so only the two whole records load, and the
    // first save writes exactly two records. Loading and saving that result again must then give
    // identical bytes.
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
    // The function applies the block and returns the function that undoes it.
    std::function<std::function<void()>(const Fixture&)> block;
};
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

const BlockCase kBlocks[] = {
    {"TargetOpenWithoutDeleteSharing",
     [](const Fixture& f) -> std::function<void()> {
         // Sharing only reading keeps others from deleting or writing the file, so it cannot be
         // replaced while this handle is open.
         HANDLE h = CreateFileW(f.List().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         EXPECT_NE(h, INVALID_HANDLE_VALUE);
         return [h] { CloseHandle(h); };
     }},
    {"ReadOnlyTarget",
     [](const Fixture& f) -> std::function<void()> {
         // A read-only target cannot be overwritten or replaced; the undo clears the attribute so
         // the folder can be removed.
         EXPECT_TRUE(SetFileAttributesW(f.List().c_str(), FILE_ATTRIBUTE_READONLY));
         const std::wstring path = f.List();
         return [path] { SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); };
     }},
};

class ServerListFailedSave : public Fixture, public testing::WithParamInterface<BlockCase> {};

TEST_P(ServerListFailedSave, LeavesThePreviousFileByteIdentical) {
    const std::string before = RecordBytes(L"a", 1) + RecordBytes(L"b", 2);
    WriteBytes(List(), before);
    TServerList list;
    LoadServerList(list, fs, folder.Dir(), L"", Hooks());
    // Deleting a record makes the save different from the file, so the file being left
    // byte-identical shows that nothing was written.
    list.Delete(0);

    const auto unblock = GetParam().block(*this);
    EXPECT_FALSE(SaveServerList(list, fs, folder.Dir(), L""));
    unblock();
    EXPECT_TRUE(SameBytes(ReadBytes(List()), before));
    // No temporary name from the first three attempts may be left behind by the failed save.
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_FALSE(Exists(ReplacementFileName(List(), attempt))) << attempt;
    EXPECT_EQ(list.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ServerListFailedSave, testing::ValuesIn(kBlocks),
                         [](const auto& info) { return info.param.name; });

// A temporary file that a crash between writing and renaming left behind, as it may then
// be found: read-only (copied back from a backup), held open by a virus scanner, or a
// folder of that name. Each returns how to let go of it and whether it stays.
struct LeftOverCase {
    const char* name;
    std::function<std::function<void()>(const Fixture&)> leave;
    // Whether the leftover must still exist after two successful saves.
    bool stays;
};
void PrintTo(const LeftOverCase& c, std::ostream* os) {
    *os << c.name;
}

const LeftOverCase kLeftOvers[] = {
    {"ReadOnly",
     [](const Fixture& f) -> std::function<void()> {
         // A read-only leftover is expected to be gone after the saves, so nothing needs undoing.
         WriteBytes(f.Temp(), "half a list");
         EXPECT_TRUE(SetFileAttributesW(f.Temp().c_str(), FILE_ATTRIBUTE_READONLY));
         return [] {};
     },
     false},
    {"HeldOpenWithoutSharing",
     [](const Fixture& f) -> std::function<void()> {
         WriteBytes(f.Temp(), "half a list");
         // A share mode of 0 denies every other open, so this leftover can be neither replaced nor
         // deleted and is expected to stay.
         HANDLE h = CreateFileW(f.Temp().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
         EXPECT_NE(h, INVALID_HANDLE_VALUE);
         return [h] { CloseHandle(h); };
     },
     true},
    {"FolderOfThatName",
     [](const Fixture& f) -> std::function<void()> {
         // A folder takes up the temporary name, so a file cannot be written there and the folder
         // is expected to stay.
         EXPECT_TRUE(CreateDirectoryW(f.Temp().c_str(), nullptr));
         return [] {};
     },
     true},
};

class ServerListLeftOverTemporary : public Fixture,
                                    public testing::WithParamInterface<LeftOverCase> {};

TEST_P(ServerListLeftOverTemporary, BlocksNoSave) {
    WriteBytes(List(), RecordBytes(L"a", 1) + RecordBytes(L"b", 2) + RecordBytes(L"c", 3));
    TServerList list;
    LoadServerList(list, fs, folder.Dir(), L"", Hooks());
    const auto letGo = GetParam().leave(*this);
    // Each pass deletes the first record and saves: the first save leaves 2 records and the second
    // leaves 1. The file's first record must match the first record left in memory byte for byte.
    for (int save = 1; save <= 2; ++save) {
        list.Delete(0);
        ASSERT_TRUE(SaveServerList(list, fs, folder.Dir(), L"")) << save;
        const std::string saved = ReadBytes(List());
        ASSERT_EQ(saved.size(), (3 - save) * kRecord) << save;
        EXPECT_EQ(std::memcmp(saved.data(), list[0], kRecord), 0) << save;
    }
    EXPECT_EQ(Exists(Temp()), GetParam().stays);
    EXPECT_FALSE(Exists(ReplacementFileName(List(), 2))) << "a save removes its own";
    letGo();
}

INSTANTIATE_TEST_SUITE_P(LeftOvers, ServerListLeftOverTemporary, testing::ValuesIn(kLeftOvers),
                         [](const auto& info) { return info.param.name; });

TEST_F(ServerListFileWin, UnopenableOrFolderListLeavesTheListAlone) {
    WriteBytes(List(), RecordBytes(L"a", 1));
    TServerList list;
    list.Add(NewServerRecord());
    int clears = 0;
    // A share mode of 0 makes the list file impossible to open for reading while the handle is
    // held.
    HANDLE lock = CreateFileW(List().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    // A list that cannot be read whole leaves the records in memory as they were, and the rows are
    // not cleared.
    EXPECT_EQ(LoadServerList(list, fs, folder.Dir(), L"", Hooks(&clears)), TListLoad::NotWhole);
    CloseHandle(lock);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(clears, 0);

    ASSERT_TRUE(CreateDirectoryW(folder.Path(L"folder.l24").c_str(), nullptr));
    // A folder with the list's name does not count as an existing file, so loading reports it as
    // missing.
    EXPECT_FALSE(fs.FileExists(folder.Path(L"folder.l24")));
    EXPECT_EQ(LoadServerList(list, fs, folder.Dir(), L"folder.l24", Hooks(&clears)),
              TListLoad::Missing);
    EXPECT_EQ(clears, 0);
}

// A backup tool holds the list file without sharing while the program starts.
TEST_F(ServerListFileWin, ListLockedAtStartIsKeptBeforeTheFirstSave) {
    const std::string stored = RecordBytes(L"a", 1) + RecordBytes(L"b", 2);
    WriteBytes(List(), stored);
    HANDLE lock = CreateFileW(List().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    TServerList list;
    StartLoad(list);
    EXPECT_EQ(list.Count(), 0);
    // The state keeps the path of the list that was not read whole, so a later save must first put
    // the stored file aside.
    EXPECT_EQ(state.NotReadWhole, List());
    EXPECT_EQ(logged.size(), 1u);

    const TLocalTime now{2026, 12, 16, 14, 22, 33};
    const auto save = [&] {
        return SaveServerListKeeping(list, fs, folder.Dir(), L"", state, now,
                                     [this](const std::wstring& t) { logged.push_back(t); });
    };
    list.Add(NewServerRecord());
    // While the handle is still held, the stored file can be neither copied nor replaced, so the
    // save fails and leaves it untouched.
    EXPECT_FALSE(save()) << "still held: no copy, so no save";
    CloseHandle(lock);
    EXPECT_TRUE(SameBytes(ReadBytes(List()), stored));

    ASSERT_TRUE(save());
    const std::wstring copy = KeptCopyName(List(), now, 1);
    // The copy is named from the list name and the given time: 2026-12-16 14:22:33 becomes
    // ".2026-12-16_142233.bak"; with attempt 1 no number is added.
    EXPECT_EQ(copy, folder.Path(L"stvx.l24.2026-12-16_142233.bak"));
    EXPECT_TRUE(SameBytes(ReadBytes(copy), stored));
    EXPECT_EQ(ReadBytes(List()).size(), kRecord);
    EXPECT_NE(logged.back().find(copy), std::wstring::npos);
    EXPECT_FALSE(Exists(Temp()));
}

// A holder that lets others rename the file but not read it: the file itself goes aside.
TEST_F(ServerListFileWin, FileThatCannotBeReadIsMovedAsideWhole) {
    const std::string stored = RecordBytes(L"a", 1);
    WriteBytes(List(), stored);
    const std::wstring copy = folder.Path(L"aside.bak");
    // FILE_SHARE_DELETE lets the file be renamed but denies others a read, so KeepCopy can only
    // move it. That is why the list name is gone afterwards.
    HANDLE holder = CreateFileW(List().c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(fs.KeepCopy(List(), copy));
    CloseHandle(holder);
    EXPECT_TRUE(SameBytes(ReadBytes(copy), stored));
    EXPECT_FALSE(Exists(List()));
    EXPECT_FALSE(fs.KeepCopy(copy, copy)) << "an existing name is never replaced";
}

} // namespace
} // namespace stvx::test
