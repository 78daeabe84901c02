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

// Starts File with the server's parameters, priority, console flag and affinity: 0 or the
// system's error code. The next check pass finds a process that did not start missing.
uint32_t StartServer(IMachine& Machine, const TServerRecord& Server, const std::wstring& File);
// A start that the system refused (an executable moved or deleted) is logged with the
// system's reason, after the line that announced the start; 0 logs nothing.
void LogStartFailure(IMachine& Machine, ICycleShell& Shell, const TServerRecord& Server,
                     uint32_t Error);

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
