// The subclass owner: it ends when its owner resets it or when its window is destroyed,
// whichever comes first, and the other side then finds nothing left to do.
#include "ui/kit/Subclass.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace stvx::test {
namespace {

HWND NewStatic() {
    return CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(WindowSubclass, SeesMessagesUntilResetAndOutlivesItsWindowSafely) {
    int seen = 0;
    auto count = [&seen](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_NULL) ++seen;
        return DefSubclassProc(hwnd, msg, wp, lp);
    };

    const HWND window = NewStatic();
    ASSERT_NE(window, nullptr);
    kit::WindowSubclass first(window, count);
    SendMessageW(window, WM_NULL, 0, 0);
    first.reset();
    SendMessageW(window, WM_NULL, 0, 0);
    EXPECT_EQ(seen, 1);

    // Moved, it stays installed; the window then goes first.
    kit::WindowSubclass moved = kit::WindowSubclass(window, count);
    kit::WindowSubclass owner = std::move(moved);
    SendMessageW(window, WM_NULL, 0, 0);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(owner.Handle(), window);
    DestroyWindow(window);
    EXPECT_EQ(owner.Handle(), nullptr);
}

} // namespace
} // namespace stvx::test
