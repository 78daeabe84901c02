// The File menu's service items and commands on the real main form, against the real
// control manager of the test prefix. A stand-in service (testservice.exe) installed as
// "stvx" plays the running, stopped and pending service; messages are read back from the
// real message boxes.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/MessageTable.h"
#include "net/WindowMessages.h"
#include "platform/ServiceControl.h"
#include "platform/SystemErrorText.h"
#include "tests/fixtures/scm/ScmSupport.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/win/MessageBoxes.h"

namespace stvx::test {
namespace {

// A failure's box: the command's message, then on a second line the system's words for
// the error behind it (Wine words them its own way).
std::wstring Failed(const wchar_t* message, DWORD reason) {
    // SystemErrorText gets the same code the command failed with, so the expected box uses the
    // running system's wording rather than fixed text.
    return std::wstring(message) + L"\n" + SystemErrorText(reason);
}

// Whether each of the four service items is enabled, in menu order; Open fills it and
// ExpectEnabling compares it field by field.
struct Enabling {
    bool install, uninstall, start, stop;
};

class FileMenu : public ::testing::Test {
  protected:
    // The form reached through Form() outlives each test, so service mode and any replaced message
    // texts are restored here before the next test.
    void TearDown() override {
        form_.FServiceMode = false;
        Messages().ResetToBuiltIn();
    }

    // The menu as it opens, read from the real menu's item states.
    Enabling Open() {
        HMENU menu = form_.menuFile->SubMenu();
        // WM_INITMENUPOPUP makes the form refresh the items as when the user opens the menu; 0 is
        // the submenu's position, FALSE says it is no window menu.
        SendMessageW(form_.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(0, FALSE));
        auto enabled = [menu](kit::MenuItem* item) {
            // An item counts as enabled when the MF_GRAYED bit is clear in its state, looked up by
            // command ID.
            return (GetMenuState(menu, item->Command(), MF_BYCOMMAND) & MF_GRAYED) == 0;
        };
        return {enabled(form_.menuInstallService), enabled(form_.menuUninstallService),
                enabled(form_.menuStartService), enabled(form_.menuStopService)};
    }

    // The message boxes the command showed, each answered with OK.
    std::vector<SeenBox> Run(void (TfrmStavrix::*command)(kit::Component*)) {
        // The handler is called through the member pointer with a null sender.
        return AnswerMessageBoxes(form_.Handle(), IDOK, [&] { (form_.*command)(nullptr); });
    }

    // Every command is expected to show exactly one box, whose caption stays the program's name
    // whatever the message text is.
    void ExpectBox(const std::vector<SeenBox>& boxes, const std::wstring& text, HICON icon) {
        ASSERT_EQ(boxes.size(), 1u) << text;
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, L"Stavrix");
        EXPECT_EQ(boxes[0].icon, icon) << text;
    }

    void InstallStandIn(const wchar_t* mode) {
        ASSERT_TRUE(scm::Install(scm::TestServiceCommand(mode)));
    }

    void StartStandIn(const wchar_t* mode, DWORD state) {
        InstallStandIn(mode);
        ASSERT_TRUE(scm::Start());
        ASSERT_TRUE(scm::WaitForState(state, 20000));
    }

    TfrmStavrix& form_ = Form();
    scm::Cleanup cleanup_;
};

void ExpectEnabling(const Enabling& got, const Enabling& want) {
    EXPECT_EQ(got.install, want.install);
    EXPECT_EQ(got.uninstall, want.uninstall);
    EXPECT_EQ(got.start, want.start);
    EXPECT_EQ(got.stop, want.stop);
}

TEST_F(FileMenu, EnablesTheItemsFromTheServiceStateEachTimeItOpens) {
    // No service: only Install. Installed and stopped: Uninstall and Start. Running: Uninstall and
    // Stop. This shows the state is read again at each opening.
    ExpectEnabling(Open(), {true, false, false, false});
    InstallStandIn(L"running");
    ExpectEnabling(Open(), {false, true, true, false});
    ASSERT_TRUE(scm::Start());
    ASSERT_TRUE(scm::WaitForState(SERVICE_RUNNING, 20000));
    ExpectEnabling(Open(), {false, true, false, true});
    EXPECT_TRUE(form_.menuExit->Enabled());
}

// Without administrative rights the menu still shows the service as it is, and every
// command says that it was refused, and why; the service stays as it was.
TEST_F(FileMenu, AUserWithoutAdministrativeRightsSeesTheStateAndIsToldWhyCommandsFail) {
    // Under these rights the menu still reflects the service's state, while each form command
    // fails with ERROR_ACCESS_DENIED.
    scm::LimitedRights user;
    ExpectEnabling(Open(), {true, false, false, false});
    ExpectBox(Run(&TfrmStavrix::menuInstallServiceClick),
              Failed(L"Install Service Failed!", ERROR_ACCESS_DENIED), WarningIcon());
    EXPECT_FALSE(scm::Exists());

    InstallStandIn(L"running");
    ExpectEnabling(Open(), {false, true, true, false});
    ExpectBox(Run(&TfrmStavrix::menuStartServiceClick),
              Failed(L"Start Service Failed!", ERROR_ACCESS_DENIED), WarningIcon());
    ExpectBox(Run(&TfrmStavrix::menuUninstallServiceClick),
              Failed(L"Uninstall Service Failed!", ERROR_ACCESS_DENIED), WarningIcon());

    ASSERT_TRUE(scm::Start());
    ASSERT_TRUE(scm::WaitForState(SERVICE_RUNNING, 20000));
    ExpectEnabling(Open(), {false, true, false, true});
    ExpectBox(Run(&TfrmStavrix::menuStopServiceClick),
              Failed(L"Stop Service Failed!", ERROR_ACCESS_DENIED), WarningIcon());
    // Uninstalling a running service stops it first, so the refused stop is what gets reported.
    ExpectBox(Run(&TfrmStavrix::menuUninstallServiceClick),
              Failed(L"Stop Service Failed!", ERROR_ACCESS_DENIED), WarningIcon());
    // No refused command changed the service.
    EXPECT_EQ(scm::State(), DWORD(SERVICE_RUNNING));
}

TEST_F(FileMenu, APendingServiceCanBeUninstalledButNotStartedOrStopped) {
    InstallStandIn(L"pending");
    // Wine's manager may hold the start request until the service has left the pending
    // state; the request runs beside the test.
    std::thread starter([] { scm::Start(); });
    // The start request runs on its own thread, so this wait can see the service held in
    // SERVICE_START_PENDING.
    ASSERT_TRUE(scm::WaitForState(SERVICE_START_PENDING, 20000));
    // A pending service enables Start but not Stop; Start then fails as already running, and Stop
    // as unable to accept the control.
    ExpectEnabling(Open(), {false, true, true, false});
    ExpectBox(Run(&TfrmStavrix::menuStartServiceClick),
              Failed(L"Start Service Failed!", ERROR_SERVICE_ALREADY_RUNNING), WarningIcon());
    ExpectBox(Run(&TfrmStavrix::menuStopServiceClick),
              Failed(L"Stop Service Failed!", ERROR_SERVICE_CANNOT_ACCEPT_CTRL), WarningIcon());
    // Once released, the pending service ends stopped. The join comes last so the starter's
    // request has returned, since destroying a joinable thread would end the program.
    scm::ReleasePending();
    ASSERT_TRUE(scm::WaitForState(SERVICE_STOPPED, 20000));
    starter.join();
}

TEST_F(FileMenu, InstallRegistersTheProgramAsTheService) {
    ExpectBox(Run(&TfrmStavrix::menuInstallServiceClick), L"Install Service Successful!",
              InformationIcon());
    scm::Config config;
    ASSERT_TRUE(scm::ReadConfig(config));
    EXPECT_EQ(config.serviceType, DWORD(SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS));
    EXPECT_EQ(config.startType, DWORD(SERVICE_AUTO_START));
    EXPECT_EQ(config.errorControl, DWORD(SERVICE_ERROR_NORMAL));
    // The registered path is the executable's own, quoted, so a folder name with spaces still
    // reads as one program.
    EXPECT_EQ(config.binaryPath, QuotedExecutablePath());
    EXPECT_EQ(config.account, L"LocalSystem");
    EXPECT_EQ(config.displayName, L"Stavrix");
    EXPECT_EQ(scm::State(), DWORD(SERVICE_STOPPED)) << "installing does not start it";

    // A second install under the same name is refused.
    ExpectBox(Run(&TfrmStavrix::menuInstallServiceClick),
              Failed(L"Install Service Failed!", ERROR_SERVICE_EXISTS), WarningIcon());
}

TEST_F(FileMenu, StartAndStopSayHowTheyWent) {
    InstallStandIn(L"running");
    ExpectBox(Run(&TfrmStavrix::menuStartServiceClick), L"Start Service Successful!",
              InformationIcon());
    ASSERT_TRUE(scm::WaitForState(SERVICE_RUNNING, 20000));
    // Starting a running service is refused as already running; stopping a stopped one is refused
    // as not active.
    ExpectBox(Run(&TfrmStavrix::menuStartServiceClick),
              Failed(L"Start Service Failed!", ERROR_SERVICE_ALREADY_RUNNING), WarningIcon());
    ExpectBox(Run(&TfrmStavrix::menuStopServiceClick), L"Stop Service Successful!",
              InformationIcon());
    ASSERT_TRUE(scm::WaitForState(SERVICE_STOPPED, 20000));
    // Not running: no request is sent.
    ExpectBox(Run(&TfrmStavrix::menuStopServiceClick),
              Failed(L"Stop Service Failed!", ERROR_SERVICE_NOT_ACTIVE), WarningIcon());
}

TEST_F(FileMenu, UninstallStopsARunningServiceFirst) {
    StartStandIn(L"running", SERVICE_RUNNING);
    ExpectBox(Run(&TfrmStavrix::menuUninstallServiceClick), L"Uninstall Service Successful!",
              InformationIcon());
    // The service may linger after the command returns, so the test waits up to 20 seconds for it
    // to disappear before uninstalling again.
    EXPECT_TRUE(scm::WaitUntilGone(20000));
    ExpectBox(Run(&TfrmStavrix::menuUninstallServiceClick),
              Failed(L"Uninstall Service Failed!", ERROR_SERVICE_DOES_NOT_EXIST), WarningIcon());
}

TEST_F(FileMenu, UninstallKeepsAServiceThatRefusesToStop) {
    StartStandIn(L"stubborn", SERVICE_RUNNING);
    // The "stubborn" mode rejects the stop control, so Uninstall reports the stop failure and
    // leaves the service registered.
    ExpectBox(Run(&TfrmStavrix::menuUninstallServiceClick),
              Failed(L"Stop Service Failed!", ERROR_INVALID_SERVICE_CONTROL), WarningIcon());
    EXPECT_TRUE(scm::Exists());
}

TEST_F(FileMenu, TheRunningServiceSaysNothingWhenItStopsOrGoes) {
    // In service mode success boxes are left out, so Stop and Uninstall of the running service
    // show none.
    form_.FServiceMode = true;
    StartStandIn(L"running", SERVICE_RUNNING);
    EXPECT_TRUE(Run(&TfrmStavrix::menuStopServiceClick).empty());
    ASSERT_TRUE(scm::WaitForState(SERVICE_STOPPED, 20000));
    EXPECT_TRUE(Run(&TfrmStavrix::menuUninstallServiceClick).empty());
    EXPECT_TRUE(scm::WaitUntilGone(20000));
    // Failures are still told.
    ExpectBox(Run(&TfrmStavrix::menuUninstallServiceClick),
              Failed(L"Uninstall Service Failed!", ERROR_SERVICE_DOES_NOT_EXIST), WarningIcon());
    // Once the service is gone, Stop fails with ERROR_SERVICE_DOES_NOT_EXIST rather than as not
    // active.
    ExpectBox(Run(&TfrmStavrix::menuStopServiceClick),
              Failed(L"Stop Service Failed!", ERROR_SERVICE_DOES_NOT_EXIST), WarningIcon());
}

TEST_F(FileMenu, ExitInServiceModeStopsTheServiceAndKeepsTheWindow) {
    form_.FServiceMode = true;
    StartStandIn(L"running", SERVICE_RUNNING);
    // In service mode Exit stops the service instead of closing: the window remains and FExiting
    // stays false.
    form_.menuExitClick(nullptr);
    EXPECT_TRUE(scm::WaitForState(SERVICE_STOPPED, 20000));
    EXPECT_TRUE(IsWindow(form_.Handle()));
    EXPECT_FALSE(form_.FExiting);
}

TEST_F(FileMenu, MessagesFollowTheLanguageAndKeepTheCaption) {
    // Only the text is replaced; ExpectBox still checks that the caption is the program's name.
    Messages().Set(Msg::MsgTextInstallServiceSuccessful, L"Dienst installiert");
    ExpectBox(Run(&TfrmStavrix::menuInstallServiceClick), L"Dienst installiert", InformationIcon());
}

TEST_F(FileMenu, TheStartedServiceSwitchesTheWindowToServiceMode) {
    SendMessageW(form_.Handle(), stvx::kServiceStartMessage, 0, 0);
    EXPECT_TRUE(form_.FServiceMode);
    EXPECT_EQ(form_.Caption(), L"Stavrix v2.4 (Service)");
    EXPECT_EQ(form_.ctiTray->Hint(), L"STVX(Service)");
    // Caption and hint are restored for later tests on the same form; TearDown clears
    // FServiceMode.
    form_.SetCaption(MainCaption);
    form_.ctiTray->SetHint(TrayHint);
}

} // namespace
} // namespace stvx::test
