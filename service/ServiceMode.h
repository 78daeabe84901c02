// Whether this process runs as the Windows service "stvx".
#pragma once

namespace stvx {

// The command line asks to install or uninstall the service.
bool IsServiceCommandLine();
// The service is installed and this process runs under its configured account.
bool IsServiceAccount();

} // namespace stvx
