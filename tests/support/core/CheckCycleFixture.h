// Whole check cycles over the fake machine and the fake main form (tests/support).
#pragma once

#include "core/CheckCycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/CycleState.h"
#include "core/MessageTable.h"
#include "core/QueryProtocol.h"
#include "core/RecordText.h"
#include "core/SettingsOptions.h"
#include "tests/support/core/FakeCycleShell.h"
#include "tests/support/core/FakeMachine.h"
#include "tests/support/core/ProgramState.h"

namespace stvx::test {

inline const std::string kSource(SourceQuery);
inline const std::string kDetails(DetailsQuery);

// Fresh options, texts and cycle state for each test; a list and the fake machine.
class CheckCycleFixture : public ::testing::Test {
  protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() { ResetCoreState(); }
    // For a table of cases in one test: fresh state, no servers, a new machine and shell.
    void StartOver() {
        Reset();
        list.Clear();
        machine = FakeMachine();
        shell = FakeCycleShell();
    }

    // A server at 10.0.0.<n+1>:27015+n, running unless told otherwise.
    TServerRecord& AddServer(const std::wstring& name, const std::wstring& exe,
                             bool running = true) {
        auto record = NewServerRecord();
        const int n = list.Count();
        SetFieldText(record->ServerName, name);
        SetFieldText(record->ExecutableFile, exe);
        SetFieldText(record->Parameters, L"-game cstrike +port " + std::to_wstring(27015 + n));
        const std::string ip = "10.0.0." + std::to_string(n + 1);
        std::copy(ip.begin(), ip.end(), record->IPAddress);
        record->Port = static_cast<uint16_t>(27015 + n);
        record->Priority = spHigh;
        record->AffinityMask = 3;
        if (running) machine.Run(exe);
        return *list.Get(list.Add(std::move(record)));
    }

    void Cycle() {
        CheckPass(list, machine, shell);
        TimeoutPass(list, machine, shell);
    }
    void Cycles(int n) {
        for (int i = 0; i < n; ++i)
            Cycle();
    }
    std::wstring Cell(int row, int column) const { return shell.rows.Cell(row, column); }
    int Count(const std::wstring& entry) const {
        return static_cast<int>(std::count(machine.journal.begin(), machine.journal.end(), entry));
    }

    TServerList list;
    FakeMachine machine;
    FakeCycleShell shell;
};

} // namespace stvx::test
