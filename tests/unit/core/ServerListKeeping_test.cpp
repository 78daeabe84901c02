/*
 * Covers the start-up load of the server list and the saves that follow, run through a
 * FakeFileSystem and a log that collects lines. LoadServerListAtStart reads the current list
 * kList. When kList is absent, it migrates the earlier list kOld by loading it, clearing its tasks
 * and writing kList. It records in TListFileState whether the current file could not be read
 * whole. SaveServerListKeeping reads that state: the first save after such a load copies the file
 * aside under a name that KeptCopyName builds from the time and a serial, and only then replaces
 * it. If no copy can be made, nothing is written, and each failure is logged.
 */
#include "core/ServerListKeeping.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/support/core/ServerListFakes.h"

namespace stvx::test {
namespace {

// Every save uses this fixed clock, so the copy name is known in advance: kCopy is what
// KeptCopyName makes of it on the first attempt.
constexpr TLocalTime kNow{2026, 12, 16, 14, 22, 33};
const std::wstring kCopy = kList + L".2026-12-16_142233.bak";

// One run of the program: the start-up load, then the saves after changes.
struct ProgramRun {
    // All runs of one test share this file system, so a second run sees what the first left on
    // disk.
    FakeFileSystem& fs;
    TServerList list;
    Rows rows;
    // Carries what the start-up load found over to the later saves of the same run.
    TListFileState state;
    std::vector<std::wstring> logged;

    explicit ProgramRun(FakeFileSystem& files) : fs(files) {}
    // Collects each logged line so that Logged can search them.
    TListFileLog Log() {
        return [this](const std::wstring& text) { logged.push_back(text); };
    }
    void Start() { LoadServerListAtStart(list, fs, kDir, rows.Hooks(), Log(), state); }
    bool Save() { return SaveServerListKeeping(list, fs, kDir, L"", state, kNow, Log()); }
    void AddServer() { list.Add(NewServerRecord()); }
    // True when any logged line contains part.
    bool Logged(const std::wstring& part) const {
        for (const std::wstring& line : logged)
            if (line.find(part) != std::wstring::npos) return true;
        return false;
    }
};

TEST(ServerListMigration, OldListBecomesCurrentListWithClearedTasks) {
    FakeFileSystem fs;
    // Only the earlier list exists.
    fs.files[kOld] = ThreeRecords();
    const std::string old = fs.files[kOld];
    ProgramRun run(fs);
    run.Start();

    ASSERT_EQ(run.list.Count(), 3);
    EXPECT_EQ(run.rows.rows.size(), 3u);
    // The earlier file stays as it was, because migration only reads it.
    EXPECT_TRUE(SameBytes(fs.files[kOld], old));
    const std::string& saved = fs.files[kList];
    // Three records of kRecord bytes make 5310 in all.
    ASSERT_EQ(saved.size(), 5310u);
    // Stored fields as they were; the task block cleared; Restarts in its reset state.
    const std::vector<std::pair<size_t, size_t>> kept = {
        {0, 64}, {84, 1546}, {1630, 5}, {1703, 1}, {1705, 1}};
    // For each record, the name (0..63), the path and parameters (84..1629), the five bytes from
    // 1630 and the single bytes at 1703 and 1705 must match the old file. Bytes 64..83 and the
    // other ranges are not compared.
    for (int i = 0; i < 3; ++i) {
        const size_t at = i * kRecord;
        for (auto [off, len] : kept)
            EXPECT_EQ(saved.substr(at + off, len), old.substr(at + off, len)) << i << "@" << off;
        EXPECT_EQ(saved.substr(at + 1639, 60), std::string(60, '\0')) << i;
        EXPECT_EQ(Get32(saved, at + 1635), 0xFFFFFFFFu) << i;
        // The records in memory have their tasks disabled as well, not only the file.
        for (const TTaskScheduleItem& t : run.list[i]->TaskSchedule)
            EXPECT_EQ(t.Enabled, 0);
    }
    // A clean migration logs nothing.
    EXPECT_TRUE(run.logged.empty());
}

TEST(ServerListMigration, NeitherFileLeavesAnEmptyCurrentList) {
    FakeFileSystem fs;
    ProgramRun run(fs);
    run.Start();
    EXPECT_EQ(run.list.Count(), 0);
    // With neither file present, start-up writes an empty kList and never creates kOld.
    ASSERT_TRUE(fs.files.count(kList));
    EXPECT_EQ(fs.files[kList], "");
    EXPECT_FALSE(fs.files.count(kOld));
}

TEST(ServerListMigration, ExistingCurrentListIsLoadedAndNothingWritten) {
    FakeFileSystem fs;
    fs.files[kList] = RecordBytes(u"current", u"-port 1");
    fs.files[kOld] = ThreeRecords();
    ProgramRun run(fs);
    run.Start();
    ASSERT_EQ(run.list.Count(), 1);
    EXPECT_EQ(run.rows.rows[0][0], L"current");
    EXPECT_NE(run.list[0]->TaskSchedule[0].Enabled, 0) << "tasks of the current list stay";
    // No file is replaced and the state marks nothing, so the first save needs no copy.
    EXPECT_EQ(fs.replaces, 0);
    EXPECT_TRUE(run.state.NotReadWhole.empty());
}

TEST(ServerListMigration, FailedSaveOfTheMigratedListIsLogged) {
    FakeFileSystem fs;
    fs.files[kOld] = ThreeRecords();
    fs.failWrites = true;
    ProgramRun run(fs);
    run.Start();
    EXPECT_EQ(run.list.Count(), 3);
    // The migrated list stays in memory, and the log line names kList as the file that could not
    // be written.
    EXPECT_TRUE(run.Logged(L"could not be saved to \"" + kList + L"\"")) << run.logged.size();
}

// The ways a file can fail to be read whole at start, each undone before what follows.
struct NotWholeCase {
    const char* name;
    FakeReadFault fault;
    // How many records the load still gets before the fault stops it.
    int serversRead;
};
void PrintTo(const NotWholeCase& c, std::ostream* os) {
    *os << c.name;
}
// Locked and NoSize stop the load before any record is read; a read that ends 100 bytes into the
// second record keeps one.
const NotWholeCase kNotWhole[] = {
    {"Locked", {.unopenable = true}, 0},
    {"NoSize", {.noSize = true}, 0},
    {"ShortReadInTheSecondRecord", {.readableBytes = kRecord + 100}, 1},
};

class OldListNotReadWhole : public testing::TestWithParam<NotWholeCase> {};

TEST_P(OldListNotReadWhole, StaysAndIsMigratedByTheNextStart) {
    FakeFileSystem fs;
    fs.files[kOld] = ThreeRecords();
    const std::string old = fs.files[kOld];
    fs.faults[kOld] = GetParam().fault;
    ProgramRun first(fs);
    first.Start();
    // The records read before the fault are kept, with their tasks cleared as in a full migration.
    EXPECT_EQ(first.list.Count(), GetParam().serversRead);
    for (int i = 0; i < first.list.Count(); ++i)
        EXPECT_EQ(first.list[i]->TaskSchedule[0].Enabled, 0) << "tasks cleared all the same";
    EXPECT_FALSE(fs.files.count(kList)) << "no partial list file";
    EXPECT_TRUE(SameBytes(fs.files[kOld], old));
    EXPECT_TRUE(first.Logged(L"\"" + kOld + L"\"")) << "the log names the earlier list";

    // The fault is gone by the next start, and since kList is still absent, that start migrates
    // kOld again, this time whole.
    fs.faults.clear();
    ProgramRun next(fs);
    next.Start();
    EXPECT_EQ(next.list.Count(), 3);
    EXPECT_EQ(fs.files[kList].size(), 3 * kRecord);
}

INSTANTIATE_TEST_SUITE_P(Faults, OldListNotReadWhole, testing::ValuesIn(kNotWhole),
                         [](const auto& info) { return info.param.name; });

class ListNotReadWhole : public testing::TestWithParam<NotWholeCase> {};

TEST_P(ListNotReadWhole, IsCopiedAsideBeforeTheFirstSaveAndTheCopyLoadsWhole) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    const std::string stored = fs.files[kList];
    fs.faults[kList] = GetParam().fault;
    ProgramRun run(fs);
    run.Start();
    EXPECT_EQ(run.list.Count(), GetParam().serversRead);
    // The state names the file that was not read whole; start-up itself copies nothing and writes
    // nothing.
    EXPECT_EQ(run.state.NotReadWhole, kList);
    EXPECT_TRUE(run.Logged(L"\"" + kList + L"\" could not be read whole"));
    EXPECT_EQ(fs.replaces, 0) << "nothing is written at start";

    fs.faults.clear(); // the backup tool let go of the file
    run.AddServer();
    // On the first save, kList is first copied to kCopy byte for byte and then replaced by the
    // records read plus the one added.
    ASSERT_TRUE(run.Save());
    ASSERT_TRUE(fs.files.count(kCopy));
    EXPECT_TRUE(SameBytes(fs.files[kCopy], stored));
    EXPECT_EQ(fs.files[kList].size(), size_t(GetParam().serversRead + 1) * kRecord);
    EXPECT_TRUE(run.Logged(L"kept in \"" + kCopy + L"\""));

    // One copy per run: later saves replace the file as usual.
    const size_t files = fs.files.size();
    run.AddServer();
    ASSERT_TRUE(run.Save());
    // No further file appears, and the copy keeps the original bytes.
    EXPECT_EQ(fs.files.size(), files);
    EXPECT_TRUE(SameBytes(fs.files[kCopy], stored));

    TServerList fromCopy;
    Rows rows;
    // The copy holds the file as it was, so it loads whole with all three records; its name is
    // passed relative to kDir.
    EXPECT_EQ(LoadServerList(fromCopy, fs, kDir, kCopy.substr(kDir.size()), rows.Hooks()),
              TListLoad::Whole);
    EXPECT_EQ(fromCopy.Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Faults, ListNotReadWhole, testing::ValuesIn(kNotWhole),
                         [](const auto& info) { return info.param.name; });

TEST(ServerListKeeping, NoCopyNoSaveAndTheNextSaveTriesAgain) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    const std::string stored = fs.files[kList];
    // The current list cannot be opened at start, so it is marked as not read whole.
    fs.faults[kList] = {.unopenable = true};
    ProgramRun run(fs);
    run.Start();
    fs.uncopyable.insert(kList); // still held
    run.AddServer();
    // The copy fails, so the save fails before kList is touched, and the mark stays for the next
    // save.
    EXPECT_FALSE(run.Save());
    EXPECT_TRUE(SameBytes(fs.files[kList], stored));
    EXPECT_EQ(fs.replaces, 0);
    EXPECT_TRUE(run.Logged(L"Server list not saved"));

    fs.uncopyable.clear();
    // The next save makes the copy and writes the list: one record, the added server, since
    // nothing was read at start.
    EXPECT_TRUE(run.Save());
    EXPECT_TRUE(SameBytes(fs.files[kCopy], stored));
    EXPECT_EQ(fs.files[kList].size(), kRecord);
}

TEST(ServerListKeeping, TakenCopyNameMovesOnToTheNext) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    // The first copy name is already taken.
    fs.files[kCopy] = "an earlier copy";
    fs.faults[kList] = {.unopenable = true};
    ProgramRun run(fs);
    run.Start();
    fs.faults.clear();
    ASSERT_TRUE(run.Save());
    EXPECT_EQ(fs.files[kCopy], "an earlier copy");
    // The second attempt adds serial 2 after the time, and the file that was in the way is left as
    // it is.
    const std::wstring second = kList + L".2026-12-16_142233-2.bak";
    ASSERT_TRUE(fs.files.count(second));
    EXPECT_TRUE(SameBytes(fs.files[second], ThreeRecords()));
}

TEST(ServerListKeeping, FileRemovedMeanwhileNeedsNoCopy) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    fs.faults[kList] = {.unopenable = true};
    ProgramRun run(fs);
    run.Start();
    // kList is gone before the save, so there is nothing to keep and no copy is made.
    fs.files.erase(kList);
    run.AddServer();
    ASSERT_TRUE(run.Save());
    EXPECT_EQ(fs.files[kList].size(), kRecord);
    EXPECT_FALSE(fs.files.count(kCopy));
}

TEST(ServerListKeeping, WholeLoadSavesWithoutACopyAndFailedSavesAreLogged) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    ProgramRun run(fs);
    run.Start();
    EXPECT_TRUE(run.state.NotReadWhole.empty());
    run.list.Delete(0);
    ASSERT_TRUE(run.Save());
    // Only kList is on disk, because a whole load needs no copy.
    EXPECT_EQ(fs.files.size(), 1u);
    EXPECT_TRUE(run.logged.empty());

    fs.failWrites = true;
    EXPECT_FALSE(run.Save());
    ASSERT_EQ(run.logged.size(), 1u);
    // A failed save logs this one line naming kList.
    EXPECT_EQ(run.logged[0], L"Server list could not be saved to \"" + kList + L"\".");
}

TEST(ServerListKeeping, LoadEndedByAnExceptionStaysMarked) {
    FakeFileSystem fs;
    fs.files[kList] = ThreeRecords();
    ProgramRun run(fs);
    TServerListLoadHooks hooks = run.rows.Hooks();
    // AddRow throws on the second row, which ends the load partway through.
    hooks.AddRow = [](int index, const TServerRecord&, const TServerRow&) {
        if (index == 1) throw std::runtime_error("row");
    };
    EXPECT_THROW(LoadServerListAtStart(run.list, fs, kDir, hooks, run.Log(), run.state),
                 std::runtime_error);
    // The exception passes out of LoadServerListAtStart with kList still marked in the state, so
    // the file counts as not read whole.
    EXPECT_EQ(run.state.NotReadWhole, kList);
}

TEST(ServerListKeeping, CopyNamesCarryTheTimeAndASerialWhenTaken) {
    const struct {
        TLocalTime now;
        int attempt;
        const wchar_t* name;
    } cases[] = {
        {kNow, 1, L"C:\\stvx\\stvx.l24.2026-12-16_142233.bak"},
        {kNow, 3, L"C:\\stvx\\stvx.l24.2026-12-16_142233-3.bak"},
        {{2027, 1, 2, 3, 4, 5}, 1, L"C:\\stvx\\stvx.l24.2027-01-02_030405.bak"},
    };
    // Attempt 1 gives the bare time stamp, and a later attempt adds -attempt before .bak. Month,
    // day, hour, minute and second are each padded to two digits, as 2027-01-02_030405 shows.
    for (const auto& c : cases)
        EXPECT_EQ(KeptCopyName(kList, c.now, c.attempt), c.name);
}

} // namespace
} // namespace stvx::test
