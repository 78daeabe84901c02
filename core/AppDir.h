#pragma once

#include <string>

namespace stvx {

// The executable's folder with a trailing backslash; every file of the program is named
// relative to it. Set once when the main form is created.
extern std::wstring AppDir;

} // namespace stvx
