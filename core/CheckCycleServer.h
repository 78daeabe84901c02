// What both passes of the check cycle do to one server: its texts, its start, its row,
// and the choice of its query datagrams.
#pragma once

#include <string>

#include "core/CycleShell.h"
#include "core/Machine.h"
#include "core/uTypes.h"

namespace stvx {

std::wstring NameOf(const TServerRecord& Server);
std::wstring ExecutableOf(const TServerRecord& Server);

// Starts File with the server's parameters, priority, console flag and affinity. A failed
// start is not reported: the next check pass finds the process missing again.
void StartServer(IMachine& Machine, const TServerRecord& Server, const std::wstring& File);

// "Network Status", "Map" and "Players" show that no answer is current.
void ShowNoAnswer(IServerRows& Rows, int Row);
// The row of a server that the cycle has just restarted.
void ShowRestarting(IServerRows& Rows, int Row, const TServerRecord& Server);

enum TQueryChoice : unsigned { qcSource = 1, qcDetails = 2, qcBoth = qcSource | qcDetails };

// By the kind of the last answer; both again for a server never answered or one that has
// missed more than half of the tolerated timeouts.
TQueryChoice QueriesFor(const TServerRecord& Server);
// Sends the chosen datagrams to the server's address, the Source query first.
void SendQueries(ICycleShell& Shell, const TServerRecord& Server);

} // namespace stvx
