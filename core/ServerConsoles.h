// The servers' console windows: the Show and Hide Server commands, which also set each
// server's flag, and the boss key, which shows or hides them all for the moment.
#pragma once

#include <vector>

#include "core/Machine.h"
#include "core/uTypes.h"

namespace stvx {

// Sets the flag of every server in rows and shows or hides its console as found now.
// Saving the list is the caller's.
void SetServersHidden(TServerList& list, const std::vector<int>& rows, bool hide,
                      IMachine& machine);

// Every listed server's console, through one pair of snapshots. Showing leaves the
// consoles of servers marked hidden alone; no flag changes.
void ShowServerConsoles(const TServerList& list, bool show, IMachine& machine);

} // namespace stvx
