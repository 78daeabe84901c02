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

namespace stvx::test {
namespace {

// A check pass every 8 s or so: a new server is started by the second pass after it was
// added, and a row's fresh texts stay long enough to be read.
constexpr DWORD kWait = 45000;

// Memory in the program under test, for list-view messages that carry pointers.
class RemoteBlock {
  public:
    // Opens the process that owns the window with just the rights that allocating, reading and
    // writing its memory need, then commits size bytes of read-write memory there; when either
    // step fails address_ stays null and Write and Read return false.
    RemoteBlock(HWND window, size_t size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        process_.reset(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
        if (process_)
            address_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    // The handle in process_ is still open here, because members are destroyed only after this
    // body runs; MEM_RELEASE takes the size 0 and frees the whole block.
    ~RemoteBlock() {
        if (address_) VirtualFreeEx(process_.get(), address_, 0, MEM_RELEASE);
    }
    // A copy would free the same remote block a second time.
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    char* Address() const { return static_cast<char*>(address_); }
    // The offset counts from the start of the block; the caller keeps offset plus size inside the
    // size given to the constructor.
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

// The block holds the LVITEMW at offset 0 and a 512-character buffer right after it; pszText
// points into that buffer, so the list view, running in the other process, writes the cell's text
// where this process can read it back.
std::wstring Cell(HWND listView, int row, int column) {
    constexpr int kChars = 512;
    RemoteBlock block(listView, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
    LVITEMW item{};
    item.iSubItem = column;
    item.cchTextMax = kChars;
    item.pszText = reinterpret_cast<wchar_t*>(block.Address() + sizeof(LVITEMW));
    wchar_t text[kChars] = {};
    // Without the item in remote memory the message would carry a useless pointer, so a failed
    // write gives an empty cell.
    if (!block.Write(0, &item, sizeof item)) return L"";
    SendMessageW(listView, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(block.Address()));
    // Reads one character less than the local buffer holds, so its last element stays zero and the
    // text is always terminated, even for a 512-character cell.
    block.Read(sizeof(LVITEMW), text, sizeof text - sizeof(wchar_t));
    return text;
}

// The item count carries no pointer, so the message needs no remote memory.
int RowCount(HWND listView) {
    return static_cast<int>(SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0));
}

// The middle of the row's caption, in screen coordinates.
POINT RowPoint(HWND listView, int row) {
    // LVM_GETITEMRECT reads the part of the item to measure from rc.left and writes the rectangle
    // over it, so the RECT goes out and comes back through the same remote block.
    RemoteBlock block(listView, sizeof(RECT));
    RECT rc{LVIR_LABEL, 0, 0, 0};
    block.Write(0, &rc, sizeof rc);
    SendMessageW(listView, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(block.Address()));
    block.Read(0, &rc, sizeof rc);
    // The centre of the label in the list view's client area, e.g. (10,20)-(110,36) gives (60,28),
    // then made a screen point for SetCursorPos.
    POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ClientToScreen(listView, &pt);
    return pt;
}

// The cursor is moved first because the two inputs carry no move flag or coordinates: the button
// goes down and up wherever the cursor is.
void Mouse(POINT at, DWORD down, DWORD up) {
    SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = down;
    input[1].mi.dwFlags = up;
    SendInput(2, input, sizeof(INPUT));
}

// Down and up go in one SendInput call, so no other input falls between them.
void Key(WORD virtualKey) {
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = virtualKey;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

// The state MatchWindow reads and fills through its LPARAM; found stays null until a window
// matches.
struct WindowSearch {
    DWORD pid;
    const wchar_t* windowClass; // null: any
    const wchar_t* caption;     // null: any
    HWND found = nullptr;
};

// Returning TRUE goes on to the next top-level window, FALSE ends the enumeration at the first
// match.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    wchar_t name[64] = {}, caption[128] = {};
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    GetClassNameW(hwnd, name, 64);
    GetWindowTextW(hwnd, caption, 128);
    // A window must belong to the process and be visible; the class compares without case, the
    // caption exactly, and each is read truncated to its buffer.
    if (pid != search->pid || !IsWindowVisible(hwnd) ||
        (search->windowClass && lstrcmpiW(name, search->windowClass) != 0) ||
        (search->caption && lstrcmpW(caption, search->caption) != 0))
        return TRUE;
    search->found = hwnd;
    return FALSE;
}

// A visible top-level window of the program, once it shows.
HWND WaitForWindow(DWORD pid, const wchar_t* windowClass, const wchar_t* caption) {
    // Polls the top-level windows for up to 10 s and gives null when none matched; "#32768" is the
    // popup menu class and "#32770" the dialog class.
    WindowSearch search{pid, windowClass, caption};
    WaitFor(
        [&] {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        10000);
    return search.found;
}

// EnumChildWindows walks all descendants, so this stops at the first list view at any depth; when
// there is none the HWND behind param keeps its value.
BOOL CALLBACK FindListView(HWND hwnd, LPARAM param) {
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (lstrcmpiW(name, WC_LISTVIEWW) != 0) return TRUE;
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
}

struct ChildSearch {
    const wchar_t* windowClass;
    std::vector<HWND> found;
};

// Never stops the enumeration, so every descendant of the class is collected in enumeration order.
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (lstrcmpiW(name, search->windowClass) == 0) search->found.push_back(hwnd);
    return TRUE;
}

std::vector<HWND> Children(HWND parent, const wchar_t* windowClass) {
    ChildSearch search{windowClass, {}};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A control of another process keeps its text itself: it has to be asked for it.
std::wstring TextOf(HWND hwnd) {
    // WM_GETTEXT fills at most 1023 characters and a terminator here; longer texts come back cut
    // off.
    wchar_t text[1024] = {};
    SendMessageW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

// The dialog's edit box that shows this text now.
HWND EditShowing(HWND dialog, const std::wstring& text) {
    // Finds a field by the text it shows now, so it must run before anything is typed; with two
    // fields showing the same text the first is returned.
    for (HWND edit : Children(dialog, L"Edit"))
        if (TextOf(edit) == text) return edit;
    return nullptr;
}

// The caption is compared as stored, with its ampersand, as in "&OK".
HWND ButtonCaptioned(HWND dialog, const std::wstring& caption) {
    for (HWND button : Children(dialog, L"Button"))
        if (TextOf(button) == caption) return button;
    return nullptr;
}

// A left click on the window's centre in screen coordinates.
void ClickWindow(HWND hwnd) {
    RECT rc;
    GetWindowRect(hwnd, &rc);
    Mouse({(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, MOUSEEVENTF_LEFTDOWN,
          MOUSEEVENTF_LEFTUP);
}

// Each pair is a virtual key and whether it goes down; all go in one SendInput call in the given
// order.
void Keys(std::initializer_list<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> inputs;
    for (auto [key, down] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A click into the box, Ctrl+Home and Ctrl+Shift+End to select all of its text, and the
// new text typed over it.
bool TypeInto(HWND edit, const std::wstring& text) {
    // The click gives the box the focus; Ctrl stays down across Home and Shift+End, so the
    // selection runs from the start of the text to its end.
    ClickWindow(edit);
    Keys({{VK_CONTROL, true},
          {VK_HOME, true},
          {VK_HOME, false},
          {VK_SHIFT, true},
          {VK_END, true},
          {VK_END, false},
          {VK_SHIFT, false},
          {VK_CONTROL, false}});
    std::vector<INPUT> keys;
    for (wchar_t c : text)
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            // With KEYEVENTF_UNICODE the UTF-16 unit goes in wScan and the keyboard layout plays
            // no part; "Ab" makes four inputs, a down and an up per character.
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            keys.push_back(input);
        }
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
    // True once the box shows exactly the new text within 10 s, which also proves the selection
    // was replaced.
    return WaitFor([&] { return TextOf(edit) == text; }, 10000);
}

// Shares read and write with the program, which may hold the file; the loop stops at the first
// failed or short read, so a trailing partial record is left out.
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
    // Each fake server is a copy in its own subfolder with its own free UDP port, so each process
    // is told apart by its exe path.
    void SetUp() override {
        for (const wchar_t* name : {L"Alpha", L"Bravo", L"Charlie"}) {
            const std::wstring sub = folder_.Path() + name;
            CreateDirectoryW(sub.c_str(), nullptr);
            servers_.push_back(
                {name, fakesrv::CopyFakeServer(sub, L"hlds.exe"), fakesrv::FreeUdpPort()});
        }
        // The list and the settings are written before the program starts, which reads them at its
        // start.
        WriteList();
        const std::wstring ini = folder_.Path() + L"stvx.ini";
        for (auto [key, value] : {std::pair{L"CheckInterval", L"8"},
                                  {L"ProcessCheckTimes", L"1"},
                                  {L"EnableBoost", L"0"}})
            WritePrivateProfileStringW(L"STVX", key, value, ini.c_str());
        program_ = std::make_unique<Process>(folder_.Exe(), folder_.Path());
        main_ = WaitForWindow(program_->Id(), L"TfrmStavrix.UnicodeClass", L"Stavrix v2.4");
        ASSERT_NE(main_, nullptr);
        EnumChildWindows(main_, FindListView, reinterpret_cast<LPARAM>(&list_));
        ASSERT_NE(list_, nullptr);
    }

    // WM_CLOSE alone does not end the program, so the end-session query comes first, as at
    // log-off.
    void TearDown() override {
        if (main_) {
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(main_, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &answer);
            PostMessageW(main_, WM_CLOSE, 0, 0);
            program_->WaitForExit(10000);
        }
        // The program goes before its servers, so it cannot start them again once they exit.
        program_.reset();
        fakesrv::FakeClient client;
        // Every server is told to exit, including Alpha, which the test leaves running after its
        // deletion.
        for (const Server& s : servers_)
            client.Command(s.port, "exit", 500);
        for (const Server& s : servers_)
            WaitFor([&] { return !stvx::IsProcessRunning(s.exe); }, 5000);
    }

    // Alpha and Bravo are listed; Charlie is ready to be added.
    void WriteList() {
        // Only Alpha and Bravo are saved; Charlie is entered later through the dialog.
        stvx::TServerList list;
        for (const Server& s : {servers_[0], servers_[1]}) {
            auto r = stvx::NewServerRecord();
            stvx::SetFieldText(r->ServerName, s.name);
            stvx::SetFieldText(r->ExecutableFile, s.exe);
            stvx::SetFieldText(r->Parameters, Params(s));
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

    static std::wstring Params(const Server& s) {
        return L"+ip 127.0.0.1 -port " + std::to_wstring(s.port);
    }

    // Polls the cell until it shows exactly text, for up to kWait.
    bool WaitForCell(int row, int column, const std::wstring& text) {
        return WaitFor([&] { return Cell(list_, row, column) == text; }, kWait);
    }

    // Declared before program_, so on destruction the folder outlives the process object.
    ProgramFolder folder_;
    std::vector<Server> servers_;
    std::unique_ptr<Process> program_;
    HWND main_ = nullptr, list_ = nullptr;
};

// A new server entered through the dialog is listed, saved and started by the check cycle;
// Close stops it and pauses it; Delete drops a running server from the list and the file
// and leaves its process running.
TEST_F(Commands, NewCloseAndDeleteAsAUserChoosesThem) {
    const Server &alpha = servers_[0], &charlie = servers_[2];
    // Both listed servers must first be started by the check cycle.
    for (const Server& s : {servers_[0], servers_[1]})
        ASSERT_TRUE(WaitFor([&] { return stvx::IsProcessRunning(s.exe); }, kWait)) << s.exe;
    ASSERT_EQ(RowCount(list_), 2);

    // New Server... on Alpha's row opens with Alpha as the template.
    Mouse(RowPoint(list_, 0), MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    ASSERT_NE(WaitForWindow(program_->Id(), L"#32768", nullptr), nullptr);
    // The menu item is chosen by its key while the popup menu is open.
    Key('N');
    const HWND dialog = WaitForWindow(program_->Id(), nullptr, L"New Server");
    ASSERT_NE(dialog, nullptr);
    const HWND name = EditShowing(dialog, L"Alpha"), exe = EditShowing(dialog, alpha.exe),
               params = EditShowing(dialog, Params(alpha));
    ASSERT_TRUE(name && exe && params);
    ASSERT_TRUE(TypeInto(name, charlie.name));
    ASSERT_TRUE(TypeInto(exe, charlie.exe));
    ASSERT_TRUE(TypeInto(params, Params(charlie)));
    ClickWindow(ButtonCaptioned(dialog, L"&OK"));
    // The dialog counts as done once it is hidden.
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(dialog); }, kWait));

    ASSERT_TRUE(WaitFor([&] { return RowCount(list_) == 3; }, kWait));
    const std::wstring row[] = {charlie.name, L"127.0.0.1", std::to_wstring(charlie.port),
                                charlie.exe,  L"Normal",    L"-",
                                L"-",         L"-",         L"-",
                                L"-"};
    // All ten columns of the new row are compared in order; the stream output names the failing
    // column.
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(Cell(list_, 2, column), row[column]) << column;
    // The new server is appended as the third record.
    ASSERT_TRUE(WaitFor([&] { return SavedRecords(folder_.Path()).size() == 3; }, kWait));
    EXPECT_EQ(stvx::FieldText(SavedRecords(folder_.Path())[2].ServerName), charlie.name);
    EXPECT_TRUE(WaitFor([&] { return stvx::IsProcessRunning(charlie.exe); }, kWait));

    HWND box = ChooseOnRow(2, 'C');
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), L"Are you sure to Close \"Charlie\"?");
    ClickButton(box, IDYES);
    EXPECT_TRUE(WaitFor([&] { return !stvx::IsProcessRunning(charlie.exe); }, kWait));
    // Close also pauses monitoring, so the status columns change along with the process.
    EXPECT_TRUE(WaitForCell(2, 5, L"Paused Monitor"));
    EXPECT_EQ(Cell(list_, 2, 6), L"Paused Monitor");
    EXPECT_TRUE(WaitFor([&] { return SavedRecords(folder_.Path())[2].Paused == 1; }, kWait));

    box = ChooseOnRow(0, 'D');
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(BoxText(box), L"Are you sure to Delete \"Alpha\"?");
    ClickButton(box, IDYES);
    // Deleting row 0 keeps the order of the others: Bravo moves up, Charlie follows.
    EXPECT_TRUE(WaitFor([&] { return RowCount(list_) == 2; }, kWait));
    EXPECT_EQ(Cell(list_, 0, 0), L"Bravo");
    EXPECT_EQ(Cell(list_, 1, 0), L"Charlie");
    EXPECT_TRUE(WaitFor([&] { return SavedRecords(folder_.Path()).size() == 2; }, kWait));
    EXPECT_EQ(stvx::FieldText(SavedRecords(folder_.Path())[0].ServerName), L"Bravo");
    // No longer watched, still running through a whole check cycle.
    Sleep(9000);
    // Nine seconds outlast a check pass of about 8 s, so Alpha is neither restarted nor closed by
    // the program now.
    EXPECT_TRUE(stvx::IsProcessRunning(alpha.exe));
}

} // namespace
} // namespace stvx::test
