// Chooses between service mode, handing a second start over to the running desktop
// instance, and desktop mode.
#include "app/ProgramMain.h"

#include <windows.h>

#include <memory>

#include "ui/kit/Application.h"
#include "ui/kit/Controls.h"
#include "core/MessageTable.h"
#include "net/WindowMessages.h"
#include "service/ServiceApplication.h"
#include "service/ServiceMode.h"
#include "service/ServiceReport.h"
#include "ui/dialogs/uAbout.h"
#include "ui/dialogs/uAddServer.h"
#include "ui/dialogs/uEditTaskSchedule.h"
#include "ui/main/uMain.h"
#include "ui/dialogs/uOptions.h"
#include "ui/dialogs/uTaskScheduleList.h"
#include "core/uTypes.h"

namespace stvx {
namespace {

// The six forms, in the order the rest of the start relies on: the main form first (its
// creation sets up the program folder and the server list), the server dialog before the
// list is loaded, the options dialog before the settings are read.
void CreateForms(kit::Application& app) {
    frmStavrix = app.CreateForm(std::make_unique<TfrmStavrix>());
    frmAddServer = app.CreateForm(std::make_unique<TfrmAddServer>());
    frmAbout = app.CreateForm(std::make_unique<TfrmAbout>());
    frmOptions = app.CreateForm(std::make_unique<TfrmOptions>());
    frmTaskScheduleList = app.CreateForm(std::make_unique<TfrmTaskScheduleList>());
    frmEditTaskSchedule = app.CreateForm(std::make_unique<TfrmEditTaskSchedule>());
}

// Without its forms the program cannot run; it says why before it ends (in service mode
// in the log).
bool CreateFormsReported(kit::Application& app) {
    try {
        CreateForms(app);
        return true;
    } catch (const std::exception& e) {
        app.HandleException(e);
    } catch (...) {
        app.HandleUnknownException();
    }
    app.DestroyForms();
    return false;
}

bool HandOverToRunningInstance() {
    HWND running = FindWindowW(L"TfrmStavrix.UnicodeClass", MainCaption);
    if (!running) return false;
    SendMessageA(running, kSecondInstanceMessage, 0, 0);
    return true;
}

} // namespace

TRunMode RunModeOfThisProcess() {
    return IsServiceCommandLine() || IsServiceAccount() ? TRunMode::Service : TRunMode::Desktop;
}

void PrepareApplication(kit::Application& app, TRunMode mode) {
    app.SetTitle(ProductTitle);
    if (mode == TRunMode::Service)
        app.OnException = LogServiceReport;
    else
        app.OnException = nullptr;
}

TRunMode PrepareApplicationForThisProcess(kit::Application& app) {
    const TRunMode mode = RunModeOfThisProcess();
    PrepareApplication(app, mode);
    return mode;
}

int ProgramMain() {
    kit::InitControls();
    auto& app = kit::Application::Instance();
    const TRunMode mode = PrepareApplicationForThisProcess(app);
    if (mode == TRunMode::Service) {
        StvxService = TStvxService::CreateNew();
        if (!CreateFormsReported(app)) return 1;
        StvxService->MainWindow = frmStavrix->Handle();
        frmStavrix->StartUp();
        // The service's loop never shows the main form by itself: it waits in the tray.
        app.SetShowMainForm(false);
        RunServiceApplication(*StvxService, [&app] { app.Run(); });
        app.DestroyForms(); // a registration run has not run the loop
        StvxService.reset();
        return 0;
    }
    if (HandOverToRunningInstance()) return 0;
    if (!CreateFormsReported(app)) return 1;
    frmStavrix->StartUp();
    app.Run();
    return 0;
}

} // namespace stvx
