// The one move-only owner for every handle kind. Traits names the handle type (Handle),
// what "no handle" is (invalid()) and how one is closed (close()); the Win32 traits live in
// win/Handles.h. Copying is forbidden; moving leaves the source empty, and
// move-assignment closes what the target held. This header needs no system header, so
// the platform-free core may hold handles of its own kinds too.
#pragma once

#include <utility>

namespace stvx {

template <typename Traits> class UniqueHandle {
  public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }

    Handle get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::invalid(); }
    // Gives the handle up without closing it.
    Handle release() { return std::exchange(h_, Traits::invalid()); }
    // Closes what is held (a failed close is not reported: nothing could be done about it)
    // and takes h.
    void reset(Handle h = Traits::invalid()) {
        const Handle old = std::exchange(h_, h);
        if (old != Traits::invalid()) Traits::close(old);
    }

  private:
    Handle h_ = Traits::invalid();
};

} // namespace stvx
