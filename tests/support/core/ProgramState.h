// The program's global state as a fresh start has it, for the platform-free tests. Tests
// that link the forms use ResetProgramState (tests/support/win/ProgramState.h).
#pragma once

namespace stvx::test {

// Options at their defaults and no language file; the built-in texts and language; no
// cycle in progress (no starts, no pending or failed self-test, no challenge answered);
// an empty ServerList. AppDir stays: the main form sets it once.
void ResetCoreState();

} // namespace stvx::test
