/*
 * Shows or hides server console windows, each found by its executable path. SetServersHidden
 * stores the hide flag and acts on each console at once. ShowServerConsoles leaves the flags alone
 * and matches every listed server against one process snapshot and one console snapshot.
 */
#include "core/ServerConsoles.h"

#include "core/RecordText.h"

namespace stvx {

namespace {

void ShowConsole(IMachine& machine, TWindowId console, bool show) {
    if (show)
        machine.ShowWindowNoActivate(console);
    else
        machine.HideWindow(console);
}

} // namespace

void SetServersHidden(TServerList& list, const std::vector<int>& rows, bool hide,
                      IMachine& machine) {
    for (int row : rows) {
        TServerRecord& server = *list.Get(row);
        server.HideServer = hide ? 1 : 0;
        const TWindowId console = machine.FindConsoleWindowByPath(ExecutableOf(server));
        // When no console is found (zero), only the flag changes.
        if (console != 0) ShowConsole(machine, console, !hide);
    }
}

void ShowServerConsoles(const TServerList& list, bool show, IMachine& machine) {
    const auto processes = machine.TakeProcessSnapshot();
    const auto consoles = machine.TakeConsoleSnapshot();
    for (int i = 0; i < list.Count(); ++i) {
        const TServerRecord& server = *list.Get(i);
        // Showing skips servers flagged hidden, while hiding covers every server.
        if (show && server.HideServer) continue;
        const int index = processes->IndexOfPath(ExecutableOf(server));
        if (index < 0) continue;
        const TWindowId console = consoles->WindowOfProcess(processes->ProcessId(index));
        if (console != 0) ShowConsole(machine, console, show);
    }
}

} // namespace stvx
