// Check passes of the real main form over running fake servers: a pass over servers whose
// state did not change sends the list view and the status bar nothing, and what does
// change shows at once, also after rows were moved, deleted or added.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/CycleState.h"
#include "core/MessageTable.h"
#include "core/RecordText.h"
#include "core/ServerRows.h"
#include "core/SettingsOptions.h"
#include "core/uTypes.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/win/ProgramState.h"

namespace stvx::test {
namespace {

class SteadyPass : public testing::Test {
  protected:
    void SetUp() override {
        Form();
        test::ResetCoreState();
        ProcessCheckTimes = 2;
        ServerList->Clear();
        Form().lvServerList->ClearRows();
        for (auto& server : servers)
            ASSERT_TRUE(server.Start(L""));
        for (int i = 0; i < static_cast<int>(servers.size()); ++i)
            List(i);
        SortServerIndex(*ServerList);
    }
    void TearDown() override {
        ServerList->Clear();
        Form().lvServerList->ClearRows();
        test::ResetCoreState();
    }

    // Server i listed at the end with its row as a loaded list shows it.
    void List(int i) {
        auto record = NewServerRecord();
        const std::wstring name = L"server " + std::to_wstring(i);
        SetFieldText(record->ServerName, name);
        SetFieldText(record->ExecutableFile, servers[i].ExePath());
        std::memcpy(record->IPAddress, "127.0.0.1", 9);
        record->Port = servers[i].Port();
        ServerList->Add(std::move(record));
        const int row = Form().lvServerList->AddRow(name);
        Form().lvServerList->SetCell(row, colExecutableFile, servers[i].ExePath());
    }

    // One check pass, the answers of the running servers, and the timeout pass. Counts
    // what the list view and the status bar receive during the two passes' own calls.
    void Cycle() {
        ReceivedMessages rows(Form().lvServerList->Handle());
        ReceivedMessages status(Form().stsbSelfTest->Handle());
        Form().timerCircleCheckTimer(nullptr);
        passMessages = rows.all + status.all;
        ASSERT_TRUE(test::PumpUntil(
            [] {
                for (int i = 0; i < ServerList->Count(); ++i)
                    if (ServerList->Get(i)->QueryPending) return false;
                return !SelfTestPending;
            },
            10000))
            << "answers and the self-test's echo";
        rows.all = status.all = 0;
        Form().timerCheckTimeOutTimer(nullptr);
        passMessages += rows.all + status.all;
        textWrites = rows.textWrites + status.textWrites;
    }

    // Each row shows its own server, running and answering.
    void ExpectRowsOf(const std::vector<int>& order, const char* step) {
        ASSERT_EQ(Form().lvServerList->RowCount(), static_cast<int>(order.size())) << step;
        for (int row = 0; row < static_cast<int>(order.size()); ++row) {
            EXPECT_EQ(ShownCell(row, colServerName), L"server " + std::to_wstring(order[row]))
                << step;
            EXPECT_EQ(ShownCell(row, colExecutableFile), servers[order[row]].ExePath()) << step;
            EXPECT_EQ(ShownCell(row, colProcessStatus), MsgText(Msg::Normal)) << step;
            EXPECT_EQ(ShownCell(row, colNetworkStatus), MsgText(Msg::Normal)) << step;
            EXPECT_EQ(ShownCell(row, colRestarts), L"0") << step;
        }
    }

    std::array<fakesrv::FakeServer, 3> servers;
    int passMessages = 0;
    int textWrites = 0;
};

TEST_F(SteadyPass, UnchangedServersSendNothingAndChangesShowAtOnce) {
    Cycle();
    ExpectRowsOf({0, 1, 2}, "first cycle");
    EXPECT_EQ(Form().stsbSelfTest->SimpleText(), MsgText(Msg::NetworkStatusNormal));
    for (int steady = 0; steady < 2; ++steady) {
        Cycle();
        EXPECT_EQ(passMessages, 0) << "nothing sent by the passes themselves";
        EXPECT_EQ(textWrites, 0) << "no cell or status text rewritten";
    }

    // A drag, a delete and a new server: the next pass leaves every row as it shows.
    ServerList->Insert(2, ServerList->Extract(0));
    Form().lvServerList->MoveRow(0, 2);
    SortServerIndex(*ServerList);
    Cycle();
    ExpectRowsOf({1, 2, 0}, "moved");
    ServerList->Delete(1);
    Form().lvServerList->DeleteRow(1);
    SortServerIndex(*ServerList);
    Cycle();
    ExpectRowsOf({1, 0}, "deleted");
    List(2);
    SortServerIndex(*ServerList);
    Cycle();
    ExpectRowsOf({1, 0, 2}, "added");
    Cycle();
    EXPECT_EQ(textWrites, 0) << "steady again";

    // The server of the middle row ends: its row says so at the next pass.
    ASSERT_TRUE(TerminateProcess(servers[0].Process(), 0));
    ASSERT_TRUE(servers[0].WaitExit(5000));
    Form().timerCircleCheckTimer(nullptr);
    EXPECT_EQ(ShownCell(1, colProcessStatus), FormatMsg(Msg::Lost, 1, 2));
    EXPECT_EQ(ShownCell(1, colNetworkStatus), kEmptyCell);
    EXPECT_EQ(ShownCell(0, colProcessStatus), MsgText(Msg::Normal));
    EXPECT_EQ(Form().lvServerList->Cell(1, colProcessStatus), FormatMsg(Msg::Lost, 1, 2));
}

} // namespace
} // namespace stvx::test
