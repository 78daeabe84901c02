// Paths kept from one snapshot to the next: served again only for the same process id
// with the same creation time, read anew otherwise, forgotten once a process is gone.
#include "process/ModulePathCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "process/ProcessList.h"
#include "tests/unit/process/FakeAnswer.h"

namespace stvx::test {
namespace {

// The machine as the reader sees it: the path of each readable process id. Every read
// is recorded, and each read of an id gives a new version of its path, so that a path
// served from the cache shows by its old version.
std::map<DWORD, std::wstring> readable;
std::vector<DWORD> reads;

bool FakeRead(DWORD ProcessID, std::wstring& Path) {
    reads.push_back(ProcessID);
    const auto it = readable.find(ProcessID);
    if (it == readable.end()) return false;
    Path = it->second + L"#" + std::to_wstring(reads.size());
    return true;
}

using Paths = std::vector<std::optional<std::wstring>>;

TEST(ModulePathCache, SameIdAndCreationTimeOnlyAreServedAgain) {
    readable = {{8, L"C:\\a.exe"}, {12, L"C:\\b.exe"}, {20, L"C:\\c.exe"}};
    reads.clear();
    TModulePathCache cache(&FakeRead);
    const struct {
        const char* step;
        std::vector<TProcessRecord> answer;
        std::vector<DWORD> readNow;
        Paths paths;
    } steps[] = {
        {"FirstAnswerReadsAll",
         {{8, 100}, {12, 200}, {16, 300}},
         {8, 12, 16},
         {L"C:\\a.exe#1", L"C:\\b.exe#2", std::nullopt}},
        // The unreadable process is tried again; the others come from the cache.
        {"SameAnswerReadsOnlyTheUnreadable",
         {{8, 100}, {12, 200}, {16, 300}},
         {16},
         {L"C:\\a.exe#1", L"C:\\b.exe#2", std::nullopt}},
        {"ReusedIdWithNewCreationTimeIsReadAgain",
         {{12, 250}, {8, 100}},
         {12},
         {L"C:\\b.exe#5", L"C:\\a.exe#1"}},
        {"NewProcessIsRead",
         {{8, 100}, {12, 250}, {20, 50}},
         {20},
         {L"C:\\a.exe#1", L"C:\\b.exe#5", L"C:\\c.exe#6"}},
        // 12 and 20 are left out of an answer and dropped, though they come back as the
        // same processes.
        {"GoneProcessIsDropped", {{8, 100}}, {}, {L"C:\\a.exe#1"}},
        {"DroppedProcessIsReadAgain",
         {{8, 100}, {12, 250}, {20, 50}},
         {12, 20},
         {L"C:\\a.exe#1", L"C:\\b.exe#7", L"C:\\c.exe#8"}},
        {"EmptyAnswerDropsAll", {}, {}, {}},
        {"AfterwardsAllAreRead", {{8, 100}}, {8}, {L"C:\\a.exe#9"}},
    };
    for (const auto& s : steps) {
        const size_t before = reads.size();
        EXPECT_EQ(cache.PathsOf(s.answer), s.paths) << s.step;
        EXPECT_EQ(std::vector<DWORD>(reads.begin() + before, reads.end()), s.readNow) << s.step;
    }
}

std::vector<std::wstring> ListedPaths(const TProcessList& list) {
    std::vector<std::wstring> paths;
    for (int i = 0; i < list.Count(); ++i)
        paths.push_back(std::to_wstring(list.GetItem(i).ProcessID) + L" " +
                        list.GetItem(i).ImagePath);
    return paths;
}

TEST(ModulePathCache, SnapshotsOfTheNativeQueryShareIt) {
    readable = {{8, L"\\??\\C:\\a.exe"}, {12, L"C:\\b.exe"}};
    reads.clear();
    TModulePathCache cache(&FakeRead);
    answer = {{8, 100}, {12, 200}, {16, 300}};
    const TProcessList first(pmNtQuery, &AnswerQuery, &cache);
    EXPECT_EQ(ListedPaths(first), (std::vector<std::wstring>{L"8 C:\\a.exe#1", L"12 C:\\b.exe#2"}));
    EXPECT_EQ(first.IndexOfPath(L"c:\\B.EXE#2"), 1);

    answer = {{12, 200}, {8, 999}, {16, 300}};
    const TProcessList second(pmNtQuery, &AnswerQuery, &cache);
    EXPECT_EQ(ListedPaths(second),
              (std::vector<std::wstring>{L"12 C:\\b.exe#2", L"8 C:\\a.exe#4"}));
    EXPECT_EQ(reads, (std::vector<DWORD>{8, 12, 16, 8, 16}));
}

// The files as the identity reader sees them: every read is recorded; a file has the
// identity given here, or none when not listed.
std::map<std::wstring, TFileIdentity> identities;
std::vector<std::wstring> identityReads;

std::optional<TFileIdentity> FakeIdentity(const std::wstring& Path) {
    identityReads.push_back(Path);
    const auto it = identities.find(Path);
    if (it == identities.end()) return std::nullopt;
    return it->second;
}

// A file's identity is kept with its process: asked again for the same process it is not
// read, nor after a failed read; a new process, or one the newest answer does not list,
// reads it.
TEST(ModulePathCache, IdentitiesLiveAsLongAsTheirProcess) {
    readable = {{8, L"C:\\a.exe"}, {12, L"C:\\b.exe"}};
    reads.clear();
    identities = {{L"C:\\a.exe#1", {1, 2, 3}}};
    identityReads.clear();
    TModulePathCache cache(&FakeRead, &FakeIdentity);
    const struct {
        const char* step;
        std::vector<TProcessRecord> answer; // nothing: no new answer
        TProcessRecord asked;
        std::wstring path;
        std::optional<TFileIdentity> identity;
        bool read;
    } steps[] = {
        {"FirstQuestionReads", {{8, 100}, {12, 200}}, {8, 100}, L"C:\\a.exe#1", {{1, 2, 3}}, true},
        {"SameProcessKeepsIt", {}, {8, 100}, L"C:\\a.exe#1", {{1, 2, 3}}, false},
        {"NextAnswerKeepsIt", {{12, 200}, {8, 100}}, {8, 100}, L"C:\\a.exe#1", {{1, 2, 3}}, false},
        {"AFailedRead", {}, {12, 200}, L"C:\\b.exe#2", std::nullopt, true},
        {"IsKeptToo", {}, {12, 200}, L"C:\\b.exe#2", std::nullopt, false},
        {"OtherCreationTimeReads", {}, {8, 555}, L"C:\\a.exe#1", {{1, 2, 3}}, true},
        {"StillKeptForItsOwnProcess", {}, {8, 100}, L"C:\\a.exe#1", {{1, 2, 3}}, false},
        {"GoneProcessIsDropped", {{12, 200}}, {8, 100}, L"C:\\a.exe#1", {{1, 2, 3}}, true},
        {"ReusedIdReads", {{8, 300}, {12, 200}}, {8, 300}, L"C:\\a.exe#1", {{1, 2, 3}}, true},
    };
    for (const auto& s : steps) {
        if (!s.answer.empty()) cache.PathsOf(s.answer);
        const size_t before = identityReads.size();
        EXPECT_EQ(cache.IdentityOf(s.asked, s.path), s.identity) << s.step;
        EXPECT_EQ(identityReads.size() - before, s.read ? 1u : 0u) << s.step;
    }
}

// The path reader of a machine whose processes report the same path at every read.
bool SteadyRead(DWORD ProcessID, std::wstring& Path) {
    const auto it = readable.find(ProcessID);
    if (it == readable.end()) return false;
    Path = it->second;
    return true;
}

// The reads of the listed processes' files among the identity reads since `from`.
size_t ProcessFileReads(size_t from) {
    size_t n = 0;
    for (size_t i = from; i < identityReads.size(); ++i)
        for (const auto& [id, path] : readable)
            if (identityReads[i] == path) ++n;
    return n;
}

// A server listed by another spelling of its file (forward slashes) is found by its file's
// identity. What the snapshots keep of the running processes' files never makes them miss
// a process that a snapshot with nothing kept finds: the file replaced while its process
// runs (how game updates land) and a file away for a moment are read again, while a pass
// in which nothing changed reads no running process's file.
TEST(ModulePathCache, AKeptIdentityNeverHidesARunningServer) {
    const std::wstring listed = L"C:/srv/a/hlds.exe";
    const std::wstring running = L"C:\\srv\\a\\hlds.exe";
    readable = {{8, running}, {12, L"C:\\other.exe"}};
    answer = {{8, 100}, {12, 200}};
    identities = {{listed, {1, 1, 1}}, {running, {1, 1, 1}}, {L"C:\\other.exe", {1, 2, 2}}};
    identityReads.clear();
    TModulePathCache cache(&SteadyRead, &FakeIdentity);
    const TFileIdentity newFile{1, 1, 9};
    const struct {
        const char* step;
        std::function<void()> change;
        int found;
        size_t processFileReads;
    } steps[] = {
        {"FirstPass", [] {}, 0, 1},
        {"SteadyPassReadsNothing", [] {}, 0, 0},
        // Both spellings now name the new file; the process's kept identity is the old one.
        {"FileReplacedWhileRunning", [&] { identities[listed] = identities[running] = newFile; }, 0,
         1},
        {"SteadyAgain", [] {}, 0, 0},
        // A new process whose file is away for a moment, and back at the next pass.
        {"RestartedWhileItsFileIsAway",
         [&] {
             answer = {{8, 300}, {12, 200}};
             identities.erase(running);
             identities.erase(listed);
         },
         -1, 0},
        {"FileBack", [&] { identities[listed] = identities[running] = newFile; }, 0, 1},
        {"SteadyAtLast", [] {}, 0, 0},
        // Listed first now, the other process's file is needed for the first time.
        {"RestartedOnceMore",
         [&] {
             answer = {{12, 200}, {8, 400}};
         },
         1, 2},
    };
    for (const auto& s : steps) {
        s.change();
        const size_t before = identityReads.size();
        const TProcessList pass(pmNtQuery, &AnswerQuery, &cache);
        EXPECT_EQ(pass.IndexOfPath(listed), s.found) << s.step;
        EXPECT_EQ(ProcessFileReads(before), s.processFileReads) << s.step;
        TModulePathCache nothingKept(&SteadyRead, &FakeIdentity);
        EXPECT_EQ(TProcessList(pmNtQuery, &AnswerQuery, &nothingKept).IndexOfPath(listed), s.found)
            << s.step << ": a fresh snapshot's answer";
    }
}

// A pass looks up every server in one snapshot: what an earlier lookup of the pass took
// from the kept identities is not used once a later one finds its file replaced.
TEST(ModulePathCache, AReplacedFileFoundLateInAPassIsNotMissed) {
    const std::wstring listedA = L"C:/srv/a/hlds.exe", listedB = L"C:/srv/b/hlds.exe";
    const std::wstring runningB = L"C:\\srv\\b\\hlds.exe";
    readable = {{12, runningB}};
    answer = {{12, 200}};
    identities = {{listedA, {1, 1, 1}}, {listedB, {1, 2, 2}}, {runningB, {1, 2, 2}}};
    TModulePathCache cache(&SteadyRead, &FakeIdentity);
    for (const std::wstring& listed : {listedA, listedB})
        EXPECT_EQ(TProcessList(pmNtQuery, &AnswerQuery, &cache).IndexOfPath(listed),
                  listed == listedB ? 0 : -1);

    identities[listedB] = identities[runningB] = {1, 2, 9};
    const TProcessList pass(pmNtQuery, &AnswerQuery, &cache);
    EXPECT_EQ(pass.IndexOfPath(listedA), -1) << "A does not run";
    EXPECT_EQ(pass.IndexOfPath(listedB), 0) << "B runs, from its new file";
}

// A lookup made with the listed files read anew reads each of them once after the last
// sought file that the snapshot read, whichever lookup asks; one made after a later sought
// file reads them again, unless they were read after it.
TEST(ModulePathCache, ALookupAfreshReadsEachListedFileOnceAfterTheLastSoughtFile) {
    readable = {{8, L"C:\\a.exe"}, {12, L"C:\\b.exe"}};
    answer = {{8, 100}, {12, 200}};
    identities = {{L"C:/a.exe", {1, 1, 1}},
                  {L"C:\\a.exe", {1, 1, 1}},
                  {L"C:/b.exe", {2, 2, 2}},
                  {L"C:\\b.exe", {2, 2, 2}},
                  {L"C:/c.exe", {3, 3, 3}}};
    TModulePathCache cache(&SteadyRead, &FakeIdentity);
    for (int warm = 0; warm < 2; ++warm) {
        const TProcessList pass(pmNtQuery, &AnswerQuery, &cache);
        pass.IndexOfPath(L"C:/a.exe");
        pass.IndexOfPath(L"C:/b.exe");
    }
    identityReads.clear();
    const TProcessList pass(pmNtQuery, &AnswerQuery, &cache);
    EXPECT_EQ(pass.IndexOfPath(L"C:/a.exe"), 0);
    EXPECT_EQ(pass.IndexOfPath(L"C:/b.exe"), 1);
    EXPECT_EQ(ProcessFileReads(0), 0u) << "both kept";
    EXPECT_EQ(pass.IndexOfPathAfresh(L"C:/b.exe"), 1);
    EXPECT_EQ(pass.IndexOfPathAfresh(L"C:/a.exe"), 0);
    EXPECT_EQ(ProcessFileReads(0), 2u) << "each once, after both sought files";
    // A new sought file drops the kept identities: its lookup reads both files after it.
    EXPECT_EQ(pass.IndexOfPath(L"C:/c.exe"), -1);
    EXPECT_EQ(ProcessFileReads(0), 4u);
    EXPECT_EQ(pass.IndexOfPathAfresh(L"C:/c.exe"), -1);
    EXPECT_EQ(ProcessFileReads(0), 4u) << "read after c's file already";
    EXPECT_EQ(pass.IndexOfPathAfresh(L"C:/b.exe"), 1);
    EXPECT_EQ(ProcessFileReads(0), 4u);
}

// A steady pass over a server that does not run reads no listed file of the pass before,
// only the sought one; a listed file of the sought file's identity is still found by it.
TEST(ModulePathCache, SnapshotsReadEachListedFileOncePerProcess) {
    const std::wstring sought = L"C:\\SRV\\B~1.EXE";
    readable = {{8, L"C:\\a.exe"}, {12, L"C:\\b.exe"}};
    reads.clear();
    identities = {{L"C:\\a.exe#1", {4, 4, 4}}, {L"C:\\b.exe#2", {5, 5, 5}}, {sought, {5, 5, 5}}};
    identityReads.clear();
    TModulePathCache cache(&FakeRead, &FakeIdentity);
    answer = {{8, 100}, {12, 200}};
    {
        const TProcessList pass(pmNtQuery, &AnswerQuery, &cache);
        EXPECT_EQ(pass.IndexOfPath(L"C:\\nowhere\\server.exe"), -1);
        EXPECT_EQ(pass.IndexOfPath(sought), 1);
        EXPECT_EQ(pass.IndexOfPath(sought), 1);
        EXPECT_EQ(identityReads, (std::vector<std::wstring>{L"C:\\nowhere\\server.exe", sought,
                                                            L"C:\\a.exe#1", L"C:\\b.exe#2"}))
            << "a missing sought file compares no identity";
    }
    for (int steady = 0; steady < 2; ++steady) {
        identityReads.clear();
        const TProcessList pass(pmNtQuery, &AnswerQuery, &cache);
        EXPECT_EQ(pass.IndexOfPath(sought), 1);
        EXPECT_EQ(identityReads, std::vector<std::wstring>{sought}) << "no listed file read again";
    }

    answer = {{8, 100}, {12, 999}};
    const TProcessList restarted(pmNtQuery, &AnswerQuery, &cache);
    EXPECT_EQ(restarted.IndexOfPath(sought), -1) << "the new process has another file";
    EXPECT_EQ(identityReads.back(), L"C:\\b.exe#3") << "the new process's file read";
}

} // namespace
} // namespace stvx::test
