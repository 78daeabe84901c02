// Servers in a list with rows in step, on the fake machine and the fake main form of the
// server commands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MessageTable.h"
#include "core/RecordText.h"
#include "core/uTypes.h"
#include "tests/support/core/FakeCommandShell.h"
#include "tests/support/core/FakeMachine.h"

namespace stvx::test {

// A list of servers with rows in step, a fake machine and a fake form.
class CommandFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Messages().ResetToBuiltIn();
        shell.list = &list;
    }

    // Server `name` runs "C:\srv\<name>.exe" at 10.0.0.<n+1>, its row showing "Normal".
    TServerRecord& AddServer(const std::wstring& name, bool running = true) {
        auto record = NewServerRecord();
        const int n = list.Count();
        SetFieldText(record->ServerName, name);
        SetFieldText(record->ExecutableFile, Exe(name));
        SetFieldText(record->Parameters, L"-port " + std::to_wstring(27015 + n));
        const std::string ip = "10.0.0." + std::to_string(n + 1);
        std::copy(ip.begin(), ip.end(), record->IPAddress);
        record->Port = 27015;
        record->Priority = spHigh;
        record->AffinityMask = 3;
        if (running) machine.Run(Exe(name));
        shell.rows.rows.push_back(
            {name, L"", L"", L"", L"", L"Normal", L"Normal", L"de_dust2", L"3/16", L"0"});
        return *list.Get(list.Add(std::move(record)));
    }
    static std::wstring Exe(const std::wstring& name) { return L"C:\\srv\\" + name + L".exe"; }

    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (int i = 0; i < list.Count(); ++i)
            names.push_back(NameOf(*list.Get(i)));
        return names;
    }
    std::vector<std::wstring> RowNames() const {
        std::vector<std::wstring> names;
        for (const TServerRow& row : shell.rows.rows)
            names.push_back(row[colServerName]);
        return names;
    }

    TServerList list;
    FakeMachine machine;
    FakeCommandShell shell;
};

} // namespace stvx::test
