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

HWND ToHwnd(TWindowId Wnd) {
    return reinterpret_cast<HWND>(Wnd);
}
TWindowId ToId(HWND Wnd) {
    return reinterpret_cast<TWindowId>(Wnd);
}

// The reply of Wnd's thread, or 0 when it does not answer in time.
LRESULT SendToOtherProcess(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(Wnd, Msg, WParam, LParam, SMTO_ABORTIFHUNG, kDialogReplyTimeout,
                             &result))
        return 0;
    return static_cast<LRESULT>(result);
}

class TProcessSnapshotWin : public IProcessSnapshot {
  public:
    explicit TProcessSnapshotWin(TModulePathCache& Paths)
        : FList(pmAuto, NtQuerySystemInformationProc(), &Paths) {}
    int IndexOfPath(const std::wstring& Path) const override { return FList.IndexOfPath(Path); }
    uint32_t ProcessId(int Index) const override { return FList.GetItem(Index).ProcessID; }
    bool Terminate(int Index) override {
        return TerminateAndWait(FList.GetItem(Index).ProcessID, kKillWait);
    }
    void SetAffinity(int Index, uint32_t Mask) override { FList.SetAffinity(Index, Mask); }

  private:
    TProcessList FList;
};

class TConsoleSnapshotWin : public IConsoleSnapshot {
  public:
    TWindowId WindowOfProcess(uint32_t ProcessId) const override {
        return ToId(FList.WindowOfProcess(ProcessId));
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

std::wstring TMachineWin::WindowProcessPath(TWindowId Wnd) {
    return GetWindowProcessPath(ToHwnd(Wnd));
}

TWindowId TMachineWin::NextStaticChild(TWindowId Parent, TWindowId After) {
    return ToId(FindWindowExA(ToHwnd(Parent), ToHwnd(After), kStaticClass, nullptr));
}

int TMachineWin::WindowTextLength(TWindowId Wnd) {
    const LRESULT reported = SendToOtherProcess(ToHwnd(Wnd), WM_GETTEXTLENGTH, 0, 0);
    if (reported <= 0) return 0;
    return static_cast<int>(std::min<LRESULT>(reported, kMaxDialogTextChars));
}

std::wstring TMachineWin::WindowText(TWindowId Wnd) {
    const int length = WindowTextLength(Wnd);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied = SendToOtherProcess(ToHwnd(Wnd), WM_GETTEXT, text.size(),
                                              reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied > 0 && copied <= length ? static_cast<size_t>(copied) : 0);
    return text;
}

void TMachineWin::CloseWindow(TWindowId Wnd) {
    SendToOtherProcess(ToHwnd(Wnd), WM_CLOSE, 0, 0);
}

void TMachineWin::SetWindowTitle(TWindowId Wnd, const std::wstring& Title) {
    SetWindowTextW(ToHwnd(Wnd), Title.c_str());
}

void TMachineWin::HideWindow(TWindowId Wnd) {
    ShowWindow(ToHwnd(Wnd), SW_HIDE);
}

void TMachineWin::ShowWindowNoActivate(TWindowId Wnd) {
    const HWND hwnd = ToHwnd(Wnd);
    ShowWindow(hwnd, IsIconic(hwnd) ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
}

uint32_t TMachineWin::StartServerProcess(const std::wstring& ExeFile, const std::wstring& Params,
                                         TServerPriority Priority, bool HideWindow,
                                         uint32_t AffinityMask) {
    return ::stvx::StartServerProcess(ExeFile, Params, Priority, HideWindow, AffinityMask);
}

bool TMachineWin::KillProcessByPath(const std::wstring& Path) {
    return KillProcessById(::stvx::FindProcessIdByPath(Path));
}

bool TMachineWin::IsProcessRunning(const std::wstring& Path) {
    return ::stvx::IsProcessRunning(Path);
}

uint32_t TMachineWin::FindProcessIdByPath(const std::wstring& Path) {
    return ::stvx::FindProcessIdByPath(Path);
}

bool TMachineWin::KillProcessById(uint32_t ProcessId) {
    return ProcessId == 0 || TerminateAndWait(ProcessId, kKillWait);
}

void TMachineWin::SetProcessPriorityByPath(const std::wstring& Path, TServerPriority Priority) {
    ::stvx::SetProcessPriorityByPath(Path, Priority);
}

void TMachineWin::SetProcessAffinityByPath(const std::wstring& Path, uint32_t AffinityMask) {
    ::stvx::SetProcessAffinityByPath(Path, AffinityMask);
}

TWindowId TMachineWin::FindConsoleWindowByPath(const std::wstring& Path) {
    return ToId(::stvx::FindConsoleWindowByPath(Path));
}

std::wstring TMachineWin::SystemErrorText(uint32_t Code) {
    wchar_t* buffer = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, Code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = n > 0 ? std::wstring(buffer, n) : std::wstring();
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' ||
                             text.back() == L'.'))
        text.pop_back();
    return text.empty() ? L"System error " + std::to_wstring(Code)
                        : text + L" (" + std::to_wstring(Code) + L")";
}

bool TMachineWin::SamePath(const std::wstring& A, const std::wstring& B) {
    return ::stvx::SamePath(A, B);
}

void TMachineWin::Sleep(uint32_t Milliseconds) {
    ::Sleep(Milliseconds);
}

IMachine& SystemMachine() {
    static TMachineWin machine;
    return machine;
}

} // namespace stvx
