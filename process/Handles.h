// Move-only owners for the kernel objects that process control opens. Copying is
// forbidden; moving closes what the target held.
#pragma once

#include <windows.h>

#include <utility>

namespace stvx::proc {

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

// Process, thread and token handles: failure is a null handle.
struct KernelHandleTraits {
    static HANDLE invalid() { return nullptr; }
    static void close(HANDLE h) { CloseHandle(h); }
};
// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { CloseHandle(h); }
};
struct LibraryTraits {
    static HMODULE invalid() { return nullptr; }
    static void close(HMODULE h) { FreeLibrary(h); }
};

using UniqueKernelHandle = Unique<HANDLE, KernelHandleTraits>;
using UniqueFileHandle = Unique<HANDLE, FileHandleTraits>;
using UniqueLibrary = Unique<HMODULE, LibraryTraits>;

inline UniqueKernelHandle OpenProcessHandle(DWORD access, DWORD pid) {
    return UniqueKernelHandle(OpenProcess(access, FALSE, pid));
}

} // namespace stvx::proc
