// Whether this process runs as the Windows service "stvx".
#pragma once

#include <string>
#include <string_view>

namespace stvx {

// The command line asks to install or uninstall the service.
bool IsServiceCommandLine();
// The same test on a whole command line as GetCommandLineW gives it (program first).
bool IsServiceCommandLine(const std::wstring& commandLine);
// The service is installed and this process runs under its configured account. Reads
// the configuration with query rights only, which every user has.
bool IsServiceAccount();
// Whether a process whose user name is `user` runs under the configured `account`: the
// whole names equal with case ignored (the user's default locale), the account
// "LocalSystem" read as the user SYSTEM; an empty name on either side never matches, and
// an account with a domain or ".\" never equals a bare user name.
bool IsAccountOfUser(std::wstring_view account, std::wstring_view user);

// Whether some parameter after the program's name is one of `switchChars` followed by
// `word`, the rest compared whole with case ignored.
bool FindCmdLineSwitch(const std::wstring& commandLine, std::wstring_view word,
                       std::wstring_view switchChars);

} // namespace stvx
