// The choice of a server's query datagrams in the check cycle, and their sending.
#pragma once

#include "core/CycleShell.h"
#include "core/uTypes.h"

namespace stvx {

enum TQueryChoice : unsigned { qcSource = 1, qcDetails = 2, qcBoth = qcSource | qcDetails };

// By the kind of the last answer; both again for a server never answered or one that has
// missed more than half of the tolerated timeouts.
TQueryChoice QueriesFor(const TServerRecord& server);
// Sends the chosen datagrams to the server's address, the Source query first.
void SendQueries(ICycleShell& shell, const TServerRecord& server);

} // namespace stvx
