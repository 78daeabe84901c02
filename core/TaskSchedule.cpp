/*
 * Runs one tick of the task executor. RunTaskScheduleTick reads the clock once and hands each
 * server row, in list order, to one TTaskTick, which walks the row's four entries in order.
 * ComesDue decides for each entry and updates its Fired latch or its Enabled flag. RunEntry then
 * logs the operation and restarts, starts or stops the server through the machine and the shell.
 * The tick remembers whether an entry or a pause state changed, so the list is saved at most once,
 * after all rows.
 */
#include "core/TaskSchedule.h"

#include "core/DelphiFormat.h"
#include "core/MessageTable.h"
#include "core/RecordText.h"
#include "core/ServerActions.h"

namespace stvx {

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A minute as one number that orders like the date and time it stands for.
int64_t MinuteKey(int year, int month, int day, int hour, int minute) {
    // Each field below the year takes two decimal digits, so comparing keys compares year, month,
    // day, hour and minute in turn: year 1, month 2, day 3, 04:05 gives 102030405. int64_t holds
    // the keys of year 9999, which int32_t cannot.
    return ((((int64_t{year} * 100 + month) * 100 + day) * 100 + hour) * 100) + minute;
}

// Only a damaged list file holds an only-once entry that names no real minute.
bool IsValidOnceTime(const TTaskScheduleItem& item) {
    // The && chain checks Month before calling DaysInMonth, which indexes its table by month - 1.
    return item.Year >= 1 && item.Year <= 9999 && item.Month >= 1 && item.Month <= 12 &&
           item.Day >= 1 && item.Day <= DaysInMonth(item.Year, item.Month) && item.Hour <= 23 &&
           item.Minute <= 59;
}

class TTaskTick {
  public:
    TTaskTick(IMachine& machine, ITaskShell& shell, const TClockTime& now)
        : machine_(machine), shell_(shell), now_(now),
          nowKey_(MinuteKey(now.Year, now.Month, now.Day, now.Hour, now.Minute)),
          weekday_(now.IsoWeekday - 1) {}

    void RunServer(int row, TServerRecord& server) {
        for (int k = 0; k < kTaskCount; ++k)
            if (ComesDue(server.TaskSchedule[k])) RunEntry(row, server, k);
    }
    bool Changed() const { return changed_; }

  private:
    bool MatchesToday(const TTaskScheduleItem& item) const {
        switch (item.DateType) {
        case dtDaily:
            return true;
        case dtWeekly:
            return item.Day == weekday_;
        case dtMonthly:
            return item.Day == now_.Day;
        default:
            // Only-once entries and unknown date types land here; ComesDue then checks only-once
            // entries by date and never runs the unknown ones.
            return false;
        }
    }

    // Updates the entry's latch or its enabled flag as it comes due.
    bool ComesDue(TTaskScheduleItem& item) {
        if (!item.Enabled) return false;
        if (MatchesToday(item)) {
            if (item.Hour != now_.Hour || item.Minute != now_.Minute) {
                // Any other minute of a matching day clears the latch, so the entry can fire again
                // at its next matching minute.
                item.Fired = 0;
                return false;
            }
            // Ticks come once a second: the first tick of the minute sets the latch, and the later
            // ticks of that minute find it set.
            if (item.Fired) return false;
            item.Fired = 1;
            return true;
        }
        if (item.DateType != dtOnlyOnce) return false;
        // An entry that names no real minute can never come due; it stays as it is, still
        // enabled, so that the user sees and corrects it in the task list.
        if (!IsValidOnceTime(item)) return false;
        // An entry is due at any tick at or after its minute, so a missed minute still fires
        // later: key 102030405 fires when now is 102030406.
        if (MinuteKey(item.Year, item.Month, item.Day, item.Hour, item.Minute) > nowKey_)
            return false;
        // It is disabled rather than latched, so it never runs again, and changed_ makes the tick
        // save that.
        item.Enabled = 0;
        changed_ = true;
        return true;
    }

    static bool HeldByPlayers(const TServerRecord& server, const TTaskScheduleItem& item) {
        // With the flag set and PlayersLimit 5, five players hold the task back and four let it
        // run.
        return item.IgnoreByPlayers && server.Players >= item.PlayersLimit;
    }

    // The task's line comes first, so that a refused kill or start is the last word.
    void RunEntry(int row, TServerRecord& server, int k) {
        const TTaskScheduleItem& item = server.TaskSchedule[k];
        // A paused server is not restarted. A start is never held back by players. The last branch
        // takes otStop and every other operate type.
        if (item.OperateType == otRestart) {
            if (server.Paused || HeldByPlayers(server, item)) return;
            Log(server, k, Msg::OperateRestart);
            Restart(row, server);
        } else if (item.OperateType == otStart) {
            Log(server, k, Msg::OperateStartMonitor);
            server.Paused = 0;
            changed_ = true;
            StartIfStopped(row, server);
        } else {
            if (HeldByPlayers(server, item)) return;
            Log(server, k, Msg::OperateStopMonitor);
            Stop(row, server);
        }
    }

    void Restart(int row, TServerRecord& server) {
        const std::wstring exe = ExecutableOf(server);
        // When ServerEnded answers false for the kill's result, the restart ends here, and the
        // server is neither watched anew nor started.
        if (!ServerEnded(shell_, server, machine_.KillProcessByPath(exe))) return;
        machine_.Sleep(kRestartPause);
        RestartWatch(server);
        ShowRestarting(shell_.Rows(), row, server);
        StartServer(machine_, shell_, server, exe);
    }

    void StartIfStopped(int row, TServerRecord& server) {
        const std::wstring exe = ExecutableOf(server);
        // A running process is left alone. Otherwise Restarts counts this start, so the -1 that
        // Stop leaves becomes 0.
        if (machine_.IsProcessRunning(exe)) return;
        // Wraps like the 32-bit counter it is instead of overflowing.
        server.Restarts = static_cast<int32_t>(static_cast<uint32_t>(server.Restarts) + 1u);
        RestartWatch(server);
        ShowRestarting(shell_.Rows(), row, server);
        StartServer(machine_, shell_, server, exe);
    }

    void Stop(int row, TServerRecord& server) {
        // The kill's result is not checked: the record is paused and its row cleared either way.
        machine_.KillProcessByPath(ExecutableOf(server));
        changed_ = true;
        server.Paused = 1;
        server.TimeoutCount = 0;
        server.LostCount = 0;
        server.Restarts = -1;
        server.Players = 0;
        IServerRows& rows = shell_.Rows();
        rows.SetCell(row, colProcessStatus, MsgText(Msg::PausedMonitor));
        rows.SetCell(row, colNetworkStatus, MsgText(Msg::PausedMonitor));
        for (int column : {colMap, colPlayers, colRestarts})
            rows.SetCell(row, column, kEmptyCell);
    }

    void Log(const TServerRecord& server, int k, Msg operation) {
        shell_.AddServerLog(NameOf(server), Format(kTaskLogFormat, {shell_.TaskListCaption(), k + 1,
                                                                    MsgText(operation)}));
    }

    IMachine& machine_;
    ITaskShell& shell_;
    const TClockTime now_;
    const int64_t nowKey_;
    const int weekday_;
    bool changed_ = false;
};

} // namespace

void RunTaskScheduleTick(TServerList& list, IMachine& machine, ITaskShell& shell,
                         const ILocalClock& clock) {
    // The clock is read once, so every entry in this tick is compared with the same minute.
    TTaskTick tick(machine, shell, clock.Now());
    for (int row = 0; row < list.Count(); ++row)
        tick.RunServer(row, *list.Get(row));
    if (tick.Changed()) shell.SaveServerList();
}

} // namespace stvx
