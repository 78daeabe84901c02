// The main window: server list, log page, status bar, menus, tray icon and the timers
// that drive the watchdog. Its shell behaviour, its commands and its monitoring live in
// separate files of this one class.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/kit/Application.h"
#include "ui/kit/Controls.h"
#include "ui/kit/Form.h"
#include "ui/kit/Menu.h"
#include "ui/kit/Timer.h"
#include "net/KQUDP.h"
#include "core/AnswerHandler.h"
#include "core/CommandShell.h"
#include "core/CycleShell.h"
#include "core/LanguageChoice.h"
#include "core/Logger.h"
#include "core/Machine.h"
#include "core/QuerySocket.h"
#include "core/ServerListFile.h"
#include "core/ServerListKeeping.h"
#include "core/SettingsStore.h"
#include "ui/main/FormTexts.h"
#include "ui/main/TntListViewEx.h"
#include "ui/kit/TrayIcon.h"

namespace stvx {

// The form is the check cycle's shell: it owns the socket, the rows, the log and the timers.
class TfrmStavrix : public kit::Form, public ICycleShell {
  public:
    TfrmStavrix() : kit::Form(L"TfrmStavrix") {}

    // The form's state.
    bool FExiting = false;
    std::unique_ptr<TKQUDP> KQUDP1; // the query socket, owned by the form
    kit::MenuItem* FCurrentLanguageItem = nullptr;
    bool FServiceMode = false;
    // The machine the server commands and the check cycle act on; the system's unless a
    // test puts its fake here.
    IMachine* machine_ = nullptr;

    // Components.
    kit::MainMenu* MainMenu1 = nullptr;
    kit::MenuItem *menuFile = nullptr, *menuInstallService = nullptr,
                  *menuUninstallService = nullptr, *N1 = nullptr, *menuStartService = nullptr,
                  *menuStopService = nullptr, *N2 = nullptr, *menuExit = nullptr;
    kit::MenuItem *menuSettings = nullptr, *menuLanguage = nullptr, *None1 = nullptr,
                  *menuOptions = nullptr;
    kit::MenuItem *menuHelp = nullptr, *menuAbout = nullptr;
    kit::PageControl* pgcMain = nullptr;
    kit::TabSheet *tsServerList = nullptr, *tsLogs = nullptr;
    TTntListViewEx* lvServerList = nullptr;
    kit::Memo* memLogs = nullptr;
    kit::StatusBar* stsbSelfTest = nullptr;
    kit::PopupMenu* ListViewMenu = nullptr;
    kit::MenuItem *menuPauseServer = nullptr, *menuUnpauseServer = nullptr,
                  *menuTaskSchedule = nullptr, *menuZeroRestarts = nullptr, *Separator1 = nullptr,
                  *menuEditServer = nullptr, *menuNewServer = nullptr, *menuDeleteServer = nullptr,
                  *Separator2 = nullptr, *menuShowServer = nullptr, *menuHideServer = nullptr,
                  *Separator3 = nullptr, *menuRestartServer = nullptr, *menuCloseServer = nullptr;
    kit::PopupMenu* menuLogs = nullptr;
    kit::MenuItem *menuCopy = nullptr, *menuClear = nullptr, *menuSelectAll = nullptr;
    kit::PopupMenu* TrayMenu = nullptr;
    kit::MenuItem *menuShowWindow = nullptr, *Separator4 = nullptr, *menuExit2 = nullptr;
    kit::TrayIcon* ctiTray = nullptr;
    kit::Timer *timerCircleCheck = nullptr, *timerCheckTimeOut = nullptr,
               *timerTaskSchedule = nullptr;

    // Shell handlers.
    void ctiTrayClick(kit::Component* sender);
    void ApplicationEvents1Minimize();
    void menuExitClick(kit::Component* sender);
    void menuAboutClick(kit::Component* sender);

    // Reordering by drag and drop on the server list.
    void LVMouseDown(kit::Component* sender, kit::ListView::MouseButton button, int x, int y);
    void LVDragOver(kit::Component* sender, kit::Component* source, int x, int y, bool& accept);
    void LVDragDrop(kit::Component* sender, kit::Component* source, int x, int y);
    void menuShowServerClick(kit::Component* sender);
    void WMSecondInstance();
    void WMQueryEndSession(LRESULT& result);
    void WMEndSession(bool ending);
    void WMHotKey();
    void HideSelectedServers();
    void ShowSelectedServers();
    void HideAllServerConsoles();
    void ShowAllServerConsoles();

    // Server commands of the list's popup menu and of the list itself.
    int GetSelectionPausedState();
    int GetSelectionHiddenState();
    void ListViewMenuPopup(kit::Component* sender);
    void menuPauseServerClick(kit::Component* sender);
    void LVDblClick(kit::Component* sender);
    void menuZeroRestartsClick(kit::Component* sender);
    void menuDeleteServerClick(kit::Component* sender);
    void menuRestartServerClick(kit::Component* sender);
    void menuCloseServerClick(kit::Component* sender);
    void menuNewServerClick(kit::Component* sender);
    void menuEditServerClick(kit::Component* sender);

    // The File menu's service commands and the switch to service mode.
    void menuFileClick(kit::Component* sender);
    void menuInstallServiceClick(kit::Component* sender);
    void menuUninstallServiceClick(kit::Component* sender);
    void menuStartServiceClick(kit::Component* sender);
    void menuStopServiceClick(kit::Component* sender);
    void WMServiceStart();

    // Start-up: one step, its name in the log, and what keeps the program watching and
    // reachable when it fails.
    struct TStartStep {
        const wchar_t* Name;
        std::function<void()> Run;
        std::function<void()> Fallback;
    };
    // The start steps shared by both modes, after the forms are created.
    void StartUp();
    // Runs every step whatever the ones before did; logs each failure and reports them all
    // through the application once the last step has run.
    void RunStartSteps(const std::vector<TStartStep>& steps);

    // Languages: the files offered in the Language menu, and applying one.
    void ScanLanguageFiles();
    void AddLanguageMenuItem(const std::wstring& fileName);
    void LanguageMenuItemClick(kit::Component* sender);
    // Once at start: the language used last time, else one for the user's language.
    void ChooseLanguageAtStart();
    void ApplyLanguage(const std::wstring& fileName);

    // Files.
    void LoadSettings();
    void SaveSettings();
    // The start-up load, with the one-time migration of the legacy list.
    void LoadServerListAtStart();
    void LoadServerList(const std::wstring& fileName = ServerListFile);
    void SaveServerList(const std::wstring& fileName = ServerListFile);
    void lvServerListColumnResize(kit::Component* sender, int columnIndex);
    void menuOptionsClick(kit::Component* sender);
    // The current server's four task entries in the task list dialog.
    void menuTaskScheduleClick(kit::Component* sender);
    static IIniStore& Ini();
    // The timer resolution that boost holds: the system's, unless timerPeriod_ is set.
    ITimerPeriod& TimerPeriod();
    ITimerPeriod* timerPeriod_ = nullptr;

    // The log.
    void AddLog(const std::wstring& text);
    void AddServerLog(const std::wstring& serverName, const std::wstring& message) override;
    void menuCopyClick(kit::Component* sender);
    void menuClearClick(kit::Component* sender);
    void menuSelectAllClick(kit::Component* sender);

    // Monitoring: the check cycle's timers and the socket's handlers.
    void timerCircleCheckTimer(kit::Component* sender);
    void timerCheckTimeOutTimer(kit::Component* sender);
    void KQUDP1Receive(TKQUDP& sender);
    void KQUDP1Error(TKQUDP& sender, const std::string& msg, int& errorCode);

    // The task schedule: one tick a second.
    void timerTaskScheduleTimer(kit::Component* sender);

    // The rest of the check cycle's shell.
    void SendDatagram(const std::string& data, const std::string& host, int port) override;
    void SendSelfTest() override;
    void EvaluateSelfTest() override;
    IServerRows& Rows() override { return *rows_; }
    void DisableTimer(TCycleTimer timer) override;
    void ArmTimer(TCycleTimer timer, uint32_t milliseconds) override;

  protected:
    void CreateComponents() override;
    void FormCreate() override;
    void FormDestroy() override;
    bool CloseQuery() override;
    void FormHide() override;
    void FormResize() override;
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
    bool IsDialog() const override { return false; }

  private:
    void CreateMenus();
    void AddLanguageItem(const TLanguageOffer& offer);
    void ApplyLanguageToRows(const TTextLookup& lookup);
    void CreatePopupMenus();
    void CreatePages();
    void CreateLogger();
    void CenterOnWorkArea();
    TListFileLog ListFileLog();
    void SetSelectedServersHidden(bool hide);
    void CreateMonitor();
    void CreateCommands();
    IMachine& Machine();
    // The selected rows, lowest first.
    TSelection Selection() const;
    std::unique_ptr<TKQUDP> NewSocket();
    kit::Timer* CycleTimer(TCycleTimer timer) const;

    std::unique_ptr<ILogView> logView_;
    std::unique_ptr<TLogger> logger_;
    TListFileState listFile_;
    std::unique_ptr<IServerRows> rows_;
    std::unique_ptr<IStatusText> selfTestStatus_;
    std::unique_ptr<IQuerySocket> querySocket_;
    std::unique_ptr<TAnswerShell> answerShell_;
    std::unique_ptr<ICommandShell> commandShell_;
};

extern TfrmStavrix* frmStavrix;

} // namespace stvx
