#pragma once

#include <windows.h>

namespace kit {

// The forms' font: Tahoma 8, or the system's message font where Tahoma is missing.
// Created on first use and kept for the program's lifetime.
HFONT UiFont();

} // namespace kit
