// The File menu's service commands: install, uninstall, start and stop the Windows
// service "stvx", each with its message; and the main window's switch to service mode
// when the control manager has started the service.
#include "ui/main/uMain.h"

#include "core/MessageTable.h"
#include "platform/ServiceControl.h"

namespace stvx {
namespace {

void ShowServiceMessage(HWND owner, Msg text, bool success) {
    MessageBoxW(owner, MsgText(text).c_str(), ProductTitle,
                MB_OK | (success ? MB_ICONINFORMATION : MB_ICONWARNING));
}

} // namespace

// Worked out anew each time the menu opens: the service may have changed meanwhile.
void TfrmStavrix::menuFileClick(kit::Component*) {
    const bool exists = ScmServiceExists();
    const bool running = ScmServiceRunning();
    menuInstallService->SetEnabled(!exists);
    menuUninstallService->SetEnabled(exists);
    menuStartService->SetEnabled(exists && !running);
    menuStopService->SetEnabled(exists && running);
}

void TfrmStavrix::menuInstallServiceClick(kit::Component*) {
    const bool ok = ScmInstallService();
    ShowServiceMessage(
        Handle(), ok ? Msg::MsgTextInstallServiceSuccessful : Msg::MsgTextInstallServiceFailed, ok);
}

// A running service is asked to stop first; the deletion follows without waiting, and
// the manager removes the service once it has stopped. In service mode this very
// process ends through its stop, so success needs no message.
void TfrmStavrix::menuUninstallServiceClick(kit::Component*) {
    if (ScmServiceRunning() && !ScmStopService()) {
        ShowServiceMessage(Handle(), Msg::MsgTextStopServiceFailed, false);
        return;
    }
    if (!ScmUninstallService()) {
        ShowServiceMessage(Handle(), Msg::MsgTextUninstallServiceFailed, false);
        return;
    }
    if (!FServiceMode) ShowServiceMessage(Handle(), Msg::MsgTextUninstallServiceSuccessful, true);
}

void TfrmStavrix::menuStartServiceClick(kit::Component*) {
    const bool ok = ScmStartService();
    ShowServiceMessage(
        Handle(), ok ? Msg::MsgTextStartServiceSuccessful : Msg::MsgTextStartServiceFailed, ok);
}

void TfrmStavrix::menuStopServiceClick(kit::Component*) {
    if (!ScmStopService()) {
        ShowServiceMessage(Handle(), Msg::MsgTextStopServiceFailed, false);
        return;
    }
    if (!FServiceMode) ShowServiceMessage(Handle(), Msg::MsgTextStopServiceSuccessful, true);
}

// Sent by the service thread, which waits until the window has switched.
void TfrmStavrix::WMServiceStart() {
    FServiceMode = true;
    SetCaption(MainCaptionService);
    ctiTray->SetHint(TrayHintService);
}

} // namespace stvx
