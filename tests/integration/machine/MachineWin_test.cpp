// The Win32 machine as the check cycle uses it: the texts of a fatal-error dialog's
// "Static" children, a dialog whose window reports an absurd length or does not answer,
// the kill that waits for the process to go, and the system's error texts.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <thread>

#include "platform/MachineWin.h"
#include "win/Handles.h"
#include "tests/integration/process/ServerUnderTest.h"

namespace stvx::test {
namespace {

constexpr LRESULT kAbsurdLength = 0x7FFFFFF0;

TWindowId Id(HWND wnd) {
    return reinterpret_cast<TWindowId>(wnd);
}

// A dialog-like top-level window of this thread with the given "Static" children.
class TestDialog {
  public:
    explicit TestDialog(std::initializer_list<const wchar_t*> statics) {
        wnd_ = CreateWindowExW(0, L"Static", L"machine test dialog", WS_POPUP, 0, 0, 200, 100,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        for (const wchar_t* text : statics)
            CreateWindowExW(0, L"Static", text, WS_CHILD, 0, 0, 100, 20, wnd_, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    }
    ~TestDialog() { DestroyWindow(wnd_); }
    HWND Handle() const { return wnd_; }

  private:
    HWND wnd_ = nullptr;
};

TEST(MachineWin, DialogTextComesFromTheStaticChildrenInOrder) {
    TMachineWin machine;
    const TestDialog dialog({L"", L"Could not load map de_dust2"});
    const TWindowId first = machine.NextStaticChild(Id(dialog.Handle()), 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(machine.WindowTextLength(first), 0);
    EXPECT_EQ(machine.WindowText(first), L"");
    const TWindowId second = machine.NextStaticChild(Id(dialog.Handle()), first);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(machine.WindowText(second), L"Could not load map de_dust2");
    EXPECT_EQ(machine.NextStaticChild(Id(dialog.Handle()), second), 0u);
}

LRESULT CALLBACK AbsurdLengthProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
    if (msg == WM_GETTEXTLENGTH) return kAbsurdLength;
    return DefSubclassProc(wnd, msg, wp, lp);
}

TEST(MachineWin, AnAbsurdTextLengthIsCappedAndTheTextStillRead) {
    TMachineWin machine;
    const TestDialog dialog({L"Host_Error: PF_precache_sound_I"});
    HWND text = GetWindow(dialog.Handle(), GW_CHILD);
    ASSERT_TRUE(SetWindowSubclass(text, AbsurdLengthProc, 1, 0));
    const int length = machine.WindowTextLength(Id(text));
    EXPECT_GT(length, 0);
    EXPECT_LE(length, 4096);
    EXPECT_EQ(machine.WindowText(Id(text)), L"Host_Error: PF_precache_sound_I");
    RemoveWindowSubclass(text, AbsurdLengthProc, 1);
}

TEST(MachineWin, ADialogThatDoesNotAnswerGivesNoTextAndDoesNotHoldTheCaller) {
    TMachineWin machine;
    HWND text = nullptr;
    const UniqueKernelHandle created(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const UniqueKernelHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // The window's thread stops pumping messages, as a crashed server's thread does.
    std::thread owner([&] {
        const TestDialog dialog({L"never read"});
        text = GetWindow(dialog.Handle(), GW_CHILD);
        SetEvent(created.get());
        WaitForSingleObject(release.get(), 30000);
    });
    WaitForSingleObject(created.get(), 10000);
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(machine.WindowText(Id(text)), L"");
    EXPECT_LT(GetTickCount64() - start, 10000u);
    SetEvent(release.get());
    owner.join();
}

TEST(MachineWin, KillWaitsUntilTheServerIsGone) {
    TMachineWin machine;
    const ServerFolder f;
    ServerUnderTest s;
    ASSERT_EQ(s.Start(f.exe), 0u);
    ASSERT_TRUE(s.Info());
    EXPECT_TRUE(machine.KillProcessByPath(f.exe));
    EXPECT_FALSE(IsProcessRunning(f.exe));         // gone when the call returns, no wait needed
    EXPECT_TRUE(machine.KillProcessByPath(f.exe)); // nothing runs it: nothing to refuse
}

TEST(MachineWin, SystemErrorTextNamesTheErrorAndItsCode) {
    TMachineWin machine;
    const std::wstring text = machine.SystemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_NE(text.find(L"(2)"), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_GT(text.size(), 4u);
}

} // namespace
} // namespace stvx::test
