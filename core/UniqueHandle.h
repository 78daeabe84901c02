// A move-only owner for any handle kind: Traits says what "no handle" is and how one is
// closed. Copying is forbidden; moving closes what the target held. The handle kinds
// themselves (kernel objects, windows, sockets...) are defined beside their users.
#pragma once

#include <utility>

namespace stvx {

template <typename H, typename Traits> class Unique {
  public:
    Unique() = default;
    explicit Unique(H h) : h_(h) {}
    ~Unique() { reset(); }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& o) noexcept : h_(std::exchange(o.h_, Traits::invalid())) {}
    Unique& operator=(Unique&& o) noexcept {
        if (this != &o) reset(std::exchange(o.h_, Traits::invalid()));
        return *this;
    }
    H get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::invalid(); }
    H release() { return std::exchange(h_, Traits::invalid()); }
    void reset(H h = Traits::invalid()) {
        if (h_ != Traits::invalid()) Traits::close(h_);
        h_ = h;
    }

  private:
    H h_ = Traits::invalid();
};

} // namespace stvx
