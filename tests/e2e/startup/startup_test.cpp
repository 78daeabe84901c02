// stvx.exe started for real in a temporary program folder.
#include <gtest/gtest.h>

#include "ProgramFolder.h"

namespace {

constexpr wchar_t kMainClass[] = L"TfrmStavrix.UnicodeClass";
constexpr wchar_t kMainCaption[] = L"Stavrix v2.4";

HWND MainWindow() { return FindWindowW(kMainClass, kMainCaption); }

// Ends a running instance the way Windows does at log-off: it may then close.
void EndInstance(e2e::Process& p) {
    HWND hwnd = MainWindow();
    ASSERT_NE(hwnd, nullptr);
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(hwnd, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &answer);
    EXPECT_EQ(answer, 1u);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(p.WaitForExit(10000));
}

TEST(Startup, ShowsTheMainWindowAndEndsAtLogOff) {
    e2e::ProgramFolder folder;
    e2e::Process first(folder.Exe(), folder.Path());
    ASSERT_TRUE(e2e::WaitFor([] { return MainWindow() != nullptr; }, 20000));
    HWND hwnd = MainWindow();
    EXPECT_TRUE(e2e::WaitFor([&] { return IsWindowVisible(hwnd) != FALSE; }, 5000));
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    EXPECT_EQ(owner, first.Id());
    EndInstance(first);
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST(Startup, CloseBoxAloneDoesNotEndTheProgram) {
    e2e::ProgramFolder folder;
    e2e::Process first(folder.Exe(), folder.Path());
    ASSERT_TRUE(e2e::WaitFor([] { return MainWindow() != nullptr; }, 20000));
    PostMessageW(MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(first.WaitForExit(1500));
    EXPECT_TRUE(e2e::WaitFor([] { return !IsWindowVisible(MainWindow()); }, 5000));
    EndInstance(first);
}

TEST(Startup, SecondStartHandsOverAndEnds) {
    e2e::ProgramFolder folder;
    e2e::Process first(folder.Exe(), folder.Path());
    ASSERT_TRUE(e2e::WaitFor([] { return MainWindow() != nullptr; }, 20000));
    HWND hwnd = MainWindow();
    // Put the running instance away, so that the hand-over shows itself.
    ShowWindow(hwnd, SW_HIDE);
    ASSERT_TRUE(e2e::WaitFor([&] { return !IsWindowVisible(hwnd); }, 5000));

    e2e::Process second(folder.Exe(), folder.Path());
    ASSERT_TRUE(second.WaitForExit(10000));
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_EQ(e2e::CountWindows(kMainClass, kMainCaption), 1);
    EXPECT_TRUE(e2e::WaitFor([&] { return IsWindowVisible(hwnd) != FALSE; }, 5000));
    EndInstance(first);
}

}  // namespace
