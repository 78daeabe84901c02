// The form layer's names for the GUI handle owners; the owner and the traits themselves
// are the program's one set (win/Handles.h).
#pragma once

#include "win/Handles.h"

namespace kit {

using stvx::UniqueFont;
using stvx::UniqueIcon;
using stvx::UniqueMenu;
using stvx::UniqueWindow;

} // namespace kit
