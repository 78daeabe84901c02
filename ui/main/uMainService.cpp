// The File menu's service commands: install, uninstall, start and stop the Windows
// service "stvx", each with its message (a failure with the system's reason); and the
// main window's switch to service mode when the control manager has started the service.
#include "ui/main/uMain.h"

#include "core/MessageTable.h"
#include "platform/ServiceControl.h"
#include "platform/SystemErrorText.h"
#include "ui/kit/MessageBox.h"

namespace stvx {
namespace {

void ShowServiceSuccess(HWND owner, Msg text) {
    kit::ShowMessageBox(owner, MsgText(text), ProductTitle, MB_OK | MB_ICONINFORMATION);
}

// A failure says why on a line of its own, in the system's words ("Access is denied."),
// so that a user without administrative rights learns what is missing.
void ShowServiceFailure(HWND owner, Msg text, const TScmResult& result) {
    const std::wstring message = MsgText(text) + L"\n" + SystemErrorText(result.Error);
    kit::ShowMessageBox(owner, message, ProductTitle, MB_OK | MB_ICONWARNING);
}

// The command's success message, or its failure message with the reason.
void ShowServiceResult(HWND owner, const TScmResult& result, Msg success, Msg failure) {
    if (result)
        ShowServiceSuccess(owner, success);
    else
        ShowServiceFailure(owner, failure, result);
}

} // namespace

// Worked out anew each time the menu opens: the service may have changed meanwhile. Read
// with query rights only, so that a user who may not change the service still sees it.
void TfrmStavrix::menuFileClick(kit::Component*) {
    const bool exists = ScmServiceExists();
    const bool running = ScmServiceRunning();
    menuInstallService->SetEnabled(!exists);
    menuUninstallService->SetEnabled(exists);
    menuStartService->SetEnabled(exists && !running);
    menuStopService->SetEnabled(exists && running);
}

void TfrmStavrix::menuInstallServiceClick(kit::Component*) {
    ShowServiceResult(Handle(), ScmInstallService(), Msg::MsgTextInstallServiceSuccessful,
                      Msg::MsgTextInstallServiceFailed);
}

// A running service is asked to stop first; the deletion follows without waiting, and
// the manager removes the service once it has stopped. In service mode this very
// process ends through its stop, so success needs no message.
void TfrmStavrix::menuUninstallServiceClick(kit::Component*) {
    if (ScmServiceRunning()) {
        if (const TScmResult stopped = ScmStopService(); !stopped) {
            ShowServiceFailure(Handle(), Msg::MsgTextStopServiceFailed, stopped);
            return;
        }
    }
    if (const TScmResult removed = ScmUninstallService(); !removed) {
        ShowServiceFailure(Handle(), Msg::MsgTextUninstallServiceFailed, removed);
        return;
    }
    if (!FServiceMode) ShowServiceSuccess(Handle(), Msg::MsgTextUninstallServiceSuccessful);
}

void TfrmStavrix::menuStartServiceClick(kit::Component*) {
    ShowServiceResult(Handle(), ScmStartService(), Msg::MsgTextStartServiceSuccessful,
                      Msg::MsgTextStartServiceFailed);
}

void TfrmStavrix::menuStopServiceClick(kit::Component*) {
    if (const TScmResult stopped = ScmStopService(); !stopped) {
        ShowServiceFailure(Handle(), Msg::MsgTextStopServiceFailed, stopped);
        return;
    }
    if (!FServiceMode) ShowServiceSuccess(Handle(), Msg::MsgTextStopServiceSuccessful);
}

// Sent by the service thread, which waits until the window has switched.
void TfrmStavrix::WMServiceStart() {
    FServiceMode = true;
    SetCaption(MainCaptionService);
    ctiTray->SetHint(TrayHintService);
}

} // namespace stvx
