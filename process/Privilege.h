// Termination with the debug privilege, as every kill of a server process does it.
#pragma once

#include <windows.h>

namespace stvx {

// Enables SeDebugPrivilege in the process token so that servers started by others (or
// running under another account) can be opened for termination. False when the token
// cannot be opened or the privilege name cannot be looked up; whether the privilege
// was actually granted is not examined.
bool EnableDebugPrivilege();

// EnableDebugPrivilege, then TerminateProcess with exit code 0. Returns at once without
// waiting for the process to end; every failure is silent, and nothing is terminated
// when EnableDebugPrivilege returns false.
void TerminateWithDebugPrivilege(DWORD ProcessID);

} // namespace stvx
