#include "core/CheckCycle.h"

#include <string>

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
    TCheckPass(TServerList& List, IMachine& Machine, ICycleShell& Shell,
               IProcessSnapshot& Processes, IConsoleSnapshot& Consoles)
        : FList(List), FMachine(Machine), FShell(Shell), FProcesses(Processes),
          FConsoles(Consoles) {}

    void Run() {
        SelfTestPending = true;
        StartsThisCycle = 0;
        ChallengesAnswered.clear();
        FShell.SendSelfTest();
        LookForDialog();
        const int count = FList.Count();
        for (int row = 0; row < count; ++row)
            RunDroppingErrors([&] { CheckServer(row, *FList.Get(row)); });
    }

  private:
    void LookForDialog() {
        FDialog = FMachine.FindFatalErrorDialog();
        FDialogPath = FDialog != 0 ? FMachine.WindowProcessPath(FDialog) : std::wstring();
        FHandled = FDialog == 0;
    }

    // The first server whose executable owns the dialog takes it, paused or not. A dialog
    // whose process path could not be read belongs to no server.
    bool TakesDialog(const TServerRecord& server) {
        if (FHandled || FDialogPath.empty()) return false;
        if (!FMachine.SamePath(ExecutableOf(server), FDialogPath)) return false;
        FHandled = true;
        return true;
    }

    void CheckServer(int row, TServerRecord& server) {
        if (server.Paused) {
            TakesDialog(server); // a paused server's dialog stays open
            return;
        }
        const int index = FProcesses.IndexOfPath(ExecutableOf(server));
        if (TakesDialog(server) && HasStartBudget()) {
            RestartFatal(row, server, index);
            return;
        }
        if (index < 0)
            ProcessMissing(row, server);
        else
            ProcessRunning(row, server, index);
    }

    std::wstring DialogText() {
        TWindowId child = FMachine.NextStaticChild(FDialog, 0);
        if (child != 0 && FMachine.WindowTextLength(child) == 0)
            child = FMachine.NextStaticChild(FDialog, child);
        return child != 0 ? FMachine.WindowText(child) : std::wstring();
    }

    void RestartFatal(int row, TServerRecord& server, int index) {
        const std::wstring text = DialogText();
        FMachine.CloseWindow(FDialog);
        FMachine.Sleep(kRestartPause);
        const bool killed =
            index >= 0 ? FProcesses.Terminate(index) : FMachine.KillProcessByPath(FDialogPath);
        if (!ServerEnded(FShell, server, killed)) return;
        FMachine.Sleep(kRestartPause);
        ++StartsThisCycle;
        ++server.Restarts;
        RestartWatch(server);
        ShowRestarting(FShell.Rows(), row, server);
        FShell.AddServerLog(NameOf(server),
                            Format(kRestartLogDetailFormat, MsgText(Msg::Restarting),
                                   MsgText(Msg::Reason), MsgText(Msg::FatalError), text));
        // The dialog's own path: the file that really crashed, whatever name the list uses.
        StartServer(FMachine, FShell, server, FDialogPath);
    }

    void ProcessMissing(int row, TServerRecord& server) {
        server.QueryPending = 0;
        server.TimeoutCount = 0;
        ShowNoAnswer(FShell.Rows(), row);
        ++server.LostCount;
        if (!HasStartBudget() || server.LostCount <= ProcessCheckTimes) {
            FShell.Rows().SetCell(row, colProcessStatus,
                                  FormatMsg(Msg::Lost, server.LostCount, ProcessCheckTimes));
            return;
        }
        ++StartsThisCycle;
        server.LostCount = 0;
        ++server.Restarts;
        ShowRestarting(FShell.Rows(), row, server);
        // A server never seen running in this run went from -1 to 0: its first start.
        FShell.AddServerLog(NameOf(server),
                            server.Restarts > 0
                                ? Format(kRestartLogFormat, MsgText(Msg::Restarting),
                                         MsgText(Msg::Reason), MsgText(Msg::ProcessLost))
                                : MsgText(Msg::StartingServer));
        StartServer(FMachine, FShell, server, ExecutableOf(server));
    }

    void ProcessRunning(int row, TServerRecord& server, int index) {
        FProcesses.SetAffinity(index, server.AffinityMask);
        server.LostCount = 0;
        if (server.Restarts < 0) {
            server.Restarts = 0;
            FShell.Rows().SetCell(row, colRestarts, L"0");
        }
        FShell.Rows().SetCell(row, colProcessStatus, MsgText(Msg::Normal));
        const TWindowId console = FConsoles.WindowOfProcess(FProcesses.ProcessId(index));
        if (console != 0) {
            FMachine.SetWindowTitle(console, NameOf(server));
            if (server.HideServer) FMachine.HideWindow(console);
        }
        server.QueryPending = 1;
        SendQueries(FShell, server);
    }

    TServerList& FList;
    IMachine& FMachine;
    ICycleShell& FShell;
    IProcessSnapshot& FProcesses;
    IConsoleSnapshot& FConsoles;
    TWindowId FDialog = 0;
    std::wstring FDialogPath;
    bool FHandled = true;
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

void CheckPass(TServerList& List, IMachine& Machine, ICycleShell& Shell) {
    Shell.DisableTimer(TCycleTimer::Check);
    try {
        // The snapshots live for this pass only and are released on every path.
        const auto processes = Machine.TakeProcessSnapshot();
        const auto consoles = Machine.TakeConsoleSnapshot();
        TCheckPass(List, Machine, Shell, *processes, *consoles).Run();
    } catch (...) {
        // Monitoring must not stop: the rest of this pass is skipped, the cycle goes on.
    }
    Shell.ArmTimer(TCycleTimer::TimeOut, kTimeOutPassDelay);
}

void TimeoutPass(TServerList& List, IMachine& Machine, ICycleShell& Shell) {
    Shell.DisableTimer(TCycleTimer::TimeOut);
    try {
        if (SelfTestPending) RunDroppingErrors([&] { Shell.EvaluateSelfTest(); });
        const int count = List.Count();
        for (int row = 0; row < count; ++row) {
            TServerRecord& server = *List.Get(row);
            if (!server.Paused && server.QueryPending)
                RunDroppingErrors([&] { CheckTimeout(Machine, Shell, row, server); });
        }
    } catch (...) {
        // Monitoring must not stop: the rest of this pass is skipped, the cycle goes on.
    }
    Shell.ArmTimer(TCycleTimer::Check, CheckTimerInterval());
}

} // namespace stvx
