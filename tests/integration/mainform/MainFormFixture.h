// The real main form, created once per test program as the application's main form
// (the form layer allows one), in the test program's folder.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "ui/kit/Application.h"
#include "ui/kit/Subclass.h"
#include "tests/support/win/ListViewText.h"
#include "tests/support/win/Pump.h"
#include "ui/dialogs/uOptions.h"
#include "ui/main/uMain.h"

namespace stvx::test {

// The main form, created on first use.
stvx::TfrmStavrix& Form();
// The options dialog (frmOptions), created on first use after the main form.
stvx::TfrmOptions& Options();

// Dispatches waiting messages for about `ms` milliseconds.
inline void Pump(DWORD ms = 50) {
    PumpFor(ms);
}

// The text the real server list view's control shows in a cell, asked of the control.
inline std::wstring ShownCell(int row, int column) {
    return ControlCellText(Form().lvServerList->Handle(), row, column);
}

// What a control receives while this lives, seen ahead of the control's own procedure:
// every message, and the messages that write a list view cell or a status bar text.
class ReceivedMessages {
  public:
    explicit ReceivedMessages(HWND control)
        : subclass_(control, [this](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
              ++all;
              if (IsTextWrite(msg)) ++textWrites;
              return DefSubclassProc(hwnd, msg, wp, lp);
          }) {}
    int all = 0;
    int textWrites = 0;

  private:
    static bool IsTextWrite(UINT msg) {
        for (UINT write : {LVM_SETITEMW, LVM_SETITEMA, LVM_SETITEMTEXTW, LVM_SETITEMTEXTA,
                           SB_SETTEXTW, SB_SETTEXTA, WM_SETTEXT})
            if (msg == write) return true;
        return false;
    }
    kit::WindowSubclass subclass_;
};

// Value of [STVX] key in the settings file beside the test program ("" when missing).
std::wstring IniValue(const wchar_t* key);
void DeleteIniFile();

} // namespace stvx::test
