// The server list's popup menu as the selection decides it each time it opens: which
// items are enabled, shown and marked as the default.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/CommandShell.h"
#include "core/Machine.h"
#include "core/uTypes.h"

namespace stvx {

// Over the selected rows: 1 when every one has the flag, -1 when none has it, 0 when
// they are mixed or no row is selected.
int SelectionPausedState(const TServerList& list, const TSelection& selection);
int SelectionHiddenState(const TServerList& list, const TSelection& selection);

// The items that the opening changes, in menu order (New Server is never touched).
enum class TServerMenuItem : size_t {
    Pause,
    Unpause,
    TaskSchedule,
    ZeroRestarts,
    EditServer,
    DeleteServer,
    ShowServer,
    HideServer,
    RestartServer,
    CloseServer,
};
inline constexpr size_t kServerMenuItems = 10;

// What the opening does to one item; an empty part leaves it as the last opening did.
// Making an item the default clears the mark of every other item.
struct TMenuItemState {
    std::optional<bool> Enabled, Visible, Default;
};
using TServerMenuStates = std::array<TMenuItemState, kServerMenuItems>;

// Asks the machine whether the current server runs only when exactly one row is selected.
TServerMenuStates ServerMenuStates(const TServerList& list, const TSelection& selection,
                                   IMachine& machine);

} // namespace stvx
