// Move-only owners for the kernel objects that process control opens. Copying is
// forbidden; moving closes what the target held.
#pragma once

#include <windows.h>

#include "core/UniqueHandle.h"

namespace stvx::proc {

using stvx::Unique;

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
