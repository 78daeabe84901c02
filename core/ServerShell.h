// What every caller that acts on a server needs of the main form: the rows of the server
// list and the log. The check cycle, the server commands and the task schedule each extend
// it with what only they need.
//
// Ownership: the main form implements it for itself; a caller only borrows it while it
// runs. Thread: the GUI thread only. Failure: nothing here raises for a failure of the
// machine; an exception that does escape (a broken format text, out of memory) reaches
// the caller.
#pragma once

#include <string>

#include "core/ServerRows.h"

namespace stvx {

class IServerShell {
  public:
    virtual ~IServerShell() = default;

    virtual IServerRows& Rows() = 0;
    // Logs ServerName, ": " and Message with a time stamp.
    virtual void AddServerLog(const std::wstring& serverName, const std::wstring& message) = 0;
};

} // namespace stvx
