// The main form's server commands: the server list's popup menu as it opens, pause and
// unpause, the double click on a row, zero restarts, delete, restart and close.
#include "core/ServerCommands.h"
#include "core/MessageTable.h"
#include "core/ServerMenu.h"
#include "platform/MachineWin.h"
#include "ui/kit/MessageBox.h"
#include "ui/main/ServerRowsView.h"
#include "ui/main/uMain.h"

namespace stvx {
namespace {

// The form's side of the commands: its list view, its questions, its log and its save.
class TFormCommandShell final : public ICommandShell {
  public:
    // The command shell is built from the form's list view at construction, so lvServerList must
    // already exist; CreateComponents runs CreatePages before CreateCommands for this reason.
    explicit TFormCommandShell(TfrmStavrix& form) : form_(form), rows_(*form.lvServerList) {}

    IServerRows& Rows() override { return rows_; }
    // The first text becomes the new row's caption, and the remaining columns are filled on the
    // index AddRow returns: with ten columns that is one AddRow and nine SetCell calls.
    void AppendRow(const TServerRow& texts) override {
        const int row = form_.lvServerList->AddRow(texts[0]);
        for (int column = 1; column < kServerListColumnCount; ++column)
            form_.lvServerList->SetCell(row, column, texts[column]);
    }
    void DeleteRow(int row) override { form_.lvServerList->DeleteRow(row); }
    void BeginUpdate() override { form_.lvServerList->BeginUpdate(); }
    void EndUpdate() override { form_.lvServerList->EndUpdate(); }
    // Returns true only for a Yes answer; any other result of the box counts as a refusal.
    bool Confirm(const std::wstring& question) override {
        return kit::ShowMessageBox(form_.Handle(), question, ProductTitle,
                                   MB_YESNO | MB_ICONWARNING) == IDYES;
    }
    void SaveServerList() override { form_.SaveServerList(ServerListFile); }
    void AddServerLog(const std::wstring& name, const std::wstring& message) override {
        form_.AddServerLog(name, message);
    }

  private:
    TfrmStavrix& form_;
    TServerRowsView rows_;
};

// Each of the three optional fields is applied only when it is set. For example, Enabled=false
// with Visible unset disables the item and leaves its visibility as it was.
void ApplyItemState(kit::PopupMenu& menu, kit::MenuItem& item, const TMenuItemState& state) {
    if (state.Enabled) item.SetEnabled(*state.Enabled);
    if (state.Visible) item.SetVisible(*state.Visible);
    if (!state.Default) return;
    // One default item at most: marking one clears the mark of the others.
    if (*state.Default)
        for (int i = 0; i < menu.Count(); ++i)
            if (menu.Item(i) != &item && menu.Item(i)->Default()) menu.Item(i)->SetDefault(false);
    // Setting false touches only this item, so after a clear the menu may have no default item at
    // all.
    item.SetDefault(*state.Default);
}

} // namespace

void TfrmStavrix::CreateCommands() {
    commandShell_ = std::make_unique<TFormCommandShell>(*this);
    ListViewMenu->OnPopup = [this](auto* s) { ListViewMenuPopup(s); };
    // Pause and Unpause share one handler, which tells them apart by sender. Show, Hide and Task
    // schedule are not in this table because CreatePopupMenus already wired them.
    const std::pair<kit::MenuItem*, void (TfrmStavrix::*)(kit::Component*)> handlers[] = {
        {menuPauseServer, &TfrmStavrix::menuPauseServerClick},
        {menuUnpauseServer, &TfrmStavrix::menuPauseServerClick},
        {menuZeroRestarts, &TfrmStavrix::menuZeroRestartsClick},
        {menuEditServer, &TfrmStavrix::menuEditServerClick},
        {menuNewServer, &TfrmStavrix::menuNewServerClick},
        {menuDeleteServer, &TfrmStavrix::menuDeleteServerClick},
        {menuRestartServer, &TfrmStavrix::menuRestartServerClick},
        {menuCloseServer, &TfrmStavrix::menuCloseServerClick},
    };
    // Each lambda holds its own copy of the member pointer, so the table can go out of scope once
    // the loop ends.
    for (const auto& [item, handler] : handlers)
        item->OnClick = [this, handler](kit::Component* s) { (this->*handler)(s); };
    lvServerList->OnDblClick = [this](auto* s) { LVDblClick(s); };
}

IMachine& TfrmStavrix::Machine() {
    return machine_ ? *machine_ : SystemMachine();
}

// Only rows that have both a list row and a record count. For example, with 5 rows, 4 records and
// rows 1 and 4 selected, the result is {1}.
TSelection TfrmStavrix::Selection() const {
    TSelection rows;
    const int count = std::min(lvServerList->RowCount(), ServerList->Count());
    for (int row = 0; row < count; ++row)
        if (lvServerList->Selected(row)) rows.push_back(row);
    return rows;
}

int TfrmStavrix::GetSelectionPausedState() {
    return SelectionPausedState(*ServerList, Selection());
}

int TfrmStavrix::GetSelectionHiddenState() {
    return SelectionHiddenState(*ServerList, Selection());
}

// Runs on every opening of the menu. items[i] takes states[i], so this array must follow the order
// that ServerMenuStates uses. menuNewServer is absent and keeps whatever state it had.
void TfrmStavrix::ListViewMenuPopup(kit::Component*) {
    const TServerMenuStates states = ServerMenuStates(*ServerList, Selection(), Machine());
    kit::MenuItem* const items[kServerMenuItems] = {
        menuPauseServer,  menuUnpauseServer, menuTaskSchedule, menuZeroRestarts,  menuEditServer,
        menuDeleteServer, menuShowServer,    menuHideServer,   menuRestartServer, menuCloseServer,
    };
    for (size_t i = 0; i < kServerMenuItems; ++i)
        ApplyItemState(*ListViewMenu, *items[i], states[i]);
}

// True for the Pause item and false for Unpause, which is the only other item wired to this
// handler.
void TfrmStavrix::menuPauseServerClick(kit::Component* sender) {
    PauseServers(*ServerList, Selection(), sender == menuPauseServer, *commandShell_);
}

void TfrmStavrix::LVDblClick(kit::Component*) {
    ToggleCurrentServer(*ServerList, Selection(), *commandShell_);
}

void TfrmStavrix::menuZeroRestartsClick(kit::Component*) {
    ZeroRestarts(*ServerList, Selection(), *commandShell_);
}

void TfrmStavrix::menuDeleteServerClick(kit::Component*) {
    DeleteServers(*ServerList, Selection(), *commandShell_);
}

void TfrmStavrix::menuRestartServerClick(kit::Component*) {
    RestartServers(*ServerList, Selection(), Machine(), *commandShell_);
}

void TfrmStavrix::menuCloseServerClick(kit::Component*) {
    CloseServers(*ServerList, Selection(), Machine(), *commandShell_);
}

} // namespace stvx
