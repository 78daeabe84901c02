// The servers' console windows: the Show and Hide Server commands, which also set each
// server's flag, and the boss key, which shows or hides them all for the moment.
#pragma once

#include <vector>

#include "core/Machine.h"
#include "core/uTypes.h"

namespace stvx {

// Sets the flag of every server in Rows and shows or hides its console as found now.
// Saving the list is the caller's.
void SetServersHidden(TServerList& List, const std::vector<int>& Rows, bool Hide,
                      IMachine& Machine);

// Every listed server's console, through one pair of snapshots. Showing leaves the
// consoles of servers marked hidden alone; no flag changes.
void ShowServerConsoles(const TServerList& List, bool Show, IMachine& Machine);

} // namespace stvx
