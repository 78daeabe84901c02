// The main form's monitoring: the check cycle's two timers, the query socket's answers
// and errors, and the socket self-test.
#include "core/CheckCycle.h"
#include "platform/CycleEnvironmentWin.h"
#include "core/SelfTest.h"
#include "platform/SelfTestSocketWin.h"
#include "ui/main/ServerRowsView.h"
#include "platform/WinParamPlatform.h"
#include "ui/main/uMain.h"

namespace stvx {
namespace {

class TStatusBarText final : public IStatusText {
  public:
    explicit TStatusBarText(kit::StatusBar& bar) : bar_(bar) {}
    void SetText(const std::wstring& text) override { bar_.SetSimpleText(text); }

  private:
    kit::StatusBar& bar_;
};

} // namespace

// Both handlers are set before the socket opens, so that a failing open is reported to
// a handler that makes it harmless. The first socket also starts Windows Sockets.
std::unique_ptr<TKQUDP> TfrmStavrix::NewSocket() {
    auto socket = std::make_unique<TKQUDP>();
    socket->OnReceive = [this](TKQUDP& s) { KQUDP1Receive(s); };
    socket->OnError = [this](TKQUDP& s, const std::string& m, int& c) { KQUDP1Error(s, m, c); };
    return socket;
}

void TfrmStavrix::CreateMonitor() {
    FRows = std::make_unique<TServerRowsView>(*lvServerList);
    FSelfTestStatus = std::make_unique<TStatusBarText>(*stsbSelfTest);
    FQuerySocket = std::make_unique<KQUDPQuerySocket>(KQUDP1, [this] { return NewSocket(); });
    FAnswerShell = std::make_unique<TAnswerShell>(
        TAnswerShell{*FRows, *FQuerySocket, *FSelfTestStatus,
                     [](std::string_view ip) { return SystemParamPlatform().FromAnsi(ip); }});

    TCycleShellHooks hooks;
    hooks.SendDatagram = [this](const std::string& data, const std::string& host, int port) {
        FQuerySocket->SendText(data, host, port);
    };
    hooks.SendSelfTest = [this] { SendSelfTest(*FQuerySocket); };
    hooks.EvaluateSelfTest = [this] { EvaluateSelfTest(*FQuerySocket, *FSelfTestStatus); };
    hooks.AddServerLog = [this](const std::wstring& name, const std::wstring& message) {
        AddServerLog(name, message);
    };
    auto timerOf = [this](TCycleTimer t) {
        return t == TCycleTimer::Check ? timerCircleCheck : timerCheckTimeOut;
    };
    hooks.DisableTimer = [timerOf](TCycleTimer t) { timerOf(t)->SetEnabled(false); };
    hooks.ArmTimer = [timerOf](TCycleTimer t, uint32_t ms) {
        kit::Timer* timer = timerOf(t);
        timer->SetInterval(ms);
        timer->SetEnabled(true);
    };
    FCycle = std::make_unique<TCycleEnvironmentWin>(*FRows, std::move(hooks));
    timerCircleCheck->OnTimer = [this](auto* s) { timerCircleCheckTimer(s); };
    timerCheckTimeOut->OnTimer = [this](auto* s) { timerCheckTimeOutTimer(s); };
}

// The check pass; the start-up runs it once directly, which also arms the cycle.
void TfrmStavrix::timerCircleCheckTimer(kit::Component*) {
    CheckPass(*ServerList, *FCycle);
}

void TfrmStavrix::timerCheckTimeOutTimer(kit::Component*) {
    TimeoutPass(*ServerList, *FCycle);
}

void TfrmStavrix::KQUDP1Receive(TKQUDP& sender) {
    ReceiveQueryDatagram(sender, *ServerList, *FAnswerShell);
}

void TfrmStavrix::KQUDP1Error(TKQUDP&, const std::string&, int& errorCode) {
    SilenceSocketError(errorCode);
}

} // namespace stvx
