// The owner of a service control manager handle (advapi32), apart from win/Handles.h so
// that only the code that talks to the manager includes it.
#pragma once

#include <windows.h>
#include <winsvc.h>

#include "core/UniqueHandle.h"

namespace stvx {

struct ServiceHandleTraits {
    using Handle = SC_HANDLE;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { CloseServiceHandle(h); }
};

using UniqueServiceHandle = UniqueHandle<ServiceHandleTraits>;

} // namespace stvx
