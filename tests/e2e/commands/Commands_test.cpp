// The server commands driven from outside as a user drives them: stvx.exe in a temporary
// program folder watching fake servers; a right click on a row opens the popup menu, an
// item is chosen by its key, and the question box is answered by a click on its button.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RecordText.h"
#include "core/uTypes.h"
#include "win/Handles.h"
#include "process/uProcess.h"
#include "tests/e2e/support/Input.h"
#include "tests/e2e/support/ProgramTest.h"
#include "tests/e2e/support/ProgramWindows.h"
#include "tests/e2e/support/RemoteListView.h"
#include "tests/support/win/ListViewText.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "tests/support/win/MessageBoxes.h"

namespace stvx::test {
namespace {

// A check pass every 8 s or so: a new server is started by the second pass after it was
// added, and a row's fresh texts stay long enough to be read.
constexpr DWORD kWait = 45000;

std::vector<TServerRecord> SavedRecords(const std::wstring& folder) {
    std::vector<TServerRecord> records;
    UniqueFileHandle file(CreateFileW((folder + L"stvx.l24").c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
    TServerRecord record;
    DWORD read = 0;
    while (file && ReadFile(file.get(), &record, sizeof record, &read, nullptr) &&
           read == sizeof record)
        records.push_back(record);
    return records;
}

struct Server {
    std::wstring name, exe;
    uint16_t port;
};

class Commands : public ProgramTest {
  protected:
    void SetUp() override {
        for (const wchar_t* name : {L"Alpha", L"Bravo", L"Charlie"}) {
            const std::wstring sub = folder_.Path() + name;
            CreateDirectoryW(sub.c_str(), nullptr);
            servers_.push_back(
                {name, fakesrv::CopyFakeServer(sub, L"hlds.exe"), fakesrv::FreeUdpPort()});
            serverPorts_.push_back(servers_.back().port);
        }
        // Alpha and Bravo are listed; Charlie is ready to be added.
        ASSERT_TRUE(WriteServerList(folder_.Path(),
                                    {{servers_[0].name, servers_[0].exe, Params(servers_[0])},
                                     {servers_[1].name, servers_[1].exe, Params(servers_[1])}}));
        WriteSettings(
            folder_.Path(),
            {{L"CheckInterval", L"8"}, {L"ProcessCheckTimes", L"1"}, {L"EnableBoost", L"0"}});
        StartProgram();
        main_ = WaitForWindow(program_->Id(), kMainClass, kMainCaption);
        ASSERT_NE(main_, nullptr);
        list_ = FindDescendant(main_, WC_LISTVIEWW);
        ASSERT_NE(list_, nullptr);
    }

    // Right click on the row, then the item's key in the popup menu.
    bool OpenMenuAndChoose(int row, WORD itemKey) {
        RightClick(ListViewRowPoint(list_, row));
        if (!WaitForWindow(program_->Id(), L"#32768", nullptr)) return false;
        PressKey(itemKey);
        return true;
    }
    // The same, then the question box it asks.
    HWND ChooseOnRow(int row, WORD itemKey) {
        if (!OpenMenuAndChoose(row, itemKey)) return nullptr;
        return WaitForWindow(program_->Id(), L"#32770", L"Stavrix");
    }

    static std::wstring Params(const Server& s) {
        return L"+ip 127.0.0.1 -port " + std::to_wstring(s.port);
    }

    std::wstring Cell(int row, int column) const { return ListViewCell(list_, row, column); }
    bool WaitForCell(int row, int column, const std::wstring& text) {
        return WaitFor([&] { return Cell(row, column) == text; }, kWait);
    }
    bool WaitForRows(int rows) {
        return WaitFor([&] { return ControlRowCount(list_) == rows; }, kWait);
    }

    std::vector<Server> servers_;
    HWND main_ = nullptr, list_ = nullptr;
};

// A new server entered through the dialog is listed, saved and started by the check cycle;
// Close stops it and pauses it; Delete drops a running server from the list and the file
// and leaves its process running.
TEST_F(Commands, NewCloseAndDeleteAsAUserChoosesThem) {
    const Server &alpha = servers_[0], &charlie = servers_[2];
    for (const Server& s : {servers_[0], servers_[1]})
        ASSERT_TRUE(WaitFor([&] { return IsProcessRunning(s.exe); }, kWait)) << s.exe;
    ASSERT_EQ(ControlRowCount(list_), 2);

    // New Server... on Alpha's row opens with Alpha as the template.
    ASSERT_TRUE(OpenMenuAndChoose(0, 'N'));
    const HWND dialog = WaitForWindow(program_->Id(), nullptr, L"New Server");
    ASSERT_NE(dialog, nullptr);
    const HWND name = EditShowing(dialog, L"Alpha"), exe = EditShowing(dialog, alpha.exe),
               params = EditShowing(dialog, Params(alpha));
    ASSERT_TRUE(name && exe && params);
    ASSERT_TRUE(TypeInto(name, charlie.name));
    ASSERT_TRUE(TypeInto(exe, charlie.exe));
    ASSERT_TRUE(TypeInto(params, Params(charlie)));
    ClickWindow(ButtonCaptioned(dialog, L"&OK"));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, kWait));

    ASSERT_TRUE(WaitForRows(3));
    const std::wstring row[] = {charlie.name, L"127.0.0.1", std::to_wstring(charlie.port),
                                charlie.exe,  L"Normal",    L"-",
                                L"-",         L"-",         L"-",
                                L"-"};
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(Cell(2, column), row[column]) << column;
    ASSERT_TRUE(WaitFor([&] { return SavedRecords(folder_.Path()).size() == 3; }, kWait));
    EXPECT_EQ(FieldText(SavedRecords(folder_.Path())[2].ServerName), charlie.name);
    EXPECT_TRUE(WaitFor([&] { return IsProcessRunning(charlie.exe); }, kWait));

    HWND box = ChooseOnRow(2, 'C');
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ReadMessageBox(box).text, L"Are you sure to Close \"Charlie\"?");
    ClickWindow(GetDlgItem(box, IDYES));
    EXPECT_TRUE(WaitFor([&] { return !IsProcessRunning(charlie.exe); }, kWait));
    EXPECT_TRUE(WaitForCell(2, 5, L"Paused Monitor"));
    EXPECT_EQ(Cell(2, 6), L"Paused Monitor");
    EXPECT_TRUE(WaitFor([&] { return SavedRecords(folder_.Path())[2].Paused == 1; }, kWait));

    box = ChooseOnRow(0, 'D');
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ReadMessageBox(box).text, L"Are you sure to Delete \"Alpha\"?");
    ClickWindow(GetDlgItem(box, IDYES));
    EXPECT_TRUE(WaitForRows(2));
    EXPECT_EQ(Cell(0, 0), L"Bravo");
    EXPECT_EQ(Cell(1, 0), L"Charlie");
    EXPECT_TRUE(WaitFor([&] { return SavedRecords(folder_.Path()).size() == 2; }, kWait));
    EXPECT_EQ(FieldText(SavedRecords(folder_.Path())[0].ServerName), L"Bravo");
    // No longer watched, still running through a whole check cycle.
    Sleep(9000);
    EXPECT_TRUE(IsProcessRunning(alpha.exe));
}

} // namespace
} // namespace stvx::test
