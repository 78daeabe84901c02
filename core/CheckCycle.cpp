#include "core/CheckCycle.h"

#include <optional>
#include <string>
#include <vector>

#include "core/CheckCycleQueries.h"
#include "core/CycleState.h"
#include "core/DelphiFormat.h"
#include "core/MessageTable.h"
#include "core/RecordText.h"
#include "core/ServerActions.h"
#include "core/SettingsOptions.h"

namespace stvx {

namespace {

bool HasStartBudget() {
    return StartsThisCycle < MaxStartCount;
}

// Each server, and the self-test, is checked on its own: whatever fails for one of them
// (out of memory, a fault of the machine) must not keep the others from being watched.
template <typename F> void RunDroppingErrors(F work) {
    try {
        work();
    } catch (...) {
        // Dropped on purpose: the next pass looks at this server again.
    }
}

// One check pass over the list, with the snapshots and the fatal-error dialog it found.
class TCheckPass {
  public:
    TCheckPass(TServerList& list, IMachine& machine, ICycleShell& shell,
               IProcessSnapshot& processes, IConsoleSnapshot& consoles)
        : list_(list), machine_(machine), shell_(shell), processes_(processes),
          consoles_(consoles) {}

    void Run() {
        SelfTestPending = true;
        StartsThisCycle = 0;
        ChallengesAnswered.clear();
        shell_.SendSelfTest();
        LookForDialog();
        LookUpServers();
        const int count = list_.Count();
        for (int row = 0; row < count; ++row)
            RunDroppingErrors([&] { CheckServer(row, *list_.Get(row)); });
    }

  private:
    // Every lookup comes first, so that the misses to be looked up again with the
    // processes' files read anew share one reading, made after every server's file was read.
    void LookUpServers() {
        const int count = list_.Count();
        lookups_.assign(count, std::nullopt);
        for (int row = 0; row < count; ++row) {
            const TServerRecord& server = *list_.Get(row);
            if (!server.Paused)
                RunDroppingErrors(
                    [&] { lookups_[row] = processes_.IndexOfPath(ExecutableOf(server)); });
        }
    }

    void LookForDialog() {
        dialog_ = machine_.FindFatalErrorDialog();
        dialogPath_ = dialog_ != 0 ? machine_.WindowProcessPath(dialog_) : std::wstring();
        handled_ = dialog_ == 0;
    }

    // The first server whose executable owns the dialog takes it, paused or not. A dialog
    // whose process path could not be read belongs to no server.
    bool TakesDialog(const TServerRecord& server) {
        if (handled_ || dialogPath_.empty()) return false;
        if (!machine_.SamePath(ExecutableOf(server), dialogPath_)) return false;
        handled_ = true;
        return true;
    }

    void CheckServer(int row, TServerRecord& server) {
        if (server.Paused) {
            TakesDialog(server); // a paused server's dialog stays open
            return;
        }
        // A failed lookup leaves the server to the next pass.
        if (!lookups_[row]) return;
        int index = *lookups_[row];
        if (TakesDialog(server) && HasStartBudget()) {
            RestartFatal(row, server, index);
            return;
        }
        if (index < 0) index = LookUpMissAgain(server);
        if (index < 0)
            ProcessMissing(row, server);
        else
            ProcessRunning(row, server, index);
    }

    std::wstring DialogText() {
        TWindowId child = machine_.NextStaticChild(dialog_, 0);
        if (child != 0 && machine_.WindowTextLength(child) == 0)
            child = machine_.NextStaticChild(dialog_, child);
        return child != 0 ? machine_.WindowText(child) : std::wstring();
    }

    void RestartFatal(int row, TServerRecord& server, int index) {
        const std::wstring text = DialogText();
        machine_.CloseWindow(dialog_);
        machine_.Sleep(kRestartPause);
        const bool killed =
            index >= 0 ? processes_.Terminate(index) : machine_.KillProcessByPath(dialogPath_);
        if (!ServerEnded(shell_, server, killed)) return;
        machine_.Sleep(kRestartPause);
        ++StartsThisCycle;
        ++server.Restarts;
        RestartWatch(server);
        ShowRestarting(shell_.Rows(), row, server);
        shell_.AddServerLog(NameOf(server),
                            Format(kRestartLogDetailFormat, MsgText(Msg::Restarting),
                                   MsgText(Msg::Reason), MsgText(Msg::FatalError), text));
        // The dialog's own path: the file that really crashed, whatever name the list uses.
        StartServer(machine_, shell_, server, dialogPath_);
    }

    // The snapshot's lookup may miss a running server on what it kept of the processes'
    // files from earlier passes. A miss that changes anything (a server no longer counted
    // running, or started) is looked up again over the files read anew; one counted
    // missing already stays so until it is due to start, at no cost.
    int LookUpMissAgain(const TServerRecord& server) {
        const bool firstMiss = server.LostCount == 0;
        const bool startDue = HasStartBudget() && server.LostCount >= ProcessCheckTimes;
        if (!firstMiss && !startDue) return -1;
        return processes_.IndexOfPathAfresh(ExecutableOf(server));
    }

    void ProcessMissing(int row, TServerRecord& server) {
        server.QueryPending = 0;
        server.TimeoutCount = 0;
        ShowNoAnswer(shell_.Rows(), row);
        ++server.LostCount;
        if (!HasStartBudget() || server.LostCount <= ProcessCheckTimes) {
            shell_.Rows().SetCell(row, colProcessStatus,
                                  FormatMsg(Msg::Lost, server.LostCount, ProcessCheckTimes));
            return;
        }
        ++StartsThisCycle;
        server.LostCount = 0;
        ++server.Restarts;
        ShowRestarting(shell_.Rows(), row, server);
        // A server never seen running in this run went from -1 to 0: its first start.
        shell_.AddServerLog(NameOf(server),
                            server.Restarts > 0
                                ? Format(kRestartLogFormat, MsgText(Msg::Restarting),
                                         MsgText(Msg::Reason), MsgText(Msg::ProcessLost))
                                : MsgText(Msg::StartingServer));
        StartServer(machine_, shell_, server, ExecutableOf(server));
    }

    void ProcessRunning(int row, TServerRecord& server, int index) {
        processes_.SetAffinity(index, server.AffinityMask);
        server.LostCount = 0;
        if (server.Restarts < 0) {
            server.Restarts = 0;
            shell_.Rows().SetCell(row, colRestarts, L"0");
        }
        shell_.Rows().SetCell(row, colProcessStatus, MsgText(Msg::Normal));
        const TWindowId console = consoles_.WindowOfProcess(processes_.ProcessId(index));
        if (console != 0) {
            machine_.SetWindowTitle(console, NameOf(server));
            if (server.HideServer) machine_.HideWindow(console);
        }
        server.QueryPending = 1;
        SendQueries(shell_, server);
    }

    TServerList& list_;
    IMachine& machine_;
    ICycleShell& shell_;
    IProcessSnapshot& processes_;
    IConsoleSnapshot& consoles_;
    std::vector<std::optional<int>> lookups_; // by row; nothing: paused, or the lookup failed
    TWindowId dialog_ = 0;
    std::wstring dialogPath_;
    bool handled_ = true;
};

void CheckTimeout(IMachine& machine, ICycleShell& shell, int row, TServerRecord& server) {
    ++server.TimeoutCount;
    if (!HasStartBudget() || server.TimeoutCount <= NetworkCheckTimes) {
        shell.Rows().SetCell(row, colNetworkStatus,
                             FormatMsg(Msg::Timeout, server.TimeoutCount, NetworkCheckTimes));
        return;
    }
    const std::wstring exe = ExecutableOf(server);
    // A refused kill is tried again by the next timeout pass.
    if (!ServerEnded(shell, server, machine.KillProcessByPath(exe))) return;
    machine.Sleep(kRestartPause);
    ++StartsThisCycle;
    ++server.Restarts;
    // The answer stays awaited: the next check pass sets it anew.
    RestartWatch(server, TAwaitedAnswer::Keep);
    ShowRestarting(shell.Rows(), row, server);
    shell.AddServerLog(NameOf(server),
                       Format(kRestartLogFormat, MsgText(Msg::Restarting), MsgText(Msg::Reason),
                              MsgText(Msg::NoNetworkResponse)));
    StartServer(machine, shell, server, exe);
}

} // namespace

uint32_t CheckTimerInterval() {
    return CheckInterval * 1000 - 1000;
}

void CheckPass(TServerList& list, IMachine& machine, ICycleShell& shell) {
    shell.DisableTimer(TCycleTimer::Check);
    try {
        // The snapshots live for this pass only and are released on every path.
        const auto processes = machine.TakeProcessSnapshot();
        const auto consoles = machine.TakeConsoleSnapshot();
        TCheckPass(list, machine, shell, *processes, *consoles).Run();
    } catch (...) {
        // Monitoring must not stop: the rest of this pass is skipped, the cycle goes on.
    }
    shell.ArmTimer(TCycleTimer::TimeOut, kTimeOutPassDelay);
}

void TimeoutPass(TServerList& list, IMachine& machine, ICycleShell& shell) {
    shell.DisableTimer(TCycleTimer::TimeOut);
    try {
        if (SelfTestPending) RunDroppingErrors([&] { shell.EvaluateSelfTest(); });
        const int count = list.Count();
        for (int row = 0; row < count; ++row) {
            TServerRecord& server = *list.Get(row);
            if (!server.Paused && server.QueryPending)
                RunDroppingErrors([&] { CheckTimeout(machine, shell, row, server); });
        }
    } catch (...) {
        // Monitoring must not stop: the rest of this pass is skipped, the cycle goes on.
    }
    shell.ArmTimer(TCycleTimer::Check, CheckTimerInterval());
}

} // namespace stvx
