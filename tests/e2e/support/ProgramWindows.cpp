/*
 * Finds and ends the program's windows from outside. Each search passes its own context struct
 * through LPARAM to an enumeration callback that fills it in. WaitForWindow polls top-level
 * windows of one process, while CountWindows counts matching windows of any process. Children
 * collects descendants, and EditShowing and ButtonCaptioned pick one by its text. EndAsAtLogOff
 * sends the log-off message and then posts WM_CLOSE, and ShutDown uses it before it drops the
 * Process.
 */
#include "tests/e2e/support/ProgramWindows.h"

#include "tests/support/win/WindowText.h"

namespace stvx::test {

namespace {

struct WindowSearch {
    DWORD pid;
    const wchar_t* windowClass;
    const wchar_t* caption;
    HWND found = nullptr;
};

BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // A window is skipped unless it belongs to the process and is visible; class and caption are
    // checked only when given, the class without case and the caption exactly.
    if (pid != search->pid || !IsWindowVisible(hwnd) ||
        (search->windowClass && lstrcmpiW(ClassOf(hwnd).c_str(), search->windowClass) != 0) ||
        (search->caption && CaptionOf(hwnd) != search->caption))
        return TRUE;
    search->found = hwnd;
    // Returning FALSE stops the enumeration at the first match.
    return FALSE;
}

struct CountContext {
    const wchar_t* windowClass;
    const wchar_t* caption;
    int count;
};

BOOL CALLBACK CountOne(HWND hwnd, LPARAM lp) {
    auto* ctx = reinterpret_cast<CountContext*>(lp);
    // Unlike MatchWindow, the comparison here keeps case, both values are required, and hidden
    // windows count too.
    if (ClassOf(hwnd) == ctx->windowClass && CaptionOf(hwnd) == ctx->caption) ++ctx->count;
    return TRUE;
}

struct ChildSearch {
    const wchar_t* windowClass;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param) {
    auto* search = reinterpret_cast<ChildSearch*>(param);
    // EnumChildWindows visits every descendant, not only the direct children.
    if (lstrcmpiW(ClassOf(hwnd).c_str(), search->windowClass) == 0) search->found.push_back(hwnd);
    return TRUE;
}

} // namespace

HWND MainWindow() {
    return FindWindowW(kMainClass, kMainCaption);
}

HWND WaitForWindow(DWORD pid, const wchar_t* windowClass, const wchar_t* caption) {
    constexpr DWORD kShowTimeoutMs = 10000;
    WindowSearch search{pid, windowClass, caption};
    // The result of WaitFor is not needed: search.found is set only on a match, so it is still
    // null after a timeout.
    WaitFor(
        [&] {
            EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        kShowTimeoutMs);
    return search.found;
}

int CountWindows(const wchar_t* windowClass, const wchar_t* caption) {
    CountContext ctx{windowClass, caption, 0};
    EnumWindows(CountOne, reinterpret_cast<LPARAM>(&ctx));
    return ctx.count;
}

std::vector<HWND> Children(HWND parent, const wchar_t* windowClass) {
    ChildSearch search{windowClass, {}};
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND EditShowing(HWND dialog, const std::wstring& text) {
    for (HWND edit : Children(dialog, L"Edit"))
        if (ControlText(edit) == text) return edit;
    return nullptr;
}

HWND ButtonCaptioned(HWND dialog, const std::wstring& caption) {
    for (HWND button : Children(dialog, L"Button"))
        if (ControlText(button) == caption) return button;
    return nullptr;
}

SessionEnd EndAsAtLogOff(HWND main, Process& program) {
    // For the program to answer WM_QUERYENDSESSION, and to be gone after WM_CLOSE.
    constexpr UINT kQueryEndTimeoutMs = 5000;
    constexpr DWORD kExitTimeoutMs = 10000;
    SessionEnd end;
    // If no answer comes within the timeout, end.answer keeps its 0.
    SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, kQueryEndTimeoutMs,
                        &end.answer);
    // WM_CLOSE is posted whatever the answer was, and the exit is then seen through the process
    // handle.
    PostMessageW(main, WM_CLOSE, 0, 0);
    end.exited = program.WaitForExit(kExitTimeoutMs);
    return end;
}

void ShutDown(std::unique_ptr<Process>& program) {
    if (!program) return;
    // Without a main window the program is not asked; resetting destroys the Process, which
    // terminates it if it still runs.
    if (const HWND main = MainWindow()) EndAsAtLogOff(main, *program);
    program.reset();
}

} // namespace stvx::test
