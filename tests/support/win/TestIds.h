// Ids of the program's own that tests send or look for from outside, where the program's
// headers are not at hand (end-to-end tests see only the running program).
#pragma once

#include <windows.h>

namespace stvx::test {

// The id under which the main window registers the boss key: a WM_HOTKEY with it is the
// key pressed. ProgramState.h checks it against the program's constant.
inline constexpr WPARAM kBossKeyId = 0xBDE3;

} // namespace stvx::test
