// The machine in memory: processes with their console windows, the fatal-error dialog,
// process start and kill. It records what was done to it in order (journal), so that
// tests see the sequence of a restart. Paths compare without case, and through aliases
// for SamePath.
#pragma once

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Machine.h"

namespace stvx::test {

// Each wide character is folded with std::towlower under the current C locale; every path
// comparison in this fake goes through it.
inline std::wstring Lower(std::wstring s) {
    for (auto& c : s)
        c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

struct FakeProcess {
    std::wstring path;
    uint32_t pid;
};

// The arguments of one StartServerProcess call, as passed.
struct StartCall {
    std::wstring exe, params;
    TServerPriority priority;
    bool hide;
    uint32_t mask;
};

class FakeMachine;

// Holds a copy of the process list made when the snapshot is taken, so later starts and ends on
// the machine are not seen. Terminate and SetAffinity still write to the machine's journal, and
// Terminate ends the machine's process.
class FakeProcessSnapshot : public IProcessSnapshot {
  public:
    FakeProcessSnapshot(FakeMachine& machine, std::vector<FakeProcess> list)
        : machine_(machine), list_(std::move(list)) {}
    // Misses a process whose path is in the machine's hiddenByKept, as a snapshot that
    // kept an out-of-date identity of its file would.
    int IndexOfPath(const std::wstring& path) const override;
    int IndexOfPathAfresh(const std::wstring& path) const override;
    uint32_t ProcessId(int index) const override { return list_.at(index).pid; }
    bool Terminate(int index) override;
    void SetAffinity(int index, uint32_t mask) override;

  private:
    // Compares lower-cased paths only. Unlike SamePath it ignores aliases, so a short name mapped
    // in aliases does not match here.
    int Find(const std::wstring& path) const {
        for (size_t i = 0; i < list_.size(); ++i)
            if (Lower(list_[i].path) == Lower(path)) return static_cast<int>(i);
        return -1;
    }

    FakeMachine& machine_;
    std::vector<FakeProcess> list_;
};

// Holds a copy of the pid-to-window map; a pid without an entry gets window 0.
class FakeConsoleSnapshot : public IConsoleSnapshot {
  public:
    explicit FakeConsoleSnapshot(std::map<uint32_t, TWindowId> windows)
        : windows_(std::move(windows)) {}
    TWindowId WindowOfProcess(uint32_t pid) const override {
        const auto it = windows_.find(pid);
        return it == windows_.end() ? 0 : it->second;
    }

  private:
    std::map<uint32_t, TWindowId> windows_;
};

// Id of the fatal-error dialog. Its static children are kDialog+1, kDialog+2 and so on, in the
// order of Dialog::statics.
inline constexpr TWindowId kDialog = 900;

class FakeMachine : public IMachine {
  public:
    // The machine.
    std::vector<FakeProcess> processes;
    // Run gives each process a console window 500 above its pid, so pid 100 gets window 600.
    std::map<uint32_t, TWindowId> consoles;
    uint32_t nextPid = 100;
    // When false, StartServerProcess starts nothing and returns 2 instead of 0.
    bool startsRun = true; // a started server keeps running
    struct Dialog {
        std::wstring processPath;
        std::vector<std::wstring> statics; // direct "Static" children, in order
        bool open = true;
    };
    // Empty means no fatal-error dialog exists; open turns false once CloseWindow is given
    // kDialog.
    std::optional<Dialog> dialog;
    std::map<std::wstring, std::wstring> aliases; // lower-case short name -> long name
    bool snapshotThrows = false;
    bool killsRefused = false;              // the system refuses to end any process
    std::wstring titleThrowsFor;            // a console title that fails with an exception
    std::vector<std::wstring> hiddenByKept; // running, yet missed by a plain lookup

    // What the cycle did.
    std::vector<std::wstring> journal;
    std::vector<StartCall> starts;
    // Every lookup's path in order, "afresh " before those made with the files read again.
    std::vector<std::wstring> lookups;
    int dialogSearches = 0;

    // Each call takes a fresh pid, so running one path twice gives two processes.
    // FindProcessIdByPath then returns the first.
    uint32_t Run(const std::wstring& path) {
        processes.push_back({path, nextPid});
        consoles[nextPid] = 500 + nextPid;
        return nextPid++;
    }
    bool Running(const std::wstring& path) const {
        return std::any_of(processes.begin(), processes.end(),
                           [&](const FakeProcess& p) { return Lower(p.path) == Lower(path); });
    }
    // A pid that is not running is simply ignored.
    void End(uint32_t pid) {
        std::erase_if(processes, [&](const FakeProcess& p) { return p.pid == pid; });
        consoles.erase(pid);
    }
    bool DialogOpen() const { return dialog && dialog->open; }

    // Throws before any copy is taken when snapshotThrows is set.
    std::unique_ptr<IProcessSnapshot> TakeProcessSnapshot() override {
        if (snapshotThrows) throw std::runtime_error("no snapshot");
        return std::make_unique<FakeProcessSnapshot>(*this, processes);
    }
    std::unique_ptr<IConsoleSnapshot> TakeConsoleSnapshot() override {
        return std::make_unique<FakeConsoleSnapshot>(consoles);
    }

    TWindowId FindFatalErrorDialog() override {
        ++dialogSearches;
        return DialogOpen() ? kDialog : 0;
    }
    std::wstring WindowProcessPath(TWindowId wnd) override {
        return wnd == kDialog && dialog ? dialog->processPath : L"";
    }
    // Walks the statics by id: after 0 (or kDialog) comes kDialog+1, and after kDialog+k comes
    // kDialog+k+1 while k is below the count. With two statics that gives 0 to 901, 901 to 902,
    // and 902 to 0.
    TWindowId NextStaticChild(TWindowId parent, TWindowId after) override {
        if (parent != kDialog || !dialog) return 0;
        const size_t next = after == 0 ? 0 : after - kDialog;
        return next < dialog->statics.size() ? kDialog + next + 1 : 0;
    }
    int WindowTextLength(TWindowId wnd) override {
        return static_cast<int>(WindowText(wnd).size());
    }
    std::wstring WindowText(TWindowId wnd) override {
        // Ids outside kDialog+1 to kDialog plus the count, kDialog itself included, have empty
        // text and so length 0.
        if (!dialog || wnd <= kDialog || wnd > kDialog + dialog->statics.size()) return L"";
        return dialog->statics[wnd - kDialog - 1];
    }
    void CloseWindow(TWindowId wnd) override {
        journal.push_back(L"close " + std::to_wstring(wnd));
        if (wnd == kDialog && dialog) dialog->open = false;
    }

    void SetWindowTitle(TWindowId wnd, const std::wstring& title) override {
        if (title == titleThrowsFor) throw std::runtime_error("title");
        journal.push_back(L"title " + std::to_wstring(wnd) + L" " + title);
    }
    void HideWindow(TWindowId wnd) override { journal.push_back(L"hide " + std::to_wstring(wnd)); }
    void ShowWindowNoActivate(TWindowId wnd) override {
        journal.push_back(L"show " + std::to_wstring(wnd));
    }

    // The attempt is journaled and recorded even when nothing starts. It returns 0 when the
    // process runs and 2 when it does not.
    uint32_t StartServerProcess(const std::wstring& exe, const std::wstring& params,
                                TServerPriority priority, bool hide, uint32_t mask) override {
        journal.push_back(L"start " + exe);
        starts.push_back({exe, params, priority, hide, mask});
        if (startsRun) Run(exe);
        return startsRun ? 0 : 2;
    }
    // With killsRefused nothing ends, and the result is true only if no process of that exact path
    // (case folded, aliases ignored) is running. Otherwise every process matching through SamePath
    // is ended. The loop walks a copy because End erases from processes.
    bool KillProcessByPath(const std::wstring& path) override {
        journal.push_back(L"kill " + path);
        if (killsRefused) return !Running(path);
        for (const auto& p : std::vector<FakeProcess>(processes))
            if (SamePath(p.path, path)) End(p.pid);
        return true;
    }
    bool IsProcessRunning(const std::wstring& path) override {
        return FindProcessIdByPath(path) != 0;
    }
    uint32_t FindProcessIdByPath(const std::wstring& path) override {
        for (const FakeProcess& p : processes)
            if (SamePath(p.path, path)) return p.pid;
        return 0;
    }
    // With killsRefused the pid survives, and the result is true only if it was not running.
    // Otherwise even an unknown pid returns true.
    bool KillProcessById(uint32_t pid) override {
        journal.push_back(L"kill pid " + std::to_wstring(pid));
        const bool running = std::any_of(processes.begin(), processes.end(),
                                         [&](const FakeProcess& p) { return p.pid == pid; });
        if (killsRefused) return !running;
        End(pid);
        return true;
    }
    void SetProcessPriorityByPath(const std::wstring& path, TServerPriority priority) override {
        journal.push_back(L"priority " + path + L" " + std::to_wstring(priority));
    }
    void SetProcessAffinityByPath(const std::wstring& path, uint32_t mask) override {
        journal.push_back(L"affinity " + path + L" " + std::to_wstring(mask));
    }
    // Uses the first process of the path. With none, pid 0 is looked up, which finds a window only
    // if a test put one there.
    TWindowId FindConsoleWindowByPath(const std::wstring& path) override {
        const auto it = consoles.find(FindProcessIdByPath(path));
        return it == consoles.end() ? 0 : it->second;
    }
    std::wstring SystemErrorText(uint32_t code) override {
        return L"system error " + std::to_wstring(code);
    }
    bool SamePath(const std::wstring& a, const std::wstring& b) override {
        return Canonical(a) == Canonical(b);
    }
    void Sleep(uint32_t ms) override { journal.push_back(L"sleep " + std::to_wstring(ms)); }

  private:
    // The lookup key is lowered, so alias keys must be stored in lower case to match. The long
    // name an alias maps to is lowered as well, so both sides compare without case.
    std::wstring Canonical(const std::wstring& path) const {
        const auto it = aliases.find(Lower(path));
        return it == aliases.end() ? Lower(path) : Lower(it->second);
    }
};

// Every call is logged in lookups, including those that a hiddenByKept entry makes miss.
inline int FakeProcessSnapshot::IndexOfPath(const std::wstring& path) const {
    machine_.lookups.push_back(path);
    for (const std::wstring& hidden : machine_.hiddenByKept)
        if (Lower(hidden) == Lower(path)) return -1;
    return Find(path);
}

// The same search, but hiddenByKept never hides a process; the call is logged with "afresh " in
// front.
inline int FakeProcessSnapshot::IndexOfPathAfresh(const std::wstring& path) const {
    machine_.lookups.push_back(L"afresh " + path);
    return Find(path);
}

// The attempt is journaled even when refused, and then false is returned. Otherwise the machine's
// process with the pid recorded at snapshot time is ended, while the snapshot's own list is left
// as it was, so indexes stay valid.
inline bool FakeProcessSnapshot::Terminate(int index) {
    machine_.journal.push_back(L"terminate " + list_.at(index).path);
    if (machine_.killsRefused) return false;
    machine_.End(list_.at(index).pid);
    return true;
}

// Only journals the change; the mask is not stored anywhere.
inline void FakeProcessSnapshot::SetAffinity(int index, uint32_t mask) {
    machine_.journal.push_back(L"affinity " + list_.at(index).path + L" " + std::to_wstring(mask));
}

} // namespace stvx::test
