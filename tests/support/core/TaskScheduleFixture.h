// Whole task ticks over a fake clock, the shared fake machine and a fake main form whose
// saves go through the real list file code into memory.
#pragma once

#include "core/TaskSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/MessageTable.h"
#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "tests/support/core/FakeClock.h"
#include "tests/support/core/FakeMachine.h"
#include "tests/support/core/FakeTaskShell.h"
#include "tests/support/core/ProgramState.h"
#include "tests/support/core/ServerListFakes.h"

namespace stvx::test {

// An enabled entry; the other fields as a test sets them.
inline TTaskScheduleItem Entry(uint8_t dateType, uint8_t hour, uint8_t minute,
                               uint8_t operate = otRestart) {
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
    void SetUp() override {
        ResetCoreState();
        // Saves go through the real list file code into memory.
        shell.onSave = [this] { stvx::SaveServerList(list, files, kDir, ServerListFile); };
    }
    void TearDown() override { ResetCoreState(); }

    // A watched server "<name>" running "C:\<name>\hlds.exe"; restarts seen once.
    TServerRecord& AddServer(const std::wstring& name, bool running = true) {
        auto record = NewServerRecord();
        SetFieldText(record->ServerName, name);
        SetFieldText(record->ExecutableFile, Exe(name));
        SetFieldText(record->Parameters, L"-game cstrike +port 27015");
        record->Priority = spHigh;
        record->AffinityMask = 3;
        record->Restarts = 0;
        if (running) machine.Run(Exe(name));
        return *list.Get(list.Add(std::move(record)));
    }
    static std::wstring Exe(const std::wstring& name) { return L"C:\\" + name + L"\\hlds.exe"; }

    void Tick(const TClockTime& now) {
        clock.now = now;
        RunTaskScheduleTick(list, machine, shell, clock);
    }
    // Every minute of that day, at the given second.
    void TickEveryMinuteOf(int year, int month, int day, int second = 0) {
        for (int minute = 0; minute < 24 * 60; ++minute)
            Tick(At(year, month, day, minute / 60, minute % 60, second));
    }

    int Count(const std::wstring& entry) const {
        return int(std::count(machine.journal.begin(), machine.journal.end(), entry));
    }
    std::wstring Cell(int row, int column) const { return shell.rows.Cell(row, column); }

    TServerList list;
    FakeMachine machine;
    FakeFileSystem files;
    FakeTaskShell shell;
    FakeClock clock;
};

} // namespace stvx::test
