// The system's own words for an error code, as a line that can follow a message.
#pragma once

#include <windows.h>

#include <string>

namespace stvx {

// FormatMessageW's text for the code in the system's language, without the line break
// it ends with ("Access is denied."); "Error " and the number when the system has no text.
std::wstring SystemErrorText(DWORD error);

} // namespace stvx
