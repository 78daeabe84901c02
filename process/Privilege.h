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
void TerminateWithDebugPrivilege(DWORD processID);

// Ends the process as TerminateWithDebugPrivilege does and waits at most waitMs for it to
// be gone. True when it has ended (or was gone already); false when the system refused
// to end it or it is still there, so that no second copy is started beside it.
bool TerminateAndWait(DWORD processID, DWORD waitMs);

} // namespace stvx
