// A socket component whose handlers record what they are given.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "net/KQUDP.h"
#include "tests/support/win/Pump.h"

namespace stvx::test {

struct Datagram {
    std::string ip;
    int port = 0;
    std::string data;
    bool operator==(const Datagram&) const = default;
};

struct ErrorReport {
    std::string msg;
    int code = 0;
    bool operator==(const ErrorReport&) const = default;
};

// A component whose OnReceive reads one datagram per event, as the program's handler does.
struct UdpRecorder {
    std::vector<Datagram> received;
    std::vector<ErrorReport> errors;
    int ready = 0, closed = 0, sendReady = 0;
    bool foreignSender = false; // an event named another component as its sender
    int leaveCode = 0;          // what the error handler leaves in the code
    // Last, so that it goes first: its handlers use the members above.
    std::unique_ptr<TKQUDP> udp = std::make_unique<TKQUDP>();

    explicit UdpRecorder(bool withErrorHandler = true) {
        udp->OnReceive = [this](TKQUDP& s) {
            Check(s);
            Datagram d;
            s.ReceiveText(d.ip, d.port, d.data);
            received.push_back(d);
        };
        udp->OnReady = [this](TKQUDP& s) { Check(s), ++ready; };
        udp->OnClose = [this](TKQUDP& s) { Check(s), ++closed; };
        udp->OnSend = [this](TKQUDP& s) { Check(s), ++sendReady; };
        if (withErrorHandler) {
            udp->OnError = [this](TKQUDP& s, const std::string& msg, int& code) {
                Check(s);
                errors.push_back({msg, code});
                code = leaveCode;
            };
        }
    }

    void Check(TKQUDP& s) { foreignSender |= &s != udp.get(); }

    // Sends to the component's own port on 127.0.0.1.
    int SendToSelf(const std::string& data) {
        return udp->SendText(data, "127.0.0.1", udp->LocalPort());
    }

    bool WaitForReceived(size_t count, DWORD timeoutMs = 5000) {
        return PumpUntil([&] { return received.size() >= count; }, timeoutMs);
    }
};

} // namespace stvx::test
