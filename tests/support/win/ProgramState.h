// The program's global state as a fresh start has it, for tests that link the forms: the
// platform-free part (ResetCoreState) and the boss key's. The forms' pointers stay: a form
// belongs to the fixture that created it (the main form to its program, once).
#pragma once

#include "tests/support/core/ProgramState.h"
#include "tests/support/win/TestIds.h"
#include "ui/dialogs/uAddServer.h"
#include "ui/dialogs/uOptions.h"

namespace stvx::test {

static_assert(kBossKeyId == static_cast<WPARAM>(kBossHotKeyId));

// What ResetCoreState resets, no boss key registered nor a main window to hold one, and no
// main list row for the server dialog.
// Leaves a boss key that a test registered to the test: only the window that holds it
// can let it go.
inline void ResetProgramState() {
    ResetCoreState();
    BossKeyHost = {};
    BossKeyRegistered = false;
    AddServerHost = {};
}

} // namespace stvx::test
