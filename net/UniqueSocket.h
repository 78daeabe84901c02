// Move-only owner of one Windows Sockets handle: closed when the owner goes or is reset.
#pragma once

#include <winsock2.h>

#include <utility>

namespace stvx {

class UniqueSocket {
  public:
    UniqueSocket() = default;
    explicit UniqueSocket(SOCKET s) : s_(s) {}
    ~UniqueSocket() { reset(); }

    UniqueSocket(const UniqueSocket&) = delete;
    UniqueSocket& operator=(const UniqueSocket&) = delete;
    UniqueSocket(UniqueSocket&& other) noexcept : s_(other.release()) {}
    UniqueSocket& operator=(UniqueSocket&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    SOCKET get() const { return s_; }
    explicit operator bool() const { return s_ != INVALID_SOCKET; }

    SOCKET release() { return std::exchange(s_, INVALID_SOCKET); }

    // Closing also ends any asynchronous notification of the socket; its result tells
    // nothing the owner could act on, so it is ignored.
    void reset(SOCKET s = INVALID_SOCKET) {
        SOCKET old = std::exchange(s_, s);
        if (old != INVALID_SOCKET) closesocket(old);
    }

  private:
    SOCKET s_ = INVALID_SOCKET;
};

} // namespace stvx
