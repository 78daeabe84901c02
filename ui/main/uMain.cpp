// The main form's creation and destruction.
#include "ui/main/uMain.h"

#include "core/AppDir.h"
#include "ui/dialogs/uAddServer.h"
#include "ui/dialogs/uOptions.h"
#include "core/MessageTable.h"
#include "core/uTypes.h"
#include "win/ProgramPath.h"

namespace stvx {

TfrmStavrix* frmStavrix = nullptr;

void TfrmStavrix::FormCreate() {
    FServiceMode = false;
    FExiting = false;
    AppDir = ExecutableFolder();
    SetCaption(MainCaption);
    ctiTray->SetHint(TrayHint);
    ctiTray->SetIcon(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
    FCurrentLanguageItem = nullptr;
    // The options dialog registers the boss key on this window and decides at start
    // whether the tray icon shows.
    BossKeyHost.MainWindow = [this] { return Handle(); };
    BossKeyHost.SetTrayVisible = [this](bool visible) { ctiTray->SetVisible(visible); };
    BossKeyHost.ServiceMode = [this] { return FServiceMode; };
    // The server dialog passes over the edited server's own record by this row.
    AddServerHost.CurrentRow = [this] { return lvServerList->ItemIndex(); };
    KQUDP1 = NewSocket();
    KQUDP1->Open();
    ScanLanguageFiles();
    ServerList = std::make_unique<TServerList>();
    lvServerList->ClearRows();
    memLogs->Clear();
    pgcMain->SetActivePageIndex(0);
}

void TfrmStavrix::FormDestroy() {
    ServerList.reset(); // frees every record, in list order
    KQUDP1.reset();     // closes the socket
}

} // namespace stvx
