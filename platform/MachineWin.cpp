#include "platform/MachineWin.h"

#include <windows.h>

#include <algorithm>

#include "process/uProcess.h"

namespace stvx {

namespace {

// The dedicated server shows its fatal error in a top-level window with this title and
// the message in a "Static" child. Both are 8-bit literals, so the A functions find them.
constexpr char kFatalErrorTitle[] = "Fatal error - Dedicated server";
constexpr char kStaticClass[] = "Static";

// The dialog belongs to a crashed process: a plain SendMessage to it would block the GUI
// thread, and with it all monitoring, for as long as that process does not answer.
constexpr UINT kDialogReplyTimeout = 2000;

// The dialog's text comes from a foreign window that may report any length; a real
// message is a few lines, so more than this is not read.
constexpr int kMaxDialogTextChars = 4096;

// How long a kill waits for the process to be gone before it counts as refused. A
// terminated process is normally gone within milliseconds.
constexpr DWORD kKillWait = 3000;

HWND ToHwnd(TWindowId wnd) {
    return reinterpret_cast<HWND>(wnd);
}
TWindowId ToId(HWND wnd) {
    return reinterpret_cast<TWindowId>(wnd);
}

// The reply of Wnd's thread, or 0 when it does not answer in time.
LRESULT SendToOtherProcess(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(wnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, kDialogReplyTimeout,
                             &result))
        return 0;
    return static_cast<LRESULT>(result);
}

class TProcessSnapshotWin : public IProcessSnapshot {
  public:
    explicit TProcessSnapshotWin(TModulePathCache& paths)
        : FList(pmAuto, NtQuerySystemInformationProc(), &paths) {}
    int IndexOfPath(const std::wstring& path) const override { return FList.IndexOfPath(path); }
    int IndexOfPathAfresh(const std::wstring& path) const override {
        return FList.IndexOfPathAfresh(path);
    }
    uint32_t ProcessId(int index) const override { return FList.GetItem(index).ProcessID; }
    bool Terminate(int index) override {
        return TerminateAndWait(FList.GetItem(index).ProcessID, kKillWait);
    }
    void SetAffinity(int index, uint32_t mask) override { FList.SetAffinity(index, mask); }

  private:
    TProcessList FList;
};

class TConsoleSnapshotWin : public IConsoleSnapshot {
  public:
    TWindowId WindowOfProcess(uint32_t processId) const override {
        return ToId(FList.WindowOfProcess(processId));
    }

  private:
    TConsoleWindowList FList;
};

} // namespace

std::unique_ptr<IProcessSnapshot> TMachineWin::TakeProcessSnapshot() {
    return std::make_unique<TProcessSnapshotWin>(modulePaths_);
}

std::unique_ptr<IConsoleSnapshot> TMachineWin::TakeConsoleSnapshot() {
    return std::make_unique<TConsoleSnapshotWin>();
}

TWindowId TMachineWin::FindFatalErrorDialog() {
    return ToId(FindWindowA(nullptr, kFatalErrorTitle));
}

std::wstring TMachineWin::WindowProcessPath(TWindowId wnd) {
    return GetWindowProcessPath(ToHwnd(wnd));
}

TWindowId TMachineWin::NextStaticChild(TWindowId parent, TWindowId after) {
    return ToId(FindWindowExA(ToHwnd(parent), ToHwnd(after), kStaticClass, nullptr));
}

int TMachineWin::WindowTextLength(TWindowId wnd) {
    const LRESULT reported = SendToOtherProcess(ToHwnd(wnd), WM_GETTEXTLENGTH, 0, 0);
    if (reported <= 0) return 0;
    return static_cast<int>(std::min<LRESULT>(reported, kMaxDialogTextChars));
}

std::wstring TMachineWin::WindowText(TWindowId wnd) {
    const int length = WindowTextLength(wnd);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendToOtherProcess(ToHwnd(wnd), WM_GETTEXT, text.size(),
                                              reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 && copied <= length ? static_cast<size_t>(copied) : 0);
    return text;
}

void TMachineWin::CloseWindow(TWindowId wnd) {
    SendToOtherProcess(ToHwnd(wnd), WM_CLOSE, 0, 0);
}

void TMachineWin::SetWindowTitle(TWindowId wnd, const std::wstring& title) {
    SetWindowTextW(ToHwnd(wnd), title.c_str());
}

void TMachineWin::HideWindow(TWindowId wnd) {
    ShowWindow(ToHwnd(wnd), SW_HIDE);
}

void TMachineWin::ShowWindowNoActivate(TWindowId wnd) {
    const HWND hwnd = ToHwnd(wnd);
    ShowWindow(hwnd, IsIconic(hwnd) ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
}

uint32_t TMachineWin::StartServerProcess(const std::wstring& exeFile, const std::wstring& params,
                                         TServerPriority priority, bool hideWindow,
                                         uint32_t affinityMask) {
    return ::stvx::StartServerProcess(exeFile, params, priority, hideWindow, affinityMask);
}

bool TMachineWin::KillProcessByPath(const std::wstring& path) {
    return KillProcessById(::stvx::FindProcessIdByPath(path));
}

bool TMachineWin::IsProcessRunning(const std::wstring& path) {
    return ::stvx::IsProcessRunning(path);
}

uint32_t TMachineWin::FindProcessIdByPath(const std::wstring& path) {
    return ::stvx::FindProcessIdByPath(path);
}

bool TMachineWin::KillProcessById(uint32_t processId) {
    return processId == 0 || TerminateAndWait(processId, kKillWait);
}

void TMachineWin::SetProcessPriorityByPath(const std::wstring& path, TServerPriority priority) {
    ::stvx::SetProcessPriorityByPath(path, priority);
}

void TMachineWin::SetProcessAffinityByPath(const std::wstring& path, uint32_t affinityMask) {
    ::stvx::SetProcessAffinityByPath(path, affinityMask);
}

TWindowId TMachineWin::FindConsoleWindowByPath(const std::wstring& path) {
    return ToId(::stvx::FindConsoleWindowByPath(path));
}

std::wstring TMachineWin::SystemErrorText(uint32_t code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 ? std::wstring(buffer, n) : std::wstring();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    return text.empty() ? L"System error " + std::to_wstring(code)
                        : text + L" (" + std::to_wstring(code) + L")";
}

bool TMachineWin::SamePath(const std::wstring& a, const std::wstring& b) {
    return ::stvx::SamePath(a, b);
}

void TMachineWin::Sleep(uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

IMachine& SystemMachine() {
    static TMachineWin machine;
    return machine;
}

} // namespace stvx
