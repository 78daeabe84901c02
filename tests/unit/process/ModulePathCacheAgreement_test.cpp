// What the snapshots keep of the running processes' files never makes the check pass count
// a running server lost or start a second copy of it, and changes no lookup's answer
// wherever no change of a server's file was undone between two of its reads: after any
// sequence of process starts and exits, reused ids, files replaced, renamed aside, put back
// (in the middle of a pass too), removed or unreadable, servers paused and resumed (for a
// single pass too), passes over the older enumeration, servers listed by other spellings or
// sharing one file. Once two passes have gone by without a change, a pass's lookups open
// no file of a running process.
#include "process/ModulePathCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/CheckCycle.h"
#include "core/RecordText.h"
#include "process/ProcessList.h"
#include "tests/support/core/FakeCycleShell.h"
#include "tests/support/core/FakeMachine.h"
#include "tests/support/core/ProgramState.h"
#include "tests/unit/process/FakeAnswer.h"

namespace stvx::test {
namespace {

// The files by their one spelling (upper case, backslashes): an identity number, or 0 for a
// file that is there but cannot be opened. A file not listed is missing.
std::map<std::wstring, uint32_t> files;
// The path each running process reports, by id.
std::map<DWORD, std::wstring> processPaths;
// Every file that the cache under test opened, as it was named, but for the lookups made
// with the files read anew (their cost is the check pass's choice, not the cache's).
std::vector<std::wstring> opened;
bool watching = true; // off while a new cache tells the truth
bool afresh = false;  // inside a lookup made with the files read anew

// Forward slashes, letter case and the short name are spellings of one file.
std::wstring Canonical(std::wstring path) {
    for (wchar_t& c : path)
        c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
    const size_t shortName = path.find(L"\\HLDS~1.EXE");
    if (shortName != std::wstring::npos) path.replace(shortName, 11, L"\\HLDS.EXE");
    return path;
}

std::wstring Upper(std::wstring path) {
    for (wchar_t& c : path)
        c = static_cast<wchar_t>(std::towupper(c));
    return path;
}

bool IsProcessPath(const std::wstring& path) {
    for (const auto& [id, reported] : processPaths)
        if (reported == path) return true;
    return false;
}

// Tells when a server's file read the same as at its read in the previous pass or this one,
// while a process's file read in between showed that file otherwise: a change undone
// between two reads, which no kept identity can see.
class UndoWatch {
  public:
    void NewPass() { ++pass_; }
    bool UndoneThisPass() const { return undonePass_ == pass_; }
    // A read of path, as named, that found identity (0: none).
    void Read(const std::wstring& path, uint32_t identity) {
        if (IsProcessPath(path)) {
            for (auto& [spelling, seen] : servers_)
                if (Canonical(spelling) == Canonical(path) && seen.identity != identity)
                    seen.otherSeen = true;
            return;
        }
        const auto last = servers_.find(path);
        if (last != servers_.end() && last->second.pass + 1 >= pass_ && last->second.otherSeen &&
            last->second.identity == identity)
            undonePass_ = pass_;
        servers_[path] = {identity, pass_, false};
    }

  private:
    struct Seen {
        uint32_t identity;
        int pass;
        bool otherSeen;
    };
    std::map<std::wstring, Seen> servers_; // by the server's spelling
    int pass_ = 0;
    int undonePass_ = -1;
};
UndoWatch undo;

std::optional<TFileIdentity> ReadIdentity(const std::wstring& path) {
    const auto file = files.find(Canonical(path));
    const uint32_t identity = file == files.end() ? 0 : file->second;
    if (watching) {
        if (!afresh) opened.push_back(path);
        undo.Read(path, identity);
    }
    if (identity == 0) return std::nullopt;
    return TFileIdentity{7, identity, 0};
}

bool ReadPath(DWORD processId, std::wstring& path) {
    const auto process = processPaths.find(processId);
    if (process == processPaths.end()) return false;
    path = process->second;
    return true;
}

const std::wstring kFolders[] = {L"C:\\SRV\\A\\", L"C:\\SRV\\B\\", L"C:\\SRV\\C\\"};
const wchar_t kExe[] = L"HLDS.EXE";
const wchar_t kAside[] = L"HLDS-OLD.EXE";
const wchar_t kTool[] = L"C:\\TOOLS\\OTHER.EXE";

// The servers as listed, in list order.
const std::wstring kServers[] = {
    L"C:/srv/a/hlds.exe",      // forward slashes
    L"C:\\srv\\b\\HLDS~1.EXE", // the short name
    L"C:\\srv\\c\\hlds.exe",   // as its process reports it: found by text while it runs
    L"c:/SRV/A/hlds.exe",      // a second server of a's file
};
constexpr size_t kServerCount = std::size(kServers);

// What processes are started from, as they report it: the servers' files, the files put
// aside, a file of no server, and one that never opens.
const std::wstring kStartPaths[] = {
    L"C:\\srv\\a\\hlds.exe",     L"C:\\srv\\b\\hlds.exe", L"C:\\srv\\c\\hlds.exe",
    L"C:\\srv\\a\\hlds-old.exe", L"C:\\tools\\other.exe", L"C:\\gone\\away.exe",
};

// One machine, the cache under test, and the check passes over the servers: the fake
// machine of the check-cycle tests, with snapshots over the fake processes and files.
// A start of a server is recorded and brings up no process, as a server slow to come up.
class Agreement : public FakeMachine {
  public:
    explicit Agreement(bool keep) : keep_(keep) {
        ResetCoreState();
        files = {{kTool, NewIdentity()}};
        for (const std::wstring& folder : kFolders)
            files[folder + kExe] = NewIdentity();
        processPaths.clear();
        answer.clear();
        answerFails = false;
        opened.clear();
        undo = UndoWatch();
        cache_ = std::make_unique<TModulePathCache>(&ReadPath, &ReadIdentity);
        for (size_t s = 0; s < kServerCount; ++s) {
            auto record = NewServerRecord();
            SetFieldText(record->ServerName, L"s" + std::to_wstring(s));
            SetFieldText(record->ExecutableFile, kServers[s]);
            std::copy_n("127.0.0.1", 9, record->IPAddress);
            record->Port = static_cast<uint16_t>(27015 + s);
            list_.Add(std::move(record));
        }
    }

    void Start(const std::wstring& path, size_t at = SIZE_MAX) {
        // Ids come from a small pool, so that a new process often reuses an old one's id.
        DWORD id = 4;
        while (processPaths.count(id))
            id += 4;
        processPaths[id] = path;
        answer.insert(answer.begin() + std::min(at, answer.size()), {id, ++clock_});
        Note(L"start " + path + L" as " + std::to_wstring(id));
    }
    void Exit(size_t index) {
        if (answer.empty()) return;
        index %= answer.size();
        Note(L"exit " + std::to_wstring(answer[index].ProcessID));
        processPaths.erase(answer[index].ProcessID);
        answer.erase(answer.begin() + index);
    }
    // An update: a new file in the place of the old one, which is kept to be put back.
    void Replace(const std::wstring& file) {
        const auto old = files.find(file);
        if (old != files.end()) earlier_[file] = old->second;
        files[file] = NewIdentity();
        Note(L"replace " + file);
    }
    // The update rolled back: the file that was there before the last replacement.
    void PutBack(const std::wstring& file) {
        Note(L"put back " + file);
        const auto earlier = earlier_.find(file);
        if (earlier == earlier_.end()) return;
        files[file] = earlier->second;
        earlier_.erase(earlier);
    }
    void Remove(const std::wstring& file) {
        files.erase(file);
        Note(L"remove " + file);
    }
    void MakeUnreadable(const std::wstring& file) {
        if (files.count(file)) files[file] = 0;
        Note(L"unreadable " + file);
    }
    // Renames folder's executable aside (in place of an earlier one) or puts it back.
    void Rename(const std::wstring& folder, bool back) {
        const std::wstring from = folder + (back ? kAside : kExe),
                           to = folder + (back ? kExe : kAside);
        Note(L"rename " + from + L" to " + to);
        const auto file = files.find(from);
        if (file == files.end()) return;
        files[to] = file->second;
        files.erase(from);
    }
    // As the pause and resume commands do: the watch starts again.
    void Pause(size_t server, bool paused) {
        TServerRecord& record = *list_.Get(static_cast<int>(server));
        record.Paused = paused ? 1 : 0;
        record.LostCount = 0;
        record.TimeoutCount = 0;
        record.Restarts = -1;
        Note((paused ? L"pause " : L"resume ") + std::to_wstring(server));
    }

    // One check pass; change, when given, happens after the lookup numbered changeAfter
    // (after the pass's decisions when there are not that many). Fails when the pass
    // counted a server lost at its first miss, or started it, while a new cache finds it
    // running.
    testing::AssertionResult Pass(const std::function<void()>& change = {},
                                  size_t changeAfter = 0) {
        Note(L"a pass");
        return RunPass(change, changeAfter, false);
    }
    testing::AssertionResult FallbackPass() {
        Note(L"a pass over the older enumeration");
        return RunPass({}, 0, true);
    }

    // Three passes without a change: each one's lookups agree with a new cache's (but for
    // a pass in which a change undone between two reads came to light), and the third
    // opens no file of a running process (when the cache keeps what it reads).
    testing::AssertionResult Settles() {
        for (int pass = 1; pass <= 3; ++pass) {
            const size_t before = opened.size();
            if (testing::AssertionResult decided = RunPass({}, 0, false); !decided)
                return decided << " (quiet pass " << pass << ")";
            if (!undo.UndoneThisPass() && pass_.found != pass_.truth)
                return Failure() << "quiet pass " << pass << " found " << Text(pass_.found)
                                 << ", a new cache " << Text(pass_.truth);
            const size_t processFiles = ProcessFilesOpenedSince(before);
            if (keep_ && pass == 3 && processFiles != 0)
                return Failure() << "the third pass opened " << processFiles
                                 << " files of running processes";
        }
        Note(L"(three passes without a change)");
        return testing::AssertionSuccess();
    }

    void Note(const std::wstring& step) { history_ += L"  " + step + L"\n"; }

    std::unique_ptr<IProcessSnapshot> TakeProcessSnapshot() override;
    uint32_t StartServerProcess(const std::wstring& exe, const std::wstring& params,
                                TServerPriority priority, bool hide, uint32_t mask) override {
        BeforeDecision();
        for (size_t s = 0; s < kServerCount; ++s)
            if (exe == kServers[s]) pass_.started[s] = true;
        FakeMachine::StartServerProcess(exe, params, priority, hide, mask);
        return 0;
    }

  private:
    friend class CacheSnapshot;

    testing::AssertionResult RunPass(const std::function<void()>& change, size_t changeAfter,
                                     bool olderEnumeration) {
        if (!keep_) cache_ = std::make_unique<TModulePathCache>(&ReadPath, &ReadIdentity);
        undo.NewPass();
        pass_ = {change, changeAfter};
        int16_t lostBefore[kServerCount];
        for (size_t s = 0; s < kServerCount; ++s)
            lostBefore[s] = list_.Get(static_cast<int>(s))->LostCount;
        answerFails = olderEnumeration;
        CheckPass(list_, *this, shell_);
        answerFails = false;
        BeforeDecision();
        if (pass_.change) pass_.change();
        for (size_t s = 0; s < kServerCount; ++s) {
            const TServerRecord& server = *list_.Get(static_cast<int>(s));
            // A server read before the change may be judged on its file as it was; so may
            // a new cache's lookup, read across the change.
            if (server.Paused || pass_.truth[s] < 0 || pass_.readBeforeChange[s]) continue;
            if (lostBefore[s] == 0 && server.LostCount == 1)
                return Failure() << "server " << s << " counted lost while it runs";
            if (pass_.started[s]) return Failure() << "server " << s << " started again";
        }
        return testing::AssertionSuccess();
    }

    struct PassState {
        std::function<void()> change;
        size_t changeAfter = 0;
        std::vector<int> found = std::vector<int>(kServerCount, -1); // the lookups'
        std::vector<int> truth = std::vector<int>(kServerCount, -1); // a new cache's
        bool truthTaken = false;
        bool started[kServerCount] = {};
        bool readBeforeChange[kServerCount] = {};
        std::set<std::wstring> spellingsBeforeChange;
        size_t lookups = 0;
    };

    // A lookup of the pass; the change waiting for it happens after it.
    void Looked(const std::wstring& path, int index) {
        for (size_t s = 0; s < kServerCount; ++s)
            if (path == kServers[s]) pass_.found[s] = index;
        // A snapshot reads a file once under one spelling: servers 0 and 3 differ in case.
        if (pass_.change) pass_.spellingsBeforeChange.insert(Upper(path));
        for (size_t s = 0; s < kServerCount; ++s)
            if (path == kServers[s])
                pass_.readBeforeChange[s] = pass_.spellingsBeforeChange.count(Upper(path)) != 0;
        if (pass_.change && pass_.lookups++ == pass_.changeAfter) {
            Note(L"(after lookup " + std::to_wstring(pass_.changeAfter) + L":)");
            std::exchange(pass_.change, {})();
        }
    }
    // What a new cache finds, taken once per pass when the first decision is made on a
    // read of the files (or at the pass's end), after any change made among the lookups.
    void BeforeDecision() {
        if (pass_.truthTaken) return;
        pass_.truthTaken = true;
        watching = false;
        const bool fails = std::exchange(answerFails, false);
        TModulePathCache fresh(&ReadPath, &ReadIdentity);
        const TProcessList snapshot(pmNtQuery, &AnswerQuery, &fresh);
        for (size_t s = 0; s < kServerCount; ++s)
            pass_.truth[s] =
                list_.Get(static_cast<int>(s))->Paused ? -1 : snapshot.IndexOfPath(kServers[s]);
        answerFails = fails;
        watching = true;
    }

    uint32_t NewIdentity() { return ++identities_; }
    testing::AssertionResult Failure() const {
        std::wstring state = history_ + L"  processes:";
        for (const TProcessRecord& record : answer)
            state +=
                L" " + std::to_wstring(record.ProcessID) + L"=" + processPaths[record.ProcessID];
        state += L"\n  files:";
        for (const auto& [file, identity] : files)
            state += L" " + file + L"=" + std::to_wstring(identity);
        return testing::AssertionFailure() << "after:\n"
                                           << std::string(state.begin(), state.end()) << "\n  ";
    }
    size_t ProcessFilesOpenedSince(size_t from) const {
        size_t n = 0;
        for (size_t i = from; i < opened.size(); ++i)
            n += IsProcessPath(opened[i]) ? 1 : 0;
        return n;
    }
    std::string Text(const std::vector<int>& found) const {
        std::ostringstream out;
        for (size_t s = 0; s < found.size(); ++s)
            if (!list_.Get(static_cast<int>(s))->Paused) out << found[s] << ' ';
        return out.str();
    }

    bool keep_;
    std::unique_ptr<TModulePathCache> cache_;
    TServerList list_;
    FakeCycleShell shell_;
    PassState pass_;
    std::map<std::wstring, uint32_t> earlier_; // a replaced file's identity before
    LONGLONG clock_ = 0;
    uint32_t identities_ = 0;
    std::wstring history_;
};

// A check pass's snapshot over the fake processes, with the cache under test; the older
// enumeration serves it when the native query fails.
class CacheSnapshot : public IProcessSnapshot {
  public:
    explicit CacheSnapshot(Agreement& machine)
        : machine_(machine), list_(pmAuto, &AnswerQuery, machine.cache_.get(), &AnswerIds) {}
    int IndexOfPath(const std::wstring& path) const override {
        const int index = list_.IndexOfPath(path);
        machine_.Looked(path, index);
        return index;
    }
    int IndexOfPathAfresh(const std::wstring& path) const override {
        machine_.BeforeDecision();
        afresh = true;
        const int index = list_.IndexOfPathAfresh(path);
        afresh = false;
        return index;
    }
    uint32_t ProcessId(int index) const override { return list_.GetItem(index).ProcessID; }
    bool Terminate(int) override { return true; }
    void SetAffinity(int, uint32_t) override {}

  private:
    Agreement& machine_;
    TProcessList list_;
};

std::unique_ptr<IProcessSnapshot> Agreement::TakeProcessSnapshot() {
    return std::make_unique<CacheSnapshot>(*this);
}

// One random step: one to three rounds, each of one to three changes and a pass, plain,
// over the older enumeration, or with a file replaced or put back among its lookups.
testing::AssertionResult RandomStep(Agreement& machine, std::mt19937& random) {
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const auto anyFile = [&] {
        return kFolders[pick(std::size(kFolders))] + (pick(4) == 0 ? kAside : kExe);
    };
    const std::function<void()> changes[] = {
        [&] { machine.Start(kStartPaths[pick(std::size(kStartPaths))], pick(8)); },
        [&] { machine.Exit(pick(8)); },
        [&] { machine.Replace(anyFile()); },
        [&] { machine.PutBack(anyFile()); },
        [&] { machine.Rename(kFolders[pick(std::size(kFolders))], pick(2) == 0); },
        [&] { machine.Remove(anyFile()); },
        [&] { machine.MakeUnreadable(anyFile()); },
        [&] { machine.Pause(pick(kServerCount), pick(2) == 0); },
    };
    for (size_t rounds = 1 + pick(3); rounds > 0; --rounds) {
        for (size_t n = 1 + pick(3); n > 0; --n)
            changes[pick(std::size(changes))]();
        const std::wstring file = anyFile();
        testing::AssertionResult passed = testing::AssertionSuccess();
        switch (pick(4)) {
        case 0:
            passed = machine.Pass();
            break;
        case 1:
            passed = machine.FallbackPass();
            break;
        case 2:
            passed = machine.Pass([&] { machine.Replace(file); }, pick(kServerCount));
            break;
        default:
            passed = machine.Pass([&] { machine.PutBack(file); }, pick(kServerCount));
            break;
        }
        if (!passed) return passed;
    }
    return testing::AssertionSuccess();
}

TEST(ModulePathCacheAgreement, RandomSequencesAgreeWithANewCache) {
    for (const bool keep : {false, true})
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            std::mt19937 random(seed);
            Agreement machine(keep);
            for (int step = 0; step < 60; ++step) {
                testing::AssertionResult result = RandomStep(machine, random);
                if (result) result = machine.Settles();
                ASSERT_TRUE(result) << (keep ? "the cache" : "a cache that keeps nothing")
                                    << ", seed " << seed << ", step " << step;
            }
        }
}

// Sequences that once hid a running server, each followed by passes without a change.
TEST(ModulePathCacheAgreement, NamedSequences) {
    const std::wstring a = kFolders[0], b = kFolders[1], c = kFolders[2];
    // Server 0 runs, found through its file; server 2 runs and is found by its text, so
    // that when it stops its first read of its file drops the kept identities.
    const auto twoRunning = [](Agreement& m) {
        m.Pause(1, true);
        m.Pause(3, true);
        m.Start(kStartPaths[0]);
        m.Start(kStartPaths[2]);
        EXPECT_TRUE(m.Settles());
    };
    // Server 0 paused for one pass, in which its file is replaced and read through its
    // process after server 2's drop; put back before it is resumed, in the first of the
    // passes that follow (their lookups are all compared) or over the older enumeration.
    const auto pauseOfOnePass = [&](Agreement& m, bool resumeInFallback) {
        twoRunning(m);
        m.Pause(0, true);
        m.Replace(a + kExe);
        m.Exit(1);
        EXPECT_TRUE(m.Pass());
        m.PutBack(a + kExe);
        m.Pause(0, false);
        if (resumeInFallback) {
            EXPECT_TRUE(m.FallbackPass());
        }
    };
    const struct {
        const char* name;
        std::function<void(Agreement&)> steps;
    } sequences[] = {
        // A server paused over an update rolled back, while another one's stop made the
        // kept identities be read from the update: its record was older than that read.
        {"ASoughtFileRecordOutlivesADrop",
         [&](Agreement& m) {
             twoRunning(m);
             for (int i = 0; i < 5; ++i)
                 EXPECT_TRUE(m.Settles());
             m.Pause(0, true);
             m.Rename(a, false);
             m.Replace(a + kExe);
             m.Replace(c + kExe); // server 2 is updated as well
             EXPECT_TRUE(m.Settles());
             m.Exit(1);
             EXPECT_TRUE(m.Settles());
             m.Remove(a + kExe);
             m.Rename(a, true);
             m.Pause(0, false);
         }},
        // Server 0's file read, replaced, read through its process after server 2's drop
        // in the same pass, and put back before the next: only a read of the process's file
        // can tell, before server 0 is counted lost.
        {"AChangeUndoneBetweenTwoReads",
         [&](Agreement& m) {
             twoRunning(m);
             m.Exit(1);
             EXPECT_TRUE(m.Pass([&] { m.Replace(a + kExe); }, 0));
             m.PutBack(a + kExe);
         }},
        // The same over a pause of a single pass: server 0's record lapses, as it was not
        // read in the pass before.
        {"APauseOfASinglePass", [&](Agreement& m) { pauseOfOnePass(m, false); }},
        // And when it is resumed in a pass over the older enumeration, which counts in the
        // life of a record as any other pass.
        {"APauseOfASinglePassEndingInAFallbackPass",
         [&](Agreement& m) { pauseOfOnePass(m, true); }},
        // Two sought files change in one pass, the second after the pass's drop.
        {"AChangeAfterTheAnswersDrop",
         [&](Agreement& m) {
             m.Pause(2, true);
             m.Pause(3, true);
             m.Start(kStartPaths[0]);
             m.Start(kStartPaths[1], 0); // listed first: a's lookup reads b's file too
             EXPECT_TRUE(m.Settles());
             m.Replace(a + kExe);
             EXPECT_TRUE(m.Pass([&] { m.Replace(b + kExe); }, 0));
         }},
        // The same, the second change seen by a pass over the older enumeration.
        {"AChangeSeenByAFallbackPass",
         [&](Agreement& m) {
             m.Pause(2, true);
             m.Pause(3, true);
             m.Start(kStartPaths[0]);
             m.Start(kStartPaths[1], 0);
             EXPECT_TRUE(m.Settles());
             m.Replace(a + kExe);
             EXPECT_TRUE(m.Pass());
             m.Replace(b + kExe);
             EXPECT_TRUE(m.FallbackPass());
         }},
    };
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        Agreement machine(true);
        sequence.steps(machine);
        EXPECT_TRUE(machine.Settles());
    }
}

} // namespace
} // namespace stvx::test
