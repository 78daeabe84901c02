#pragma once

#include <string>

namespace stvx {

// The executable's folder with a trailing backslash; every file of the program is named
// relative to it. Set when the main form is created; a report in service mode that comes
// before sets it to the same folder.
extern std::wstring AppDir;

} // namespace stvx
