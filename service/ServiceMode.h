// Whether this process runs as the Windows service "stvx".
#pragma once

#include <string>
#include <string_view>

namespace stvx {

// The command line asks to install or uninstall the service.
bool IsServiceCommandLine();
// The same test on a whole command line as GetCommandLineW gives it (program first).
bool IsServiceCommandLine(const std::wstring& commandLine);
// The service is installed and this process runs under its configured account.
bool IsServiceAccount();

// Whether some parameter after the program's name is one of `switchChars` followed by
// `word`, the rest compared whole with case ignored.
bool FindCmdLineSwitch(const std::wstring& commandLine, std::wstring_view word,
                       std::wstring_view switchChars);

} // namespace stvx
