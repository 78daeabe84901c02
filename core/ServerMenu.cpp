/*
 * Works out the popup menu's item states from the selection. With nothing selected every item is
 * disabled. With one row selected, that record's own flags decide. With several, the combined
 * paused and hidden states from SelectionState decide. Each result fills all ten slots in
 * TServerMenuItem order, and a slot part left empty keeps what the menu showed before.
 */
#include "core/ServerMenu.h"

#include "core/RecordText.h"

namespace stvx {

namespace {

// Counts the selected rows with and without the flag. For three rows of which two have it, with is
// 2 and without is 1, so the result is 0. An empty selection leaves both counts at 0 and also
// gives 0.
template <typename HasFlag>
int SelectionState(const TServerList& list, const TSelection& selection, HasFlag hasFlag) {
    int with = 0, without = 0;
    for (int row : selection)
        ++(hasFlag(*list.Get(row)) ? with : without);
    if (with > 0 && without == 0) return 1;
    if (with == 0 && without > 0) return -1;
    return 0;
}

TMenuItemState Shown(bool shown) {
    return {shown, shown, std::nullopt};
}
TMenuItemState Enabled(bool enabled) {
    return {enabled, std::nullopt, std::nullopt};
}
// Pause and Unpause: the one offered is shown, enabled and the default.
TMenuItemState Offered(bool offered) {
    return {offered, offered, offered};
}

// Pause stays visible and Unpause hidden, so one of the pair is still in view while every item is
// disabled.
TServerMenuStates NoneSelected() {
    TServerMenuStates states;
    states.fill(Enabled(false));
    states[size_t(TServerMenuItem::Pause)].Visible = true;
    states[size_t(TServerMenuItem::Unpause)].Visible = false;
    return states;
}

TServerMenuStates OneSelected(const TServerRecord& server, IMachine& machine) {
    const bool paused = server.Paused != 0, hidden = server.HideServer != 0;
    TMenuItemState pause = Shown(!paused), unpause = Shown(paused);
    (paused ? unpause : pause).Default = true;
    return {pause,         unpause,
            Enabled(true), Enabled(server.Restarts >= 1),
            Enabled(true), Enabled(true),
            Shown(hidden), Shown(!hidden),
            Enabled(true), Enabled(machine.IsProcessRunning(ExecutableOf(server)))};
}

TServerMenuStates SeveralSelected(int pausedState, int hiddenState) {
    const bool noneHidden = hiddenState == -1, allHidden = hiddenState == 1;
    // A paused state of -1 (none paused) offers Pause; all paused or a mix offers Unpause. A mixed
    // hidden state shows both ShowServer and HideServer.
    return {Offered(pausedState == -1),
            Offered(pausedState != -1),
            Enabled(false),
            Enabled(true),
            Enabled(false),
            Enabled(true),
            Shown(!noneHidden),
            Shown(!allHidden),
            Enabled(true),
            Enabled(true)};
}

} // namespace

int SelectionPausedState(const TServerList& list, const TSelection& selection) {
    return SelectionState(list, selection, [](const TServerRecord& r) { return r.Paused != 0; });
}

int SelectionHiddenState(const TServerList& list, const TSelection& selection) {
    return SelectionState(list, selection,
                          [](const TServerRecord& r) { return r.HideServer != 0; });
}

TServerMenuStates ServerMenuStates(const TServerList& list, const TSelection& selection,
                                   IMachine& machine) {
    if (selection.empty()) return NoneSelected();
    if (selection.size() == 1) return OneSelected(*list.Get(selection.front()), machine);
    return SeveralSelected(SelectionPausedState(list, selection),
                           SelectionHiddenState(list, selection));
}

} // namespace stvx
