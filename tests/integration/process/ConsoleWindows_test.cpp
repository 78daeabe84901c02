// Console windows of running servers: the snapshot, the lookup by path, and the path of
// a window's process.
#include <gtest/gtest.h>

#include "tests/integration/process/ServerUnderTest.h"

namespace stvx::test {
namespace {

// How long to wait for the fake server's console window to appear.
constexpr DWORD kWindowTimeoutMs = 5000;

TEST(ConsoleWindows, FoundForTheServerThatOwnsOne) {
    const ServerFolder withConsole, without;
    ServerUnderTest a, b;
    // The -fakeconsole parameter makes only server a open a console window; b runs without one.
    ASSERT_EQ(a.Start(withConsole.exe, L" -fakeconsole"), 0u);
    ASSERT_EQ(b.Start(without.exe), 0u);
    ASSERT_TRUE(a.Info() && b.Info());
    const HWND console =
        fakesrv::WaitForProcessWindow(a.Pid(), kConsoleWindowClass, nullptr, kWindowTimeoutMs);
    ASSERT_NE(console, nullptr);

    // The snapshot is taken only after the console window exists, so it must list a's window.
    const TConsoleWindowList windows;
    EXPECT_EQ(windows.WindowOfProcess(a.Pid()), console);
    EXPECT_EQ(windows.WindowOfProcess(b.Pid()), nullptr);
    // SortIndex maps a sorted position to an item index; following it, process ids must not
    // decrease.
    for (int k = 0; k + 1 < windows.Count(); ++k)
        EXPECT_LE(windows.GetItem(windows.GetItem(k).SortIndex).ProcessID,
                  windows.GetItem(windows.GetItem(k + 1).SortIndex).ProcessID);

    EXPECT_EQ(FindConsoleWindowByPath(withConsole.exe), console);
    EXPECT_EQ(FindConsoleWindowByPath(without.exe), nullptr);
    EXPECT_EQ(CompareImagePath(GetWindowProcessPath(console), withConsole.exe), 0);
}

TEST(ConsoleWindows, WindowWithoutReadableProcessGivesNoPath) {
    EXPECT_EQ(GetWindowProcessPath(nullptr), L"");
    // A window that is gone: its owner cannot be found.
    const HWND gone =
        CreateWindowExW(0, L"Static", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(gone, nullptr);
    // A live window made by this process leads back to this test's own executable.
    EXPECT_EQ(CompareImagePath(GetWindowProcessPath(gone), OwnExe()), 0);
    DestroyWindow(gone);
    // Once destroyed, the handle no longer resolves to an owner, so the path is empty.
    EXPECT_EQ(GetWindowProcessPath(gone), L"");
}

} // namespace
} // namespace stvx::test
