// Show/Hide Server and the boss key's consoles, on the fake machine: which servers' consoles
// are shown or hidden, and which flags change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RecordText.h"
#include "core/ServerConsoles.h"
#include "tests/support/core/FakeMachine.h"

namespace stvx::test {
namespace {

// Three servers: Alpha and Gamma run with a console, Beta does not run. Gamma is marked
// hidden.
class ServerConsoles : public testing::Test {
  protected:
    void SetUp() override {
        for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma"}) {
            auto record = NewServerRecord();
            SetFieldText(record->ServerName, name);
            SetFieldText(record->ExecutableFile, std::wstring(L"C:\\") + name + L"\\hlds.exe");
            list.Add(std::move(record));
        }
        list.Get(2)->HideServer = 1;
        alpha = Console(machine.Run(L"C:\\Alpha\\hlds.exe"));
        gamma = Console(machine.Run(L"c:\\gamma\\HLDS.EXE"));
    }
    std::wstring Console(uint32_t pid) { return std::to_wstring(machine.consoles.at(pid)); }

    TServerList list;
    FakeMachine machine;
    std::wstring alpha, gamma;
};

TEST_F(ServerConsoles, HidingAndShowingSelectedServersSetsTheirFlagsAndTheirConsoles) {
    SetServersHidden(list, {0, 1}, true, machine);
    EXPECT_EQ(machine.journal, std::vector<std::wstring>{L"hide " + alpha});
    EXPECT_EQ(list.Get(0)->HideServer, 1);
    EXPECT_EQ(list.Get(1)->HideServer, 1); // no process: the flag alone

    machine.journal.clear();
    SetServersHidden(list, {0, 2}, false, machine);
    EXPECT_EQ(machine.journal, (std::vector<std::wstring>{L"show " + alpha, L"show " + gamma}));
    EXPECT_EQ(list.Get(0)->HideServer, 0);
    EXPECT_EQ(list.Get(1)->HideServer, 1); // not selected
    EXPECT_EQ(list.Get(2)->HideServer, 0);
}

TEST_F(ServerConsoles, TheBossKeyHidesEveryConsoleAndShowsOnlyThoseNotMarkedHidden) {
    ShowServerConsoles(list, false, machine);
    EXPECT_EQ(machine.journal, (std::vector<std::wstring>{L"hide " + alpha, L"hide " + gamma}));

    machine.journal.clear();
    ShowServerConsoles(list, true, machine);
    EXPECT_EQ(machine.journal, std::vector<std::wstring>{L"show " + alpha});
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Get(i)->HideServer, i == 2 ? 1 : 0) << i; // flags untouched
}

} // namespace
} // namespace stvx::test
