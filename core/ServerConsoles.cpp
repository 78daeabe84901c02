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

void SetServersHidden(TServerList& List, const std::vector<int>& Rows, bool Hide,
                      IMachine& Machine) {
    for (int row : Rows) {
        TServerRecord& server = *List.Get(row);
        server.HideServer = Hide ? 1 : 0;
        const TWindowId console = Machine.FindConsoleWindowByPath(ExecutableOf(server));
        if (console != 0) ShowConsole(Machine, console, !Hide);
    }
}

void ShowServerConsoles(const TServerList& List, bool Show, IMachine& Machine) {
    const auto processes = Machine.TakeProcessSnapshot();
    const auto consoles = Machine.TakeConsoleSnapshot();
    for (int i = 0; i < List.Count(); ++i) {
        const TServerRecord& server = *List.Get(i);
        if (Show && server.HideServer) continue;
        const int index = processes->IndexOfPath(ExecutableOf(server));
        if (index < 0) continue;
        const TWindowId console = consoles->WindowOfProcess(processes->ProcessId(index));
        if (console != 0) ShowConsole(Machine, console, Show);
    }
}

} // namespace stvx
