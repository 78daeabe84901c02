// The main window's shell: on screen, in the tray, or hidden by the boss key; Exit,
// Windows shutting down, a second start, and the servers' console windows.
#include "ui/main/uMain.h"

#include "core/RecordText.h"
#include "platform/ServiceControl.h"
#include "core/uTypes.h"
#include "process/uProcess.h"
#include "ui/dialogs/uAbout.h"

namespace stvx {
namespace {

// Shows a console without taking the focus; a minimised one stays minimised.
void ShowConsole(HWND console) {
    ShowWindow(console, IsIconic(console) ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
}

} // namespace

// Show window: to the foreground when already on screen, else back from the tray. The
// main window carries the taskbar button itself, so showing it brings the button back.
void TfrmStavrix::ctiTrayClick(kit::Component*) {
    if (Visible()) {
        SetForegroundWindow(Handle());
        return;
    }
    kit::Application::Instance().Restore();
    ctiTray->SetVisible(true);
    Show();
}

// Minimised to the tray: the window and with it the taskbar button disappear.
void TfrmStavrix::ApplicationEvents1Minimize() {
    Hide();
}

bool TfrmStavrix::CloseQuery() {
    // The close box only sends the window away; the program ends by Exit or shutdown.
    Hide();
    return FExiting && !FServiceMode;
}

// Every hiding of the main window ends with the application minimised (no taskbar button).
void TfrmStavrix::FormHide() {
    kit::Application::Instance().Minimize();
}

void TfrmStavrix::menuExitClick(kit::Component*) {
    if (FServiceMode) {
        // The service's stop ends the loop; a refused request leaves the program running.
        ScmStopService();
        return;
    }
    FExiting = true;
    Close();
}

void TfrmStavrix::WMQueryEndSession(LRESULT& result) {
    FExiting = true;
    result = 1;
}

// Another program may cancel the shut-down after we agreed to it; the close box must then
// go back to only hiding the window, or the next click ends the watchdog.
void TfrmStavrix::WMEndSession(bool ending) {
    if (!ending) FExiting = false;
}

// Help > About...: the box's result is of no interest.
void TfrmStavrix::menuAboutClick(kit::Component*) {
    if (frmAbout) frmAbout->ShowModal();
}

void TfrmStavrix::WMSecondInstance() {
    ctiTrayClick(nullptr);
    ShowAllServerConsoles();
}

// The boss key: the tray icon alone decides whether everything hides or comes back.
void TfrmStavrix::WMHotKey() {
    if (ctiTray->Visible()) {
        ctiTray->SetVisible(false);
        Hide();
        HideAllServerConsoles();
    } else {
        ctiTrayClick(nullptr);
        ShowAllServerConsoles();
    }
}

void TfrmStavrix::menuShowServerClick(kit::Component* sender) {
    if (sender == menuShowServer)
        ShowSelectedServers();
    else
        HideSelectedServers();
}

void TfrmStavrix::HideSelectedServers() {
    SetSelectedServersHidden(true);
}
void TfrmStavrix::ShowSelectedServers() {
    SetSelectedServersHidden(false);
}

// The flag of every selected server, and its console as found now; the list is saved.
void TfrmStavrix::SetSelectedServersHidden(bool hide) {
    if (ServerList->Count() == 0) return;
    for (int i = 0; i < ServerList->Count(); ++i) {
        if (!lvServerList->Selected(i)) continue;
        TServerRecord* r = ServerList->Get(i);
        r->HideServer = hide ? 1 : 0;
        HWND console = FindConsoleWindowByPath(FieldText(r->ExecutableFile));
        if (!console) continue;
        if (hide)
            ShowWindow(console, SW_HIDE);
        else
            ShowConsole(console);
    }
    SaveServerList();
}

void TfrmStavrix::HideAllServerConsoles() {
    SetAllServerConsolesShown(false);
}
void TfrmStavrix::ShowAllServerConsoles() {
    SetAllServerConsolesShown(true);
}

// One pair of snapshots for the whole list. Showing leaves the consoles of servers
// marked hidden alone; the flags are not changed and nothing is saved.
void TfrmStavrix::SetAllServerConsolesShown(bool show) {
    const TProcessList processes(pmAuto);
    const TConsoleWindowList consoles;
    for (int i = 0; i < ServerList->Count(); ++i) {
        const TServerRecord* r = ServerList->Get(i);
        if (show && r->HideServer) continue;
        const int index = processes.IndexOfPath(FieldText(r->ExecutableFile));
        if (index < 0) continue;
        HWND console = consoles.WindowOfProcess(processes.GetItem(index).ProcessID);
        if (!console) continue;
        if (show)
            ShowConsole(console);
        else
            ShowWindow(console, SW_HIDE);
    }
}

bool TfrmStavrix::HandleMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    switch (msg) {
    case WM_SECOND_INSTANCE:
        WMSecondInstance();
        result = 0;
        return true;
    case WM_SERVICE_START:
        WMServiceStart();
        result = 0;
        return true;
    case WM_QUERYENDSESSION:
        WMQueryEndSession(result);
        return true;
    case WM_ENDSESSION:
        WMEndSession(wp != FALSE);
        result = 0;
        return true;
    case WM_HOTKEY:
        WMHotKey();
        result = 0;
        return true;
    case WM_SYSCOMMAND:
        // The minimise box minimises the application, which sends the window to the tray.
        if ((wp & 0xFFF0) == SC_MINIMIZE) {
            kit::Application::Instance().Minimize();
            result = 0;
            return true;
        }
        break;
    }
    return false;
}

} // namespace stvx
