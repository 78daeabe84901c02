// What the server commands need of the main form beside the rows and the log: adding and
// removing rows, the user's answer to a question and the saving of the list.
//
// Ownership: the main form implements it for itself; a command only borrows it while it
// runs. Thread: the GUI thread only. Failure: a save that fails is silent, as every save
// of the list is; nothing here raises for a failure of the machine.
#pragma once

#include <string>
#include <vector>

#include "core/ServerListFile.h"
#include "core/ServerShell.h"

namespace stvx {

// The selected rows, lowest index first; the first one is the current row.
using TSelection = std::vector<int>;

class ICommandShell : public IServerShell {
  public:
    // Appends a row with these texts (the caption first) as the last row.
    virtual void AppendRow(const TServerRow& texts) = 0;
    virtual void DeleteRow(int row) = 0;
    // Rows removed between the two are redrawn once, at the end.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    // Asks the user a question with Yes and No; true only when the answer is Yes.
    virtual bool Confirm(const std::wstring& question) = 0;
    // Writes the whole list to the server list file.
    virtual void SaveServerList() = 0;
};

} // namespace stvx
