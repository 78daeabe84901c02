// Show/Hide Server(s) and the boss key's console handling on a real fake server's
// "ConsoleWindowClass" window.
#include <gtest/gtest.h>

#include "core/AppDir.h"
#include "core/RecordText.h"
#include "tests/fixtures/fakeserver/FakeServerClient.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "core/uTypes.h"

namespace stvx::test {
namespace {

// Polls IsWindowVisible about every 50 ms until it equals `visible`, and returns false once about
// 8 seconds have passed. Pumping between checks keeps the test thread's own messages moving while
// it waits.
bool WaitVisible(HWND hwnd, bool visible) {
    const ULONGLONG end = GetTickCount64() + 8000;
    // IsWindowVisible returns a BOOL, so it is compared against FALSE first to turn it into a bool
    // that can be compared with `visible`.
    while ((IsWindowVisible(hwnd) != FALSE) != visible) {
        if (GetTickCount64() > end) return false;
        Pump(50);
    }
    return true;
}

TEST(Consoles, SelectedServersAreHiddenAndShownAndTheListIsSaved) {
    auto& form = Form();
    fakesrv::FakeServer server;
    // The fake server opens a real console window for its own process. That window is then found
    // by its class name within 5000 ms.
    ASSERT_TRUE(server.Start(L"-fakeconsole"));
    const HWND console =
        fakesrv::WaitForProcessWindow(server.Pid(), L"ConsoleWindowClass", nullptr, 5000);
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(WaitVisible(console, true));

    auto record = stvx::NewServerRecord();
    stvx::SetFieldText(record->ExecutableFile, server.ExePath());
    stvx::ServerList->Add(std::move(record));
    form.lvServerList->AddRow(L"one");
    form.lvServerList->SetItemIndex(0);
    const std::wstring listFile = stvx::AppDir + L"stvx.l24";
    // The list file is removed before the hide, so its existence afterwards shows that hiding the
    // server saved the list.
    DeleteFileW(listFile.c_str());

    // Acts on row 0, which was selected above. Row 0 stands for the record at index 0 of
    // ServerList, the one that points to the fake server's executable.
    form.HideSelectedServers();
    EXPECT_TRUE(WaitVisible(console, false));
    EXPECT_EQ(stvx::ServerList->Get(0)->HideServer, 1);
    EXPECT_NE(GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);

    form.ShowSelectedServers();
    EXPECT_TRUE(WaitVisible(console, true));
    EXPECT_EQ(stvx::ServerList->Get(0)->HideServer, 0);

    // The boss key's pair: every server's console, flags untouched.
    form.HideAllServerConsoles();
    EXPECT_TRUE(WaitVisible(console, false));
    form.ShowAllServerConsoles();
    EXPECT_TRUE(WaitVisible(console, true));
    EXPECT_EQ(stvx::ServerList->Get(0)->HideServer, 0);

    // A server marked hidden keeps its console hidden when all are shown.
    form.HideAllServerConsoles();
    ASSERT_TRUE(WaitVisible(console, false));
    // The flag is set directly, while the console is already hidden. So only the HideServer flag
    // can keep ShowAllServerConsoles from showing this console again.
    stvx::ServerList->Get(0)->HideServer = 1;
    form.ShowAllServerConsoles();
    // A fixed pause is used here: a window that must stay hidden cannot be polled until a change
    // happens.
    Pump(1500);
    EXPECT_FALSE(IsWindowVisible(console));

    // The form is shared by every test in the program, so its list, its rows and the saved file
    // are cleared here.
    stvx::ServerList->Clear();
    form.lvServerList->ClearRows();
    DeleteFileW(listFile.c_str());
}

} // namespace
} // namespace stvx::test
