// The task executor: once a second every enabled task entry of every server is compared
// with the local time, and the entries that have come due restart a server, start it and
// resume its monitoring, or stop it and pause its monitoring.
//
// The executor works beside the check cycle and never touches its start budget, so tasks
// are neither held back by it nor use it up.
#pragma once

#include <cstdint>
#include <string>

#include "core/LocalClock.h"
#include "core/Machine.h"
#include "core/ServerShell.h"
#include "core/uTypes.h"

namespace stvx {

// The main form's side beside the rows and the log. Contract: GUI thread; the references
// stay valid for the tick.
class ITaskShell : public IServerShell {
  public:
    // Saves the whole list to the server list file; a failure is silent.
    virtual void SaveServerList() = 0;
    // The task list dialog's current caption (a language may have replaced it).
    virtual std::wstring TaskListCaption() = 0;
};

// One tick of timerTaskSchedule: reads the clock once, runs every entry that is due, in
// list order and entry order, and saves the list once when an entry or a pause state
// changed. An exception of the shell or the machine ends the tick and reaches the caller.
void RunTaskScheduleTick(TServerList& list, IMachine& machine, ITaskShell& shell,
                         const ILocalClock& clock);

} // namespace stvx
