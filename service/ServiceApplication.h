// The service application: what a process in service mode does once its forms exist
// and its start-up steps have run.
#pragma once

#include <functional>

#include "service/StvxService.h"

namespace stvx {

// With the switch INSTALL or UNINSTALL (after '-' or '/') registers or removes the
// service and says how that went unless SILENT is given too; returns without running
// runLoop. Otherwise connects `service` to the control manager from a thread of its own
// while runLoop dispatches the GUI thread's messages; the loop is ended by the service's
// stop, or at once when the control manager did not start this process. Returns once
// the loop has ended and the manager has been told that the service stopped.
void RunServiceApplication(TStvxService& service, const std::function<void()>& runLoop);

} // namespace stvx
