// The rows of the server list view as the core writes them: row i shows ServerList[i].
// Column 0 is the server name; the others are listed below.
//
// Contract: implemented by the main form over its list view; called in the GUI thread
// only; a row or column out of range is ignored.
#pragma once

#include <string>

namespace stvx {

enum TServerColumn : int {
    colServerName = 0,
    colIPAddress = 1,
    colPort = 2,
    colExecutableFile = 3,
    colPriority = 4,
    colProcessStatus = 5,
    colNetworkStatus = 6,
    colMap = 7,
    colPlayers = 8,
    colRestarts = 9,
};

// The list view's columns, the row texts of a loaded record and the saved column widths.
constexpr int kServerListColumnCount = colRestarts + 1;

class IServerRows {
  public:
    virtual ~IServerRows() = default;
    virtual void SetCell(int row, int column, const std::wstring& text) = 0;
    virtual std::wstring Cell(int row, int column) const = 0;
};

} // namespace stvx
