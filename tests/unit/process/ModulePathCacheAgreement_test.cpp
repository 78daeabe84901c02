// What the snapshots keep of the running processes' files never changes a lookup's
// answer: after any sequence of process starts and exits, reused ids, files replaced,
// renamed aside, put back, removed or unreadable, servers paused and resumed, listed by
// other spellings or sharing one file, every lookup of a pass in which no file changed
// answers as the same lookup over a new, empty cache; and once two passes have gone by
// without a change, a pass opens no file of a running process.
#include "process/ModulePathCache.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "process/ProcessList.h"
#include "tests/unit/process/FakeAnswer.h"

namespace stvx::test {
namespace {

// The files by their one spelling (upper case, backslashes): an identity number, or 0 for a
// file that is there but cannot be opened. A file not listed is missing.
std::map<std::wstring, uint32_t> files;
// The path each running process reports, by id.
std::map<DWORD, std::wstring> processPaths;
// Every file opened, as it was named.
std::vector<std::wstring> opened;

// Forward slashes, letter case and the short name are spellings of one file.
std::wstring Canonical(std::wstring path) {
    for (wchar_t& c : path)
        c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
    const size_t shortName = path.find(L"\\HLDS~1.EXE");
    if (shortName != std::wstring::npos) path.replace(shortName, 11, L"\\HLDS.EXE");
    return path;
}

std::optional<TFileIdentity> ReadIdentity(const std::wstring& path) {
    opened.push_back(path);
    const auto file = files.find(Canonical(path));
    if (file == files.end() || file->second == 0) return std::nullopt;
    return TFileIdentity{7, file->second, 0};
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

// The servers as listed, each a lookup of every pass while it is not paused.
const std::wstring kServers[] = {
    L"C:/srv/a/hlds.exe",      // forward slashes
    L"C:\\srv\\b\\HLDS~1.EXE", // the short name
    L"C:\\srv\\c\\hlds.exe",   // as its process reports it: found by text while it runs
    L"c:/SRV/A/hlds.exe",      // a second server of a's file
};

// What processes are started from, as they report it: the servers' files, the files put
// aside, a file of no server, and one that never opens.
const std::wstring kStartPaths[] = {
    L"C:\\srv\\a\\hlds.exe",     L"C:\\srv\\b\\hlds.exe", L"C:\\srv\\c\\hlds.exe",
    L"C:\\srv\\a\\hlds-old.exe", L"C:\\tools\\other.exe", L"C:\\gone\\away.exe",
};

// One machine, the cache under test, and the servers' lookups pass by pass.
class Agreement {
  public:
    explicit Agreement(bool keep) : keep_(keep) {
        files = {{kTool, NewIdentity()}};
        for (const std::wstring& folder : kFolders)
            files[folder + kExe] = NewIdentity();
        processPaths.clear();
        answer.clear();
        answerFails = false;
        cache_ = std::make_unique<TModulePathCache>(&ReadPath, &ReadIdentity);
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
    void Replace(const std::wstring& file) {
        files[file] = NewIdentity();
        Note(L"replace " + file);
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
    void Pause(size_t server, bool paused) {
        paused_[server] = paused;
        Note((paused ? L"pause " : L"resume ") + std::to_wstring(server));
    }

    // One pass: every server not paused looked up in one snapshot. change, when given,
    // happens after the lookup numbered changeAfter.
    std::vector<int> Pass(const std::function<void()>& change = {}, size_t changeAfter = 0) {
        if (!keep_) cache_ = std::make_unique<TModulePathCache>(&ReadPath, &ReadIdentity);
        const TProcessList snapshot(pmAuto, &AnswerQuery, cache_.get());
        std::vector<int> found;
        for (size_t s = 0; s < std::size(kServers); ++s) {
            if (paused_[s]) continue;
            found.push_back(snapshot.IndexOfPath(kServers[s]));
            if (change && found.size() == changeAfter + 1) change();
        }
        if (change && found.size() <= changeAfter) change();
        return found;
    }
    void FallbackPass() {
        answerFails = true;
        Pass();
        answerFails = false;
        Note(L"a pass over the older enumeration");
    }

    // Three passes without a change: each agrees with a new cache, and the third opens no
    // file of a running process (when the cache keeps what it reads).
    testing::AssertionResult Settles() {
        for (int pass = 1; pass <= 3; ++pass) {
            const size_t before = opened.size();
            const std::vector<int> found = Pass();
            const size_t processFiles = ProcessFilesOpenedSince(before);
            TModulePathCache fresh(&ReadPath, &ReadIdentity);
            const TProcessList freshSnapshot(pmNtQuery, &AnswerQuery, &fresh);
            std::vector<int> expected;
            for (size_t s = 0; s < std::size(kServers); ++s)
                if (!paused_[s]) expected.push_back(freshSnapshot.IndexOfPath(kServers[s]));
            if (found != expected)
                return testing::AssertionFailure() << "pass " << pass << " found " << Text(found)
                                                   << ", a new cache " << Text(expected) << "\n"
                                                   << History();
            if (keep_ && pass == 3 && processFiles != 0)
                return testing::AssertionFailure() << "the third pass opened " << processFiles
                                                   << " files of running processes\n"
                                                   << History();
        }
        Note(L"(three passes without a change)");
        return testing::AssertionSuccess();
    }

    void Note(const std::wstring& step) { history_ += L"  " + step + L"\n"; }

  private:
    uint32_t NewIdentity() { return ++identities_; }

    size_t ProcessFilesOpenedSince(size_t from) const {
        size_t n = 0;
        for (size_t i = from; i < opened.size(); ++i)
            for (const auto& [id, path] : processPaths)
                if (opened[i] == path) {
                    ++n;
                    break;
                }
        return n;
    }
    static std::string Text(const std::vector<int>& found) {
        std::ostringstream out;
        for (int index : found)
            out << index << ' ';
        return out.str();
    }
    std::string History() const {
        return "after:\n" + std::string(history_.begin(), history_.end());
    }

    bool keep_;
    std::unique_ptr<TModulePathCache> cache_;
    bool paused_[std::size(kServers)] = {};
    LONGLONG clock_ = 0;
    uint32_t identities_ = 0;
    std::wstring history_;
};

// One random step: a few changes, sometimes a pass with a change in its middle or a pass
// over the older enumeration.
void RandomStep(Agreement& machine, std::mt19937& random) {
    const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const auto anyFile = [&] {
        return kFolders[pick(std::size(kFolders))] + (pick(4) == 0 ? kAside : kExe);
    };
    const std::function<void()> changes[] = {
        [&] { machine.Start(kStartPaths[pick(std::size(kStartPaths))], pick(8)); },
        [&] { machine.Exit(pick(8)); },
        [&] { machine.Replace(anyFile()); },
        [&] { machine.Rename(kFolders[pick(std::size(kFolders))], pick(2) == 0); },
        [&] { machine.Remove(anyFile()); },
        [&] { machine.MakeUnreadable(anyFile()); },
        [&] { machine.Pause(pick(std::size(kServers)), pick(2) == 0); },
        [&] {
            const size_t after = pick(std::size(kServers));
            const std::wstring file = anyFile();
            machine.Note(L"a pass, after lookup " + std::to_wstring(after) + L":");
            machine.Pass([&] { machine.Replace(file); }, after);
        },
        [&] { machine.FallbackPass(); },
    };
    for (size_t n = 1 + pick(3); n > 0; --n)
        changes[pick(std::size(changes))]();
}

TEST(ModulePathCacheAgreement, RandomSequencesAgreeWithANewCache) {
    for (const bool keep : {false, true})
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            std::mt19937 random(seed);
            Agreement machine(keep);
            for (int step = 0; step < 60; ++step) {
                RandomStep(machine, random);
                const testing::AssertionResult settled = machine.Settles();
                ASSERT_TRUE(settled) << (keep ? "the cache" : "a cache that keeps nothing")
                                     << ", seed " << seed << ", step " << step;
            }
        }
}

// Sequences that once hid a running server, each step followed by passes without a change.
TEST(ModulePathCacheAgreement, NamedSequences) {
    const std::wstring a = kFolders[0], b = kFolders[1];
    const struct {
        const char* name;
        std::function<void(Agreement&)> steps;
    } sequences[] = {
        // A server paused over an update rolled back, while another one's stop made the
        // kept identities be read from the update: its record was older than that read.
        {"ASoughtFileRecordOutlivesADrop",
         [&](Agreement& m) {
             m.Pause(1, true);
             m.Pause(3, true);
             m.Start(kStartPaths[0]);
             EXPECT_TRUE(m.Settles());
             m.Start(kStartPaths[2]); // c's server runs and is found by its text from now on
             for (int i = 0; i < 6; ++i)
                 EXPECT_TRUE(m.Settles());
             m.Pause(0, true);
             m.Rename(a, false);
             m.Replace(a + kExe);
             m.Replace(kFolders[2] + kExe); // c's server is updated as well
             EXPECT_TRUE(m.Settles());
             m.Exit(1); // c's server stops: its lookup reads the files again
             EXPECT_TRUE(m.Settles());
             m.Remove(a + kExe);
             m.Rename(a, true);
             m.Pause(0, false);
         }},
        // Two sought files change in one pass, the second after the pass's drop.
        {"AChangeAfterTheAnswersDrop",
         [&](Agreement& m) {
             m.Pause(2, true);
             m.Pause(3, true);
             m.Start(kStartPaths[0]);
             m.Start(kStartPaths[1], 0); // listed first: a's lookup reads b's file too
             EXPECT_TRUE(m.Settles());
             m.Replace(a + kExe);
             m.Pass([&] { m.Replace(b + kExe); }, 0);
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
             m.Pass();
             m.Replace(b + kExe);
             m.FallbackPass();
         }},
    };
    for (const auto& sequence : sequences) {
        Agreement machine(true);
        sequence.steps(machine);
        EXPECT_TRUE(machine.Settles()) << sequence.name;
    }
}

} // namespace
} // namespace stvx::test
