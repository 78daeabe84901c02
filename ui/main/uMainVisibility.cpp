// The main window's visibility: on screen, in the tray, or hidden by the boss key; Exit,
// Windows shutting down, a second start, and the servers' console windows.
#include "ui/main/uMain.h"

#include "core/ServerConsoles.h"
#include "net/WindowMessages.h"
#include "platform/ServiceControl.h"
#include "ui/dialogs/uAbout.h"

namespace stvx {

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
    SetServersHidden(*ServerList, Selection(), hide, Machine());
    SaveServerList();
}

void TfrmStavrix::HideAllServerConsoles() {
    ShowServerConsoles(*ServerList, false, Machine());
}
void TfrmStavrix::ShowAllServerConsoles() {
    ShowServerConsoles(*ServerList, true, Machine());
}

bool TfrmStavrix::HandleMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    switch (msg) {
    case kSecondInstanceMessage:
        WMSecondInstance();
        result = 0;
        return true;
    case kServiceStartMessage:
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
