// The main form's monitoring: the check cycle's two timers, the query socket's answers
// and errors, and the socket self-test.
#include "core/CheckCycle.h"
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
    rows_ = std::make_unique<TServerRowsView>(*lvServerList);
    selfTestStatus_ = std::make_unique<TStatusBarText>(*stsbSelfTest);
    querySocket_ = std::make_unique<KQUDPQuerySocket>(KQUDP1, [this] { return NewSocket(); });
    answerShell_ = std::make_unique<TAnswerShell>(
        TAnswerShell{*rows_, *querySocket_, *selfTestStatus_,
                     [](std::string_view ip) { return SystemParamPlatform().FromAnsi(ip); }});

    timerCircleCheck->OnTimer = [this](auto* s) { timerCircleCheckTimer(s); };
    timerCheckTimeOut->OnTimer = [this](auto* s) { timerCheckTimeOutTimer(s); };
}

// The check pass; the start-up runs it once directly, which also arms the cycle.
void TfrmStavrix::timerCircleCheckTimer(kit::Component*) {
    CheckPass(*ServerList, Machine(), *this);
}

void TfrmStavrix::timerCheckTimeOutTimer(kit::Component*) {
    TimeoutPass(*ServerList, Machine(), *this);
}

// The socket may have been replaced since the pass began: always the current one.
void TfrmStavrix::SendDatagram(const std::string& data, const std::string& host, int port) {
    querySocket_->SendText(data, host, port);
}

void TfrmStavrix::SendSelfTest() {
    stvx::SendSelfTest(*querySocket_);
}

void TfrmStavrix::EvaluateSelfTest() {
    stvx::EvaluateSelfTest(*querySocket_, *selfTestStatus_);
}

kit::Timer* TfrmStavrix::CycleTimer(TCycleTimer timer) const {
    return timer == TCycleTimer::Check ? timerCircleCheck : timerCheckTimeOut;
}

void TfrmStavrix::DisableTimer(TCycleTimer timer) {
    CycleTimer(timer)->SetEnabled(false);
}

void TfrmStavrix::ArmTimer(TCycleTimer timer, uint32_t milliseconds) {
    kit::Timer* t = CycleTimer(timer);
    t->SetInterval(milliseconds);
    t->SetEnabled(true);
}

void TfrmStavrix::KQUDP1Receive(TKQUDP& sender) {
    ReceiveQueryDatagram(sender, *ServerList, *answerShell_);
}

void TfrmStavrix::KQUDP1Error(TKQUDP&, const std::string&, int& errorCode) {
    SilenceSocketError(errorCode);
}

} // namespace stvx
