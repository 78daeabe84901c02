// stvx.exe started for real in a temporary program folder.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "core/RecordText.h"
#include "core/uTypes.h"
#include "tests/e2e/support/ProgramFiles.h"
#include "tests/e2e/support/ProgramFolder.h"
#include "tests/e2e/support/ProgramWindows.h"
#include "tests/e2e/support/RemoteListView.h"
#include "tests/support/win/ListViewText.h"
#include "tests/support/win/TestIds.h"

namespace stvx::test {
namespace {

// The window exists (hidden) from the creation of the forms; it is shown once the
// start-up steps are done.
HWND WaitForMainWindowShown() {
    HWND hwnd = nullptr;
    WaitFor([&] { return (hwnd = MainWindow()) != nullptr && IsWindowVisible(hwnd); }, 20000);
    return hwnd && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

// Ends a running instance the way Windows does at log-off: it may then close.
void EndInstance(Process& p) {
    HWND hwnd = MainWindow();
    ASSERT_NE(hwnd, nullptr);
    const SessionEnd end = EndAsAtLogOff(hwnd, p);
    EXPECT_EQ(end.answer, 1u);
    EXPECT_TRUE(end.exited);
}

// Size of a file, or -1 when it does not exist.
LONGLONG FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (LONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The rows of the server list and the text of the log page, read from the other process.
int ServerRows(HWND main) {
    HWND lv = FindDescendant(main, WC_LISTVIEWW);
    return lv ? ControlRowCount(lv) : -1;
}
std::wstring LogPage(HWND main) {
    HWND memo = FindDescendant(main, L"Edit");
    if (!memo) return L"";
    // GetWindowTextW would give another process's control's caption, not its text.
    std::wstring text(SendMessageW(memo, WM_GETTEXTLENGTH, 0, 0) + 1, L'\0');
    text.resize(SendMessageW(memo, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    return text;
}

// Two paused servers (the check cycle leaves them alone) as the list file stores them.
std::string TwoPausedServers() {
    std::string bytes;
    for (const wchar_t* name : {L"one", L"two"}) {
        auto r = NewServerRecord();
        SetFieldText(r->ServerName, name);
        r->Paused = 1;
        bytes.append(reinterpret_cast<const char*>(r.get()), sizeof(TServerRecord));
    }
    return bytes;
}

TEST(Startup, ShowsTheMainWindowAndEndsAtLogOff) {
    ProgramFolder folder;
    Process first(folder.Exe(), folder.Path());
    HWND hwnd = WaitForMainWindowShown();
    ASSERT_NE(hwnd, nullptr);
    // A first start in an empty folder leaves an empty server list file behind.
    EXPECT_EQ(FileSize(folder.Path() + L"stvx.l24"), 0);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    EXPECT_EQ(owner, first.Id());
    EndInstance(first);
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST(Startup, CloseBoxAloneDoesNotEndTheProgram) {
    ProgramFolder folder;
    Process first(folder.Exe(), folder.Path());
    ASSERT_NE(WaitForMainWindowShown(), nullptr);
    PostMessageW(MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(first.WaitForExit(1500));
    EXPECT_TRUE(WaitFor([] { return !IsWindowVisible(MainWindow()); }, 5000));
    EndInstance(first);
}

TEST(Startup, SecondStartHandsOverAndEnds) {
    ProgramFolder folder;
    Process first(folder.Exe(), folder.Path());
    HWND hwnd = WaitForMainWindowShown();
    ASSERT_NE(hwnd, nullptr);
    // Put the running instance away, so that the hand-over shows itself.
    ShowWindow(hwnd, SW_HIDE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(hwnd); }, 5000));

    Process second(folder.Exe(), folder.Path());
    ASSERT_TRUE(second.WaitForExit(10000));
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_EQ(CountWindows(kMainClass, kMainCaption), 1);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(hwnd) != FALSE; }, 5000));
    EndInstance(first);
}

TEST(Startup, WithTheBossKeyAndNoServerNothingShowsUntilTheKey) {
    ProgramFolder folder;
    // Ctrl+Alt+F9 in the hot-key control's format: virtual key low, modifier flags high.
    const std::wstring hotKey = std::to_wstring(0x0678);
    WriteSettings(folder.Path(), {{L"UseBossKey", L"1"}, {L"HotKey", hotKey.c_str()}});
    Process first(folder.Exe(), folder.Path());
    // The list file is written during the start, before the boss key decides.
    ASSERT_TRUE(WaitFor([&] { return FileSize(folder.Path() + L"stvx.l24") == 0; }, 20000));
    ASSERT_TRUE(WaitFor([] { return MainWindow() != nullptr; }, 5000));
    Sleep(1500);
    HWND hwnd = MainWindow();
    EXPECT_FALSE(IsWindowVisible(hwnd));
    // The boss key is registered on that window; its message brings the program back.
    PostMessageW(hwnd, WM_HOTKEY, kBossKeyId, 0);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(hwnd) != FALSE; }, 5000));
    EndInstance(first);
}

// The language used last time, from the files shipped beside the program: the window's
// texts are German, its caption (by which a second start finds it) is not.
TEST(Startup, ShippedLanguageUsedLastTimeIsAppliedAtStart) {
    ProgramFolder folder;
    folder.ShipLanguages();
    WriteSettings(folder.Path(), {{L"LanguageFile", L"German.ini"}});
    Process first(folder.Exe(), folder.Path());
    HWND hwnd = WaitForMainWindowShown();
    ASSERT_NE(hwnd, nullptr);
    HWND list = FindDescendant(hwnd, WC_LISTVIEWW);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ListViewColumnCaption(list, 0), L"Servername");
    EXPECT_EQ(ListViewColumnCaption(list, 4), L"Priorit\u00E4t");
    EndInstance(first);
}

// A backup tool holds the list file without sharing while the program starts: the program
// runs without servers and says so, the file stays as it was, and the next start has both.
TEST(Startup, ListHeldByAnotherProgramStaysForTheNextStart) {
    ProgramFolder folder;
    const std::wstring list = folder.Path() + L"stvx.l24";
    const std::string stored = TwoPausedServers();
    HANDLE file = CreateFileW(list.c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, stored.data(), static_cast<DWORD>(stored.size()), &written, nullptr);
    {
        Process held(folder.Exe(), folder.Path());
        HWND hwnd = WaitForMainWindowShown();
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(ServerRows(hwnd), 0);
        EXPECT_NE(LogPage(hwnd).find(L"\"" + list + L"\" could not be read whole"),
                  std::wstring::npos)
            << LogPage(hwnd);
        EndInstance(held);
    }
    CloseHandle(file);
    EXPECT_EQ(ReadBytes(list), stored);

    Process next(folder.Exe(), folder.Path());
    HWND hwnd = WaitForMainWindowShown();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(ServerRows(hwnd), 2);
    EndInstance(next);
    EXPECT_EQ(ReadBytes(list), stored);
}

} // namespace
} // namespace stvx::test
