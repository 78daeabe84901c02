// The server commands driven from outside as a user drives them: stvx.exe in a temporary
// program folder watching fake servers; a right click on a row opens the popup menu, an
// item is chosen by its key, and the question box is answered by a click on its button.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/RecordText.h"
#include "core/ServerListFile.h"
#include "core/uTypes.h"
#include "platform/ServerListFileWin.h"
#include "process/Handles.h"
#include "process/uProcess.h"
#include "tests/e2e/support/ProgramFolder.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"

namespace {

constexpr DWORD kWait = 30000;

// Memory in the program under test, for list-view messages that carry pointers.
class RemoteBlock {
  public:
    RemoteBlock(HWND window, size_t size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        process_.reset(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
        if (process_)
            address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBlock() {
        if (address_) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    char* Address() const { return static_cast<char*>(address_); }
    bool Write(size_t offset, const void* data, size_t size) {
        SIZE_T done = 0;
        return address_ &&
               WriteProcessMemory(process_.get(), Address() + offset, data, size, &done);
    }
    bool Read(size_t offset, void* data, size_t size) {
        SIZE_T done = 0;
        return address_ && ReadProcessMemory(process_.get(), Address() + offset, data, size, &done);
    }

  private:
    stvx::UniqueKernelHandle process_;
    void* address_ = nullptr;
};

std::wstring Cell(HWND listView, int row, int column) {
    constexpr int kChars = 512;
    RemoteBlock block(listView, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = kChars;
    item.pszText = reinterpret_cast<wchar_t*>(block.Address() + sizeof(LVITEMW));
    wchar_t text[kChars] = {};
    if (!block.Write(0, &item, sizeof item)) return L"";
    SendMessageW(listView, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(block.Address()));
    block.Read(sizeof(LVITEMW), text, sizeof text - sizeof(wchar_t));
    return text;
}

int RowCount(HWND listView) {
    return static_cast<int>(SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0));
}

// The middle of the row's caption, in screen coordinates.
POINT RowPoint(HWND listView, int row) {
    RemoteBlock block(listView, sizeof(RECT));
    RECT rc{LVIR_LABEL, 0, 0, 0};
    block.Write(0, &rc, sizeof rc);
    SendMessageW(listView, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(block.Address()));
    block.Read(0, &rc, sizeof rc);
    POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ClientToScreen(listView, &pt);
    return pt;
}

void Mouse(POINT at, DWORD down, DWORD up) {
    SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = down;
    input[1].mi.dwFlags = up;
    SendInput(2, input, sizeof(INPUT));
}

void Key(WORD virtualKey) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = virtualKey;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

struct WindowSearch {
    DWORD pid;
    const wchar_t* windowClass;
    const wchar_t* caption; // null: any
    HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    wchar_t name[64] = {}, caption[128] = {};
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    GetClassNameW(hwnd, name, 64);
    GetWindowTextW(hwnd, caption, 128);
    if (pid != search->pid || !IsWindowVisible(hwnd) || lstrcmpiW(name, search->windowClass) != 0 ||
        (search->caption && lstrcmpW(caption, search->caption) != 0))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// A visible top-level window of the program, once it shows.
HWND WaitForWindow(DWORD pid, const wchar_t* windowClass, const wchar_t* caption) {
    WindowSearch search{pid, windowClass, caption};
    e2e::WaitFor(
        [&] {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        10000);
    return search.found;
}

BOOL CALLBACK FindListView(HWND hwnd, LPARAM param) {
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (lstrcmpiW(name, WC_LISTVIEWW) != 0) return TRUE;
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
}

std::vector<stvx::TServerRecord> SavedRecords(const std::wstring& folder) {
    std::vector<stvx::TServerRecord> records;
    stvx::UniqueFileHandle file(CreateFileW((folder + L"stvx.l24").c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    stvx::TServerRecord record;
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

class Commands : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const wchar_t* name : {L"Alpha", L"Bravo"}) {
            const std::wstring sub = folder_.Path() + name + L"\\";
            CreateDirectoryW(sub.c_str(), nullptr);
            servers_.push_back(
                {name, fakesrv::CopyFakeServer(sub, L"hlds.exe"), fakesrv::FreeUdpPort()});
        }
        WriteList();
        const std::wstring ini = folder_.Path() + L"stvx.ini";
        for (auto [key, value] : {std::pair{L"CheckInterval", L"2"},
                                  {L"ProcessCheckTimes", L"1"},
                                  {L"EnableBoost", L"0"}})
            WritePrivateProfileStringW(L"STVX", key, value, ini.c_str());
        program_ = std::make_unique<e2e::Process>(folder_.Exe(), folder_.Path());
        main_ = WaitForWindow(program_->Id(), L"TfrmStavrix.UnicodeClass", L"Stavrix v2.4");
        ASSERT_NE(main_, nullptr);
        EnumChildWindows(main_, FindListView, reinterpret_cast<LPARAM>(&list_));
        ASSERT_NE(list_, nullptr);
    }

    void TearDown() override {
        if (main_) {
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(main_, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &answer);
            PostMessageW(main_, WM_CLOSE, 0, 0);
            program_->WaitForExit(10000);
        }
        program_.reset();
        fakesrv::FakeClient client;
        for (const Server& s : servers_)
            client.Command(s.port, "exit", 500);
        for (const Server& s : servers_)
            e2e::WaitFor([&] { return !stvx::IsProcessRunning(s.exe); }, 5000);
    }

    void WriteList() {
        stvx::TServerList list;
        for (const Server& s : servers_) {
            auto r = stvx::NewServerRecord();
            stvx::SetFieldText(r->ServerName, s.name);
            stvx::SetFieldText(r->ExecutableFile, s.exe);
            stvx::SetFieldText(r->Parameters, L"+ip 127.0.0.1 -port " + std::to_wstring(s.port));
            r->AffinityMask = 1;
            list.Add(std::move(r));
        }
        stvx::TWinListFileSystem fs;
        ASSERT_TRUE(stvx::SaveServerList(list, fs, folder_.Path(), stvx::ServerListFile));
    }

    // Right click on the row, the item's key in the popup menu, then the question box.
    HWND ChooseOnRow(int row, WORD itemKey) {
        Mouse(RowPoint(list_, row), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
        if (!WaitForWindow(program_->Id(), L"#32768", nullptr)) return nullptr;
        Key(itemKey);
        return WaitForWindow(program_->Id(), L"#32770", L"Stavrix");
    }

    static std::wstring BoxText(HWND box) {
        wchar_t text[256] = {};
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        return text;
    }
    static void ClickButton(HWND box, int id) {
        RECT rc;
        GetWindowRect(GetDlgItem(box, id), &rc);
        Mouse({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, MOUSEEVENTF_LEFTDOWN,
              MOUSEEVENTF_LEFTUP);
    }

    bool WaitForCell(int row, int column, const std::wstring& text) {
        return e2e::WaitFor([&] { return Cell(list_, row, column) == text; }, kWait);
    }

    e2e::ProgramFolder folder_;
    std::vector<Server> servers_;
    std::unique_ptr<e2e::Process> program_;
    HWND main_ = nullptr, list_ = nullptr;
};

TEST_F(Commands, CloseStopsTheServerAndDeleteLeavesItsProcessRunning) {
    for (const Server& s : servers_)
        ASSERT_TRUE(e2e::WaitFor([&] { return stvx::IsProcessRunning(s.exe); }, kWait)) << s.exe;
    ASSERT_EQ(RowCount(list_), 2);

    HWND box = ChooseOnRow(1, 'C');
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), L"Are you sure to Close \"Bravo\"?");
    ClickButton(box, IDYES);
    EXPECT_TRUE(e2e::WaitFor([&] { return !stvx::IsProcessRunning(servers_[1].exe); }, kWait));
    EXPECT_TRUE(WaitForCell(1, 5, L"Paused Monitor"));
    EXPECT_EQ(Cell(list_, 1, 6), L"Paused Monitor");
    ASSERT_TRUE(e2e::WaitFor([&] { return SavedRecords(folder_.Path()).size() == 2; }, kWait));
    EXPECT_TRUE(e2e::WaitFor([&] { return SavedRecords(folder_.Path())[1].Paused == 1; }, kWait));

    box = ChooseOnRow(0, 'D');
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), L"Are you sure to Delete \"Alpha\"?");
    ClickButton(box, IDYES);
    EXPECT_TRUE(e2e::WaitFor([&] { return RowCount(list_) == 1; }, kWait));
    EXPECT_EQ(Cell(list_, 0, 0), L"Bravo");
    EXPECT_TRUE(e2e::WaitFor([&] { return SavedRecords(folder_.Path()).size() == 1; }, kWait));
    EXPECT_EQ(stvx::FieldText(SavedRecords(folder_.Path())[0].ServerName), L"Bravo");
    // No longer watched, still running.
    Sleep(3000);
    EXPECT_TRUE(stvx::IsProcessRunning(servers_[0].exe));
}

} // namespace
