// TKQUDP: one IPv4 UDP socket of Windows Sockets 1.1 as a non-visual component. It binds a
// local address and port, sends single datagrams to dotted numeric addresses, reads arriving
// datagrams with their sender, and delivers readiness, closing, arrival, send-readiness and
// errors as events.
//
// Contract: create, use and destroy it in one thread that dispatches messages (the GUI
// thread). OnReceive and OnSend run in that thread's message dispatch, modal loops included;
// OnReady, OnClose and OnError run synchronously inside the call that causes them. Every
// failure goes to OnError first; ESocketError is raised only when the handler leaves the code
// non-zero. An exception that escapes OnReceive or OnSend, or is raised while a notification
// is handled, ends at the window procedure, which hands it to the process's exception report
// (core/ExceptionReport.h) and goes on: handle it inside the handler to keep it quiet. The
// component keeps Windows Sockets started from construction to destruction, so other code
// of the process may use host lookups while one exists.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "net/HiddenWindow.h"
#include "win/SocketHandle.h"
#include "net/WindowMessages.h"
#include "net/WinsockSession.h"

namespace stvx {

// A socket failure that no OnError handler cleared. Its message is 8-bit text (code page
// 936): the error text, "，错误码：" and the code as it was reported.
class ESocketError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TKQUDP;

// A failure being reported. msg is the error text followed by its full stop. Setting
// errorCode to 0 marks the failure as handled; any other value makes the component raise
// ESocketError once the handler returns.
using TErrorEvent = std::function<void(TKQUDP& sender, const std::string& msg, int& errorCode)>;

class TKQUDP {
  public:
    using TNotifyEvent = std::function<void(TKQUDP& sender)>;

    // Starts Windows Sockets 1.1 and creates the hidden window; raises ESocketError when
    // Windows Sockets cannot be started. The component starts inactive, LocalIP "0.0.0.0",
    // LocalPort 0, RemoteIP "127.0.0.1", RemotePort 0.
    TKQUDP();
    // Closes an open socket without OnClose, destroys the hidden window and stops Windows
    // Sockets. A failing clean-up goes to OnError but is never raised from here.
    ~TKQUDP();

    // Its address is held by the hidden window and by the handlers' sender.
    TKQUDP(const TKQUDP&) = delete;
    TKQUDP& operator=(const TKQUDP&) = delete;

    // True exactly while the socket is open, bound and notifying. Setting true opens,
    // false closes (with OnClose).
    bool Active() const { return FActive; }
    void SetActive(bool value);
    // Kept for the owner; no operation of the component reads them.
    const std::string& RemoteIP() const { return FRemoteIP; }
    void SetRemoteIP(const std::string& value);
    int RemotePort() const { return FRemotePort; }
    void SetRemotePort(int value);
    // Dotted IPv4 address to bind; empty means any address. Refused while active.
    const std::string& LocalIP() const { return FLocalIP; }
    void SetLocalIP(const std::string& value);
    // Port to bind; 0 lets the system choose, and a successful Open then stores the bound
    // port here, so that later opens of this instance bind it again. Refused while active.
    int LocalPort() const { return FLocalPort; }
    void SetLocalPort(int value);
    // Sets the address-reuse option before binding. Refused while active.
    bool ReUseAddress() const { return FReUseAddress; }
    void SetReUseAddress(bool value);

    TErrorEvent OnError;
    TNotifyEvent OnReady;   // a successful Open has finished
    TNotifyEvent OnClose;   // Close on an active component, before the socket is closed
    TNotifyEvent OnReceive; // a datagram can be read: read it with one ReceiveText
    TNotifyEvent OnSend;    // the socket can send (only while active)

    // Opens, binds and starts notification; nothing when already active. A failure is
    // reported and leaves the component inactive.
    void Open();
    // Fires OnClose when active, then closes the socket; LocalPort is kept.
    void Close();

    // Sends all bytes of data, zero bytes included, as one datagram to host:port.
    int SendText(const std::string& data, const std::string& host, int port);
    // Sends size bytes of buffer as one datagram. host must be a dotted numeric address or
    // "255.255.255.255"; host names are never looked up. Result: 0 when inactive or when host
    // is not such an address, otherwise the bytes sent or SOCKET_ERROR.
    int SendBuffer(const void* buffer, int size, const std::string& host, int port);
    // Reads the oldest queued datagram into data with its sender's dotted address and port;
    // data is empty when nothing could be read.
    void ReceiveText(std::string& fromIP, int& fromPort, std::string& data);
    // Reads the oldest queued datagram into buffer (at most size bytes, the rest zeroed).
    // Result: the bytes read or SOCKET_ERROR; on failure ip is empty and port 0.
    int ReceiveBuffer(void* buffer, int size, std::string& ip, int& port);
    // Bytes queued on the socket (at least the size of the next datagram); 0 when the
    // socket cannot tell.
    int GetReceiveLength();

    // The hidden window that receives the socket notifications.
    HWND WindowHandle() const { return FWindowHandle.Handle(); }

  private:
    void StartupWinsock();
    void CleanupWinsock();
    LRESULT WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void HandleSocketMessage(LPARAM lParam);
    bool CheckSelectError(WORD event, WORD error);
    void DoOpen();
    void CloseSocket();
    // Reports to OnError; raises ESocketError when the code is left non-zero.
    void DoError(std::string_view msg, int errorCode);
    // The OnError half of DoError; true when the code was left non-zero.
    bool NotifyError(std::string_view msg, int errorCode);
    // The setters of the properties that an active socket cannot change.
    template <typename T>
    void SetWhileInactive(T& field, const T& value, std::string_view refusedText);

    // Declared before the window and the socket: Windows Sockets outlives both.
    WinsockSession winsock_;
    bool FActive = false;
    std::string FRemoteIP;
    int FRemotePort = 0;
    std::string FLocalIP;
    int FLocalPort = 0;
    bool FReUseAddress = false;
    HiddenWindow FWindowHandle;
    UniqueSocket FSocket;
    sockaddr_in FSockAddr{};
};

} // namespace stvx
