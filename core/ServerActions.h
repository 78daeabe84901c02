// Acting on one server's process, the same for the check cycle, the task schedule and the
// server commands: starting it, ending it before a new start, the pause between the two,
// the watch that starts again and the row that shows it. What differs between the callers
// (which kill, which log line, whether the answer still awaited counts) stays with them.
#pragma once

#include <cstdint>
#include <string>

#include "core/Machine.h"
#include "core/ServerShell.h"
#include "core/uTypes.h"

namespace stvx {

// The pause between ending a server and starting it again, so that the old process has
// let go of its port and files.
inline constexpr uint32_t kRestartPause = 100;

// Starts file with the server's parameters, priority, console flag and affinity. A start
// that the system refused (an executable moved or deleted) is logged with the system's
// reason, after whatever line announced the start; the next check pass finds the server
// missing. True when the process was started.
bool StartServer(IMachine& machine, IServerShell& shell, const TServerRecord& server,
                 const std::wstring& file);

// Killed is the outcome of the caller's kill. A refusal is logged and gives false: the
// server must not be started again, since a second copy beside the one that still holds
// the port would never answer.
bool ServerEnded(IServerShell& shell, const TServerRecord& server, bool killed);

// A new process is watched from scratch: no misses, no timeouts and, unless the caller
// keeps it, no answer awaited.
enum class TAwaitedAnswer { Clear, Keep };
void RestartWatch(TServerRecord& server, TAwaitedAnswer awaited = TAwaitedAnswer::Clear);

// "Network Status", "Map" and "Players" show that no answer is current.
void ShowNoAnswer(IServerRows& rows, int row);
// The Restarts cell's text: the count, or "-" for a server not seen running since the
// count began.
std::wstring RestartsText(const TServerRecord& server);
// The row of a server just started again: "Restarting" (a paused server keeps showing its
// pause), no answer, and its restart count.
void ShowRestarting(IServerRows& rows, int row, const TServerRecord& server);

} // namespace stvx
