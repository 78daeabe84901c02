// This program's own executable: its full path and its folder, as the system reports them.
#pragma once

#include <string>

namespace stvx {

// The executable's full path, however long.
std::wstring ExecutablePath();
// Its folder with a trailing backslash.
std::wstring ExecutableFolder();

} // namespace stvx
