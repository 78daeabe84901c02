// Whole task ticks over a fake clock, the shared fake machine and a fake main form whose
// saves go through the real list file code into memory.
#pragma once

#include "core/TaskSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/MessageTable.h"
#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "tests/support/core/FakeMachine.h"
#include "tests/support/core/FakeRows.h"
#include "tests/support/core/ProgramState.h"
#include "tests/unit/core/ServerListFakes.h"

namespace taskfake {

using namespace stvx;

using test::kDir;

// Runs whole task schedule ticks against fakes. FakeClock supplies the time, test::FakeMachine
// records kills, sleeps and starts in its journal, and FakeShell stands in for the main form: it
// collects log lines, counts saves and writes the server list through the real list file code into
// an in-memory file system. A test adds servers with AddServer, fills their TaskSchedule entries
// with Entry or Once, then calls Tick or TickEveryMinuteOf. Core state is reset before and after
// each test.
struct FakeClock : ILocalClock {
    TClockTime now;
    TClockTime Now() const override { return now; }
};

// A reading of the clock; the weekday follows from the date.
inline TClockTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    using namespace std::chrono;
    // For example, 2026-04-06 gives iso_encoding 1, a Monday, since ISO counts Monday as 1 up to
    // Sunday as 7.
    const sys_days date{std::chrono::year{year} / month / day};
    const unsigned iso = weekday{date}.iso_encoding();
    return {uint16_t(year),   uint16_t(month),  uint16_t(day), uint16_t(hour),
            uint16_t(minute), uint16_t(second), uint8_t(iso)};
}

struct FakeShell : ITaskShell {
    explicit FakeShell(TServerList& list) : list(list) {}
    TServerList& list;
    test::FakeRows rows;
    test::FakeFileSystem files;
    std::vector<std::wstring> log;
    // Tests compare this to the expected number of saves, at most one per tick.
    int saves = 0;
    // Logged lines read "<name>: <caption>(<entry number>#): <operation>", so changing this
    // changes every expected log line.
    std::wstring caption = L"Task schedule";

    IServerRows& Rows() override { return rows; }
    void AddServerLog(const std::wstring& name, const std::wstring& message) override {
        log.push_back(name + L": " + message);
    }
    void SaveServerList() override {
        // Qualified, because inside this member an unqualified SaveServerList would find the
        // member itself and recurse.
        ++saves;
        stvx::SaveServerList(list, files, kDir, ServerListFile);
    }
    std::wstring TaskListCaption() override { return caption; }
};

// An enabled entry; the other fields as a test sets them.
inline TTaskScheduleItem Entry(uint8_t dateType, uint8_t hour, uint8_t minute,
                               uint8_t operate = otRestart) {
    // Value-initialised, so Fired, the date, the player limit and the reserved bytes all start at
    // zero.
    TTaskScheduleItem item{};
    item.Enabled = 1;
    item.DateType = dateType;
    item.Hour = hour;
    item.Minute = minute;
    item.OperateType = operate;
    return item;
}

inline TTaskScheduleItem Once(int year, int month, int day, int hour, int minute,
                              uint8_t operate = otRestart) {
    TTaskScheduleItem item = Entry(dtOnlyOnce, uint8_t(hour), uint8_t(minute), operate);
    item.Year = uint16_t(year);
    item.Month = uint8_t(month);
    item.Day = uint8_t(day);
    return item;
}

class TaskFixture : public ::testing::Test {
  protected:
    // Resetting before and after each test keeps message-table changes such as a translated
    // operation name from leaking into other tests.
    void SetUp() override { test::ResetCoreState(); }
    void TearDown() override { test::ResetCoreState(); }

    // A watched server "<name>" running "C:\<name>\hlds.exe"; restarts seen once.
    TServerRecord& AddServer(const std::wstring& name, bool running = true) {
        auto record = NewServerRecord();
        SetFieldText(record->ServerName, name);
        SetFieldText(record->ExecutableFile, Exe(name));
        SetFieldText(record->Parameters, L"-game cstrike +port 27015");
        record->Priority = spHigh;
        record->AffinityMask = 3;
        record->Restarts = 0;
        // A stopped server gets no process, so starts and kills can be told apart in the journal.
        if (running) machine.Run(Exe(name));
        return *list.Get(list.Add(std::move(record)));
    }
    static std::wstring Exe(const std::wstring& name) { return L"C:\\" + name + L"\\hlds.exe"; }

    void Tick(const TClockTime& now) {
        // The clock must be set before the tick, because the tick reads the time through it.
        clock.now = now;
        RunTaskScheduleTick(list, machine, shell, clock);
    }
    // Every minute of that day, at the given second.
    void TickEveryMinuteOf(int year, int month, int day, int second = 0) {
        // Makes 1440 ticks; for example, minute 125 gives hour 2, minute 5.
        for (int minute = 0; minute < 24 * 60; ++minute)
            Tick(At(year, month, day, minute / 60, minute % 60, second));
    }

    int Count(const std::wstring& entry) const {
        return int(std::count(machine.journal.begin(), machine.journal.end(), entry));
    }
    std::wstring Cell(int row, int column) const { return shell.rows.Cell(row, column); }

    TServerList list;
    test::FakeMachine machine;
    // Declared after list, because members are built in declaration order and the shell keeps a
    // reference to the list.
    FakeShell shell{list};
    FakeClock clock;
};

} // namespace taskfake
