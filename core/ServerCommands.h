// The commands of the server list's popup menu that act on the selected servers: pause
// and unpause monitoring, the double click on a row, zero restarts, delete, restart and
// close. Each takes the selection as it was when the command was chosen; the main form
// is disabled while a question is open, so the selection and the rows stay as they were.
//
// Every command keeps the rows and the list in step: row i shows list[i] afterwards.
// Failures of the machine are not reported to the user; a start that the system refused
// and a kill that it refused are logged.
#pragma once

#include "core/CommandShell.h"
#include "core/Machine.h"
#include "core/uTypes.h"

namespace stvx {

// Pause or unpause monitoring of every selected server; the processes are left as they
// are. Saves the list.
void PauseServers(TServerList& list, const TSelection& selection, bool pause, ICommandShell& shell);

// The double click: toggles monitoring of the current server alone. Saves the list.
void ToggleCurrentServer(TServerList& list, const TSelection& selection, ICommandShell& shell);

// Every selected server that has restarted shows 0 restarts again. Nothing is saved.
void ZeroRestarts(TServerList& list, const TSelection& selection, ICommandShell& shell);

// After Yes: the selected servers leave the list and the rows, their processes keep
// running. The sort index is rebuilt and the list saved.
void DeleteServers(TServerList& list, const TSelection& selection, ICommandShell& shell);

// After Yes (a single server that does not run is started without a question): the
// selected servers are ended, and after one pause started again in row order. Nothing
// is saved; the restart counters are not raised.
void RestartServers(TServerList& list, const TSelection& selection, IMachine& machine,
                    ICommandShell& shell);

// After Yes: every selected server is ended and its monitoring paused. Saves the list.
void CloseServers(TServerList& list, const TSelection& selection, IMachine& machine,
                  ICommandShell& shell);

} // namespace stvx
