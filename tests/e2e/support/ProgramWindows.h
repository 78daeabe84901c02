// The windows of the program under test, found from outside by class and caption, read
// by messages, and its end as Windows ends a program at log-off.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/ProgramFolder.h"
#include "tests/support/win/WindowText.h"

namespace stvx::test {

inline constexpr wchar_t kMainClass[] = L"TfrmStavrix.UnicodeClass";
inline constexpr wchar_t kMainCaption[] = L"Stavrix v2.4";

// The program's main window (there is one instance at a time), or null.
HWND MainWindow();

// A visible top-level window of process `pid` of that class (any when null; compared
// without case) and caption (any when null), once it shows within 10 s; null when none
// does.
HWND WaitForWindow(DWORD pid, const wchar_t* windowClass, const wchar_t* caption);
// Top-level windows of this class and caption (any process).
int CountWindows(const wchar_t* windowClass, const wchar_t* caption);
// The descendants of `parent` of that class, in the order the system lists them.
std::vector<HWND> Children(HWND parent, const wchar_t* windowClass);

// The dialog's edit box that shows this text now, or null.
HWND EditShowing(HWND dialog, const std::wstring& text);
// The dialog's button with this caption, or null.
HWND ButtonCaptioned(HWND dialog, const std::wstring& caption);

// How the program took the end of the session: its answer to WM_QUERYENDSESSION (1: it
// may end), and whether it was gone within 10 s of the WM_CLOSE that followed.
struct SessionEnd {
    DWORD_PTR answer = 0;
    bool exited = false;
};
// Ends the program as Windows does at log-off: WM_QUERYENDSESSION to its main window
// `main`, then WM_CLOSE.
SessionEnd EndAsAtLogOff(HWND main, Process& program);
// The end of every end-to-end test that started the program: it ends as at log-off while
// its main window is there, and the process goes (the hard way, if it still runs).
void ShutDown(std::unique_ptr<Process>& program);

} // namespace stvx::test
