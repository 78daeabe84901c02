#include "net/KQUDP.h"

#include <climits>
#include <cstring>
#include <utility>

#include "net/KQUDPTexts.h"

namespace stvx {

namespace {

constexpr WORD kWinsockVersion = MAKEWORD(1, 1);
constexpr char kDefaultRemoteIP[] = "127.0.0.1";
constexpr char kDefaultLocalIP[] = "0.0.0.0";
constexpr char kBroadcastAddress[] = "255.255.255.255";

sockaddr_in AnyAddress() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    return a;
}

// Ports are 16-bit; only the low 16 bits of the integer property count.
u_short NetworkPort(int port) {
    return htons(static_cast<u_short>(port & 0xFFFF));
}

} // namespace

TKQUDP::TKQUDP() : FRemoteIP(kDefaultRemoteIP), FLocalIP(kDefaultLocalIP), FSockAddr(AnyAddress()) {
    StartupWinsock();
    FWindowHandle = HiddenWindow([this](HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        return WndProc(wnd, msg, wParam, lParam);
    });
}

TKQUDP::~TKQUDP() {
    if (FActive) CloseSocket();
    FWindowHandle.reset();
    CleanupWinsock();
}

void TKQUDP::StartupWinsock() {
    // No handler can be assigned yet, so a failure here always raises and the construction
    // fails; Windows Sockets was not started, so nothing needs cleaning up.
    if (int rc = winsock_.Startup(kWinsockVersion); rc != 0) DoError(sWSAStartupError, rc);
}

void TKQUDP::CleanupWinsock() {
    int code = winsock_.Cleanup();
    if (code == 0) return;
    // Raising from a destructor would end the program; the handler still hears of it.
    try {
        NotifyError(sWSACleanupError, code);
    } catch (...) {
    }
}

LRESULT TKQUDP::WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != kSocketNotifyMessage) return DefWindowProcW(wnd, msg, wParam, lParam);
    HandleSocketMessage(lParam);
    return 0;
}

// wParam names the socket and is not examined: notifications of a socket closed meanwhile
// are handled like those of the current one (a read then finds nothing).
void TKQUDP::HandleSocketMessage(LPARAM lParam) {
    WORD event = WSAGETSELECTEVENT(lParam);
    if (!CheckSelectError(event, WSAGETSELECTERROR(lParam))) return;
    if (event == FD_READ) {
        if (OnReceive) OnReceive(*this);
    } else if (event == FD_WRITE) {
        if (FActive && OnSend) OnSend(*this);
    }
}

// True when the notification carries no error. An error is reported for reads and writes
// and dropped for any other event; either way no event fires for it.
bool TKQUDP::CheckSelectError(WORD event, WORD error) {
    if (error == 0) return true;
    if (event == FD_READ)
        DoError(sReceiveError, error);
    else if (event == FD_WRITE)
        DoError(sSendError, error);
    return false;
}

void TKQUDP::Open() {
    DoOpen();
}

void TKQUDP::DoOpen() {
    if (FActive) return;
    FSocket.reset(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
    if (!FSocket) {
        DoError(sCreateSocketError, WSAGetLastError());
        return;
    }
    // Option failures are not reported: a socket without them still works for the
    // program's own traffic. Broadcast sends depend on SO_BROADCAST.
    BOOL on = TRUE;
    setsockopt(FSocket.get(), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on),
               sizeof(on));

    FSockAddr = AnyAddress();
    FSockAddr.sin_addr.s_addr = FLocalIP.empty() ? htonl(INADDR_ANY) : inet_addr(FLocalIP.c_str());
    FSockAddr.sin_port = NetworkPort(FLocalPort);
    if (FReUseAddress) {
        int reuse = -1;
        setsockopt(FSocket.get(), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&reuse),
                   sizeof(reuse));
    }
    if (bind(FSocket.get(), reinterpret_cast<const sockaddr*>(&FSockAddr), sizeof(FSockAddr)) ==
        SOCKET_ERROR) {
        int code = WSAGetLastError();
        FSocket.reset(); // closed whether or not the report raises
        DoError(sBindError, code);
        return;
    }
    if (FLocalPort == 0) {
        // Without the chosen port LocalPort stays 0; the socket works all the same.
        sockaddr_in bound{};
        int len = sizeof(bound);
        if (getsockname(FSocket.get(), reinterpret_cast<sockaddr*>(&bound), &len) == 0)
            FLocalPort = ntohs(bound.sin_port);
    }
    // Its failure would show only as missing events; there is nobody to tell here.
    WSAAsyncSelect(FSocket.get(), FWindowHandle.Handle(), kSocketNotifyMessage, FD_READ | FD_WRITE);
    FActive = true;
    if (OnReady) OnReady(*this);
}

void TKQUDP::Close() {
    if (FActive && OnClose) OnClose(*this);
    CloseSocket();
}

void TKQUDP::CloseSocket() {
    FSocket.reset();
    FActive = false;
    FSockAddr = AnyAddress();
}

void TKQUDP::SetActive(bool value) {
    if (value == FActive) return;
    if (value)
        Open();
    else
        Close();
}

void TKQUDP::SetRemoteIP(const std::string& value) {
    if (value != FRemoteIP) FRemoteIP = value;
}

void TKQUDP::SetRemotePort(int value) {
    if (value != FRemotePort) FRemotePort = value;
}

template <typename T>
void TKQUDP::SetWhileInactive(T& field, const T& value, std::string_view refusedText) {
    if (value == field) return;
    if (!FActive)
        field = value;
    else
        DoError(refusedText, -1);
}

void TKQUDP::SetLocalPort(int value) {
    SetWhileInactive(FLocalPort, value, sLocalPortActiveError);
}

void TKQUDP::SetLocalIP(const std::string& value) {
    SetWhileInactive(FLocalIP, value, sLocalIPActiveError);
}

void TKQUDP::SetReUseAddress(bool value) {
    SetWhileInactive(FReUseAddress, value, sReUseAddressActiveError);
}

int TKQUDP::SendText(const std::string& data, const std::string& host, int port) {
    return SendBuffer(data.data(), static_cast<int>(data.size()), host, port);
}

int TKQUDP::SendBuffer(const void* buffer, int size, const std::string& host, int port) {
    if (!FActive) return 0;
    u_long address = inet_addr(host.c_str());
    if (address == INADDR_NONE && host != kBroadcastAddress) return 0;
    // A negative size cannot describe a buffer; Windows would refuse it the same way.
    if (size < 0) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    sockaddr_in to = AnyAddress();
    to.sin_addr.s_addr = address;
    to.sin_port = NetworkPort(port);
    return sendto(FSocket.get(), static_cast<const char*>(buffer), size, 0,
                  reinterpret_cast<const sockaddr*>(&to), sizeof(to));
}

int TKQUDP::ReceiveBuffer(void* buffer, int size, std::string& iP, int& port) {
    int n = SOCKET_ERROR;
    sockaddr_in from{};
    if (size >= 0) {
        if (size > 0) std::memset(buffer, 0, static_cast<size_t>(size));
        int fromLen = sizeof(from);
        n = recvfrom(FSocket.get(), static_cast<char*>(buffer), size, 0,
                     reinterpret_cast<sockaddr*>(&from), &fromLen);
    } else {
        WSASetLastError(WSAEINVAL); // see SendBuffer
    }
    if (n == SOCKET_ERROR) {
        iP.clear();
        port = 0;
        return n;
    }
    iP = inet_ntoa(from.sin_addr);
    port = ntohs(from.sin_port);
    return n;
}

int TKQUDP::GetReceiveLength() {
    u_long pending = 0;
    // A socket that cannot tell (closed meanwhile) has nothing to read.
    if (ioctlsocket(FSocket.get(), FIONREAD, &pending) != 0) return 0;
    return pending > INT_MAX ? INT_MAX : static_cast<int>(pending);
}

void TKQUDP::ReceiveText(std::string& fromIP, int& fromPort, std::string& data) {
    data.resize(static_cast<size_t>(GetReceiveLength()));
    int n = ReceiveBuffer(data.data(), static_cast<int>(data.size()), fromIP, fromPort);
    data.resize(n > 0 ? static_cast<size_t>(n) : 0);
}

bool TKQUDP::NotifyError(std::string_view msg, int errorCode) {
    int code = errorCode;
    if (OnError) {
        std::string text(msg);
        text += sErrorFullStop;
        OnError(*this, text, code);
    }
    return code != 0;
}

void TKQUDP::DoError(std::string_view msg, int errorCode) {
    if (!NotifyError(msg, errorCode)) return;
    std::string message(msg);
    message += sErrorCodeSuffix;
    message += std::to_string(errorCode);
    throw ESocketError(message);
}

} // namespace stvx
