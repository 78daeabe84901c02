#include "platform/SelfTestSocketWin.h"

namespace stvx {

int KQUDPQuerySocket::LocalPort() const {
    return slot_ ? slot_->LocalPort() : 0;
}

void KQUDPQuerySocket::SendText(std::string_view data, const std::string& host, int port) {
    if (slot_) slot_->SendText(std::string(data), host, port);
}

void KQUDPQuerySocket::Close() {
    if (slot_) slot_->Close();
}

void KQUDPQuerySocket::Open() {
    if (slot_) slot_->Open();
}

void KQUDPQuerySocket::Recreate() {
    std::unique_ptr<TKQUDP> fresh = makeSocket_();
    if (!fresh) return;
    slot_ = std::move(fresh); // frees the old socket
    slot_->Open();
}

void ReceiveQueryDatagram(TKQUDP& sender, TServerList& servers, TAnswerShell& shell) noexcept {
    try {
        std::string ip, data;
        int port = 0;
        sender.ReceiveText(ip, port, data);
        HandleQueryDatagram(servers, shell, ip, port, data);
    } catch (...) {
        // Monitoring must never stop for one datagram; a failed read drops it.
    }
}

} // namespace stvx
