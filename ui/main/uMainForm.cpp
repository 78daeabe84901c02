// The main form's layout: menus, pages, list view, log memo, status bar and timers.
#include <windows.h>

#include <iterator>

#include "core/ServerRows.h"
#include "ui/main/uMain.h"

namespace stvx {
namespace {

// One server-list column: its header caption and its default width.
struct ColumnSpec {
    const wchar_t* caption;
    int width;
};

// The ten columns of the server list, in order; widths are the defaults that the
// settings file may replace.
constexpr ColumnSpec kServerColumns[] = {
    {L"Server Name", 100},     {L"IP Address", 95}, {L"Port", 45},
    {L"Executable File", 200}, {L"Priority", 65},   {L"Process Status", 100},
    {L"Network Status", 110},  {L"Map", 100},       {L"Players", 65},
    {L"Restarts", 65},
};
// Changing the column array without kServerListColumnCount, or the reverse, fails to compile. This
// keeps the header in step with the loops that fill a row's cells up to that count.
static_assert(std::size(kServerColumns) == kServerListColumnCount);

} // namespace

// Items are added in display order, and a "-" caption makes a separator. The File menu has a click
// handler of its own besides its items' handlers.
void TfrmStavrix::CreateMenus() {
    MainMenu1 = Add<kit::MainMenu>(L"MainMenu1");
    menuFile = MainMenu1->Add(L"menuFile", L"&File");
    menuFile->OnClick = [this](auto* s) { menuFileClick(s); };
    menuInstallService = menuFile->Add(L"menuInstallService", L"&Install Service",
                                       [this](auto* s) { menuInstallServiceClick(s); });
    menuUninstallService = menuFile->Add(L"menuUninstallService", L"&Uninstall Service",
                                         [this](auto* s) { menuUninstallServiceClick(s); });
    N1 = menuFile->Add(L"N1", L"-");
    menuStartService = menuFile->Add(L"menuStartService", L"&Start Service",
                                     [this](auto* s) { menuStartServiceClick(s); });
    menuStopService = menuFile->Add(L"menuStopService", L"S&top Service",
                                    [this](auto* s) { menuStopServiceClick(s); });
    N2 = menuFile->Add(L"N2", L"-");
    menuExit = menuFile->Add(L"menuExit", L"E&xit", [this](auto* s) { menuExitClick(s); });

    menuSettings = MainMenu1->Add(L"menuSettings", L"&Settings");
    menuLanguage = menuSettings->Add(L"menuLanguage", L"&Language");
    // A disabled placeholder under Language; ScanLanguageFiles, run from FormCreate, supplies the
    // language items.
    None1 = menuLanguage->Add(L"None1", L"(&None)");
    None1->SetEnabled(false);
    menuOptions =
        menuSettings->Add(L"menuOptions", L"&Options...", [this](auto* s) { menuOptionsClick(s); });

    menuHelp = MainMenu1->Add(L"menuHelp", L"&Help");
    menuAbout = menuHelp->Add(L"menuAbout", L"&About...", [this](auto* s) { menuAboutClick(s); });
    // Attached only after every item exists.
    SetMainMenu(MainMenu1);
}

// Most ListViewMenu items get no click handler here; CreateCommands attaches those later. The log
// and tray menus are wired completely here.
void TfrmStavrix::CreatePopupMenus() {
    ListViewMenu = Add<kit::PopupMenu>(L"ListViewMenu");
    menuPauseServer = ListViewMenu->Add(L"menuPauseServer", L"&Pause Monitor");
    // Only the starting default; ApplyItemState may move or clear the mark each time the menu
    // opens.
    menuPauseServer->SetDefault(true);
    menuUnpauseServer = ListViewMenu->Add(L"menuUnpauseServer", L"Un&pause Monitor");
    menuTaskSchedule = ListViewMenu->Add(L"menuTaskSchedule", L"&Task schedule...",
                                         [this](auto* s) { menuTaskScheduleClick(s); });
    menuZeroRestarts = ListViewMenu->Add(L"menuZeroRestarts", L"&Zero Restarts");
    Separator1 = ListViewMenu->Add(L"Separator1", L"-");
    menuEditServer = ListViewMenu->Add(L"menuEditServer", L"&Edit Server...");
    menuNewServer = ListViewMenu->Add(L"menuNewServer", L"&New Server...");
    menuDeleteServer = ListViewMenu->Add(L"menuDeleteServer", L"&Delete Server(s)...");
    Separator2 = ListViewMenu->Add(L"Separator2", L"-");
    auto showServer = [this](auto* s) { menuShowServerClick(s); };
    menuShowServer = ListViewMenu->Add(L"menuShowServer", L"&Show Server(s)", showServer);
    // Hide runs the same handler as Show.
    menuHideServer = ListViewMenu->Add(L"menuHideServer", L"&Hide Server(s)", showServer);
    Separator3 = ListViewMenu->Add(L"Separator3", L"-");
    menuRestartServer = ListViewMenu->Add(L"menuRestartServer", L"&Restart Server(s)...");
    menuCloseServer = ListViewMenu->Add(L"menuCloseServer", L"&Close Server(s)...");

    menuLogs = Add<kit::PopupMenu>(L"menuLogs");
    menuCopy = menuLogs->Add(L"menuCopy", L"&Copy", [this](auto* s) { menuCopyClick(s); });
    menuClear = menuLogs->Add(L"menuClear", L"C&lear", [this](auto* s) { menuClearClick(s); });
    menuSelectAll =
        menuLogs->Add(L"menuSelectAll", L"Select &All", [this](auto* s) { menuSelectAllClick(s); });

    TrayMenu = Add<kit::PopupMenu>(L"TrayMenu");
    // Does the same as clicking the tray icon, and is the tray menu's default item.
    menuShowWindow =
        TrayMenu->Add(L"menuShowWindow", L"&Show Window...", [this](auto* s) { ctiTrayClick(s); });
    menuShowWindow->SetDefault(true);
    Separator4 = TrayMenu->Add(L"Separator4", L"-");
    menuExit2 = TrayMenu->Add(L"menuExit2", L"&Exit", [this](auto* s) { menuExitClick(s); });
}

// The status bar is made first so that its height is known, and the page control fills the client
// area above it. For example, a client area 460 high with a 22-high status bar leaves the pages
// 438.
void TfrmStavrix::CreatePages() {
    RECT rc{};
    GetClientRect(Handle(), &rc);
    stsbSelfTest = Add<kit::StatusBar>(L"stsbSelfTest", Handle());
    stsbSelfTest->ApplyAnchors(0, 0);
    const int statusHeight = stsbSelfTest->GetBounds().h;

    pgcMain = Add<kit::PageControl>(L"pgcMain", Handle(),
                                    kit::Bounds{0, 0, rc.right, rc.bottom - statusHeight});
    pgcMain->SetAnchors(kit::akLeft | kit::akTop | kit::akRight | kit::akBottom);
    tsServerList = pgcMain->AddPage(L"tsServerList", L"Server List");
    tsLogs = pgcMain->AddPage(L"tsLogs", L"Logs");

    // The server page's client size is reused for the log memo, so both fill their tab the same
    // way.
    RECT page{};
    GetClientRect(tsServerList->Handle(), &page);
    const kit::Bounds fill{0, 0, page.right, page.bottom};
    const unsigned all = kit::akLeft | kit::akTop | kit::akRight | kit::akBottom;

    lvServerList = Add<TTntListViewEx>(L"lvServerList", tsServerList->Handle(), fill);
    lvServerList->SetAnchors(all);
    // Columns are added in array order, so a column's index is its position in kServerColumns.
    for (const ColumnSpec& c : kServerColumns)
        lvServerList->AddColumn(c.caption, c.width);
    lvServerList->SetPopupMenu(ListViewMenu);
    // Each resize stores only that column's width in the settings.
    lvServerList->OnColumnResize = [this](auto* s, int i) { lvServerListColumnResize(s, i); };
    lvServerList->OnMouseDown = [this](auto* s, auto b, int x, int y) { LVMouseDown(s, b, x, y); };
    lvServerList->OnDragOver = [this](auto* s, auto* src, int x, int y, bool& accept) {
        LVDragOver(s, src, x, y, accept);
    };
    lvServerList->OnDragDrop = [this](auto* s, auto* src, int x, int y) {
        LVDragDrop(s, src, x, y);
    };

    memLogs = Add<kit::Memo>(L"memLogs", tsLogs->Handle(), fill);
    memLogs->SetAnchors(all);
    memLogs->SetPopupMenu(menuLogs);
    pgcMain->SetActivePageIndex(0);
}

// Order matters here. The popup menus are created before CreatePages hands ListViewMenu to the
// list, and TrayMenu before the tray icon takes it. CreateCommands runs last because it wires menu
// items and the list view made above.
void TfrmStavrix::CreateComponents() {
    // Centred at the designed 1000×500; LoadSettings centres again once the stored size is
    // applied.
    SetSize(1000, 500);
    SetMinWidth(320);
    CenterOnScreen();
    CreateMenus();
    CreatePopupMenus();
    CreatePages();
    CreateLogger();
    ctiTray = Add<kit::TrayIcon>(L"ctiTray");
    ctiTray->SetPopupMenu(TrayMenu);
    ctiTray->OnClick = [this](auto* s) { ctiTrayClick(s); };
    kit::Application::Instance().OnMinimize = [this] { ApplicationEvents1Minimize(); };
    // The two check-cycle timers get no handler here; the cycle arms and disables them through
    // ArmTimer and DisableTimer. The task timer's 1000 is its one tick a second.
    timerCircleCheck = Add<kit::Timer>(L"timerCircleCheck", 10000, false);
    timerCheckTimeOut = Add<kit::Timer>(L"timerCheckTimeOut", 800, false);
    timerTaskSchedule = Add<kit::Timer>(L"timerTaskSchedule", 1000, true);
    timerTaskSchedule->OnTimer = [this](auto* s) { timerTaskScheduleTimer(s); };
    CreateMonitor();
    CreateCommands();
}

} // namespace stvx
