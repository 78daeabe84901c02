// One start-up of Windows Sockets, balanced by exactly one clean-up.
#pragma once

#include <winsock2.h>

#include <utility>

namespace stvx {

class WinsockSession {
  public:
    WinsockSession() = default;
    // A session still held at destruction is cleaned up silently: this only happens when
    // the object that started it failed to finish its own construction.
    ~WinsockSession() {
        if (started_) WSACleanup();
    }

    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    WinsockSession(WinsockSession&& other) noexcept
        : started_(std::exchange(other.started_, false)) {}
    WinsockSession& operator=(WinsockSession&& other) noexcept {
        if (this != &other) {
            Cleanup();
            started_ = std::exchange(other.started_, false);
        }
        return *this;
    }

    // WSAStartup for the given version; 0 on success, otherwise its error result.
    int Startup(WORD version) {
        WSADATA data;
        int rc = WSAStartup(version, &data);
        if (rc == 0) started_ = true;
        return rc;
    }

    // WSACleanup of a held start-up; 0 on success (or when none is held), otherwise
    // the error that Windows Sockets reports for it.
    int Cleanup() {
        if (!std::exchange(started_, false)) return 0;
        return WSACleanup() == 0 ? 0 : WSAGetLastError();
    }

  private:
    bool started_ = false;
};

} // namespace stvx
