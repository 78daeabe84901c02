// The server commands on the real main form: the popup menu as ListViewMenuPopup leaves
// it in the real menu, and the questions as real message boxes answered by their buttons.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AppDir.h"
#include "core/RecordText.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "ui/dialogs/uAddServer.h"
#include "tests/support/core/FakeMachine.h"
#include "tests/support/win/MessageBoxes.h"

namespace stvx::test {
namespace {

// Add copies these fields into a record. `running` starts the server's executable on the fake
// machine.
struct ServerSpec {
    const wchar_t* name;
    bool paused, hidden;
    int restarts;
    bool running;
};

// Servers in the list and rows of the real form, all on the fake machine.
class ServerCommands : public ::testing::Test {
  protected:
    // Commands reach processes through the form's machine_, which now points at this fixture's
    // FakeMachine. TearDown sets it back to nullptr before machine_ is destroyed.
    void SetUp() override {
        Form().machine_ = &machine_;
        Clear();
    }
    void TearDown() override {
        Clear();
        Form().machine_ = nullptr;
    }
    void Clear() {
        ServerList->Clear();
        Form().lvServerList->ClearRows();
        DeleteFileW(ListFile().c_str());
    }
    static std::wstring ListFile() { return AppDir + L"stvx.l24"; }
    static std::wstring Exe(const std::wstring& name) { return L"C:\\srv\\" + name + L".exe"; }

    // Each server gets the executable C:\srv\<name>.exe and a row showing its name, with "-" in
    // every other column. Records and rows are both appended, so row i always matches record i.
    void Add(const ServerSpec& s) {
        auto record = NewServerRecord();
        SetFieldText(record->ServerName, s.name);
        SetFieldText(record->ExecutableFile, Exe(s.name));
        record->Paused = s.paused;
        record->HideServer = s.hidden;
        record->Restarts = s.restarts;
        if (s.running) machine_.Run(Exe(s.name));
        ServerList->Add(std::move(record));
        const int row = Form().lvServerList->AddRow(s.name);
        for (int column = 1; column < kServerListColumnCount; ++column)
            Form().lvServerList->SetCell(row, column, L"-");
    }
    // SetItemIndex(-1) comes before the given rows are selected; the empty-selection cases rely on
    // ending with no row selected.
    void Select(const std::vector<int>& rows) {
        auto* lv = Form().lvServerList;
        lv->SetItemIndex(-1);
        for (int row : rows)
            lv->SetSelected(row, true);
    }
    std::vector<std::wstring> RowNames() const {
        std::vector<std::wstring> names;
        for (int i = 0; i < Form().lvServerList->RowCount(); ++i)
            names.push_back(ShownCell(i, 0));
        return names;
    }
    static std::vector<std::wstring> ListNames() {
        std::vector<std::wstring> names;
        for (int i = 0; i < ServerList->Count(); ++i)
            names.push_back(NameOf(*ServerList->Get(i)));
        return names;
    }
    // Server names of the records in the saved list file.
    static std::vector<std::wstring> SavedNames() {
        // Reads whole records until a read returns short. A missing file gives an empty vector,
        // which the tests use as "nothing saved".
        std::vector<std::wstring> names;
        HANDLE h = CreateFileW(ListFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return names;
        TServerRecord record;
        DWORD read = 0;
        while (ReadFile(h, &record, sizeof record, &read, nullptr) && read == sizeof record)
            names.push_back(NameOf(record));
        CloseHandle(h);
        return names;
    }

    FakeMachine machine_;
};

// Runs `command` and answers its message boxes with `button`; what each box asked. A box
// that is no question of the program's (another caption, or other buttons than Yes and
// No) is marked.
std::vector<std::wstring> AnswerQuestions(int button, const std::function<void()>& command) {
    // A box counts as the program's question only when its caption is "Stavrix" and its buttons
    // are exactly Yes then No, in that order.
    std::vector<std::wstring> asked;
    for (const test::SeenBox& box : test::AnswerMessageBoxes(Form().Handle(), button, command)) {
        const bool question =
            box.caption == L"Stavrix" && box.buttons == std::vector<int>{IDYES, IDNO};
        asked.push_back((question ? L"" : L"(not a Yes/No question) ") + box.text);
    }
    return asked;
}

// Expected item states, one code per item: E/e enabled or not, V/v shown or hidden,
// D/d the default or not.
struct PopupCase {
    // Each code is three letters, one per flag. For example, "eVd" means disabled, still in the
    // menu, and not the default.
    const char* name;
    std::vector<ServerSpec> servers;
    std::vector<int> before; // opened once on this selection first, when not empty
    std::vector<int> selected;
    // Pause, Unpause, Task schedule, Zero Restarts, Edit, Delete, Show, Hide, Restart, Close
    std::vector<const char*> expected;
};

// Restarts and running decide Zero Restarts and Close. For example, kStopped (0 restarts, not
// running) makes OneStoppedNoRestarts expect "eVd" for both.
const ServerSpec kWatched{L"W", false, false, 2, true};
const ServerSpec kStopped{L"S", false, false, 0, false};
const ServerSpec kPaused{L"P", true, false, -1, false};
const ServerSpec kHidden{L"H", false, true, 1, true};
const ServerSpec kHiddenPaused{L"HP", true, true, -1, true};

// With several rows selected, Task schedule and Edit are disabled ("eVd") in every case, because
// those commands act on one server.
const PopupCase kPopupCases[] = {
    {"OneWatchedRunning",
     {kWatched},
     {},
     {0},
     {"EVD", "evd", "EVd", "EVd", "EVd", "EVd", "evd", "EVd", "EVd", "EVd"}},
    {"OneStoppedNoRestarts",
     {kStopped},
     {},
     {0},
     {"EVD", "evd", "EVd", "eVd", "EVd", "EVd", "evd", "EVd", "EVd", "eVd"}},
    {"OnePausedHidden",
     {kHiddenPaused},
     {},
     {0},
     {"evd", "EVD", "EVd", "eVd", "EVd", "EVd", "EVd", "evd", "EVd", "EVd"}},
    {"SeveralWatchedShown",
     {kWatched, kStopped},
     {},
     {0, 1},
     {"EVD", "evd", "eVd", "EVd", "eVd", "EVd", "evd", "EVd", "EVd", "EVd"}},
    {"SeveralPausedAndWatchedOfferOnlyUnpause",
     {kWatched, kPaused},
     {},
     {0, 1},
     {"evd", "EVD", "eVd", "EVd", "eVd", "EVd", "evd", "EVd", "EVd", "EVd"}},
    {"SeveralAllPausedAllHidden",
     {kHiddenPaused, kHiddenPaused},
     {},
     {0, 1},
     {"evd", "EVD", "eVd", "EVd", "eVd", "EVd", "EVd", "evd", "EVd", "EVd"}},
    {"SeveralHiddenAndShownOfferBoth",
     {kHidden, kStopped, kWatched},
     {},
     {0, 2},
     {"EVD", "evd", "eVd", "EVd", "eVd", "EVd", "EVd", "EVd", "EVd", "EVd"}},
    // With nothing selected, Show and Hide keep the last opening's visibility and the
    // default mark stays where it was.
    {"NoneAfterOnePaused",
     {kHiddenPaused, kWatched},
     {0},
     {},
     {"eVd", "evD", "eVd", "eVd", "eVd", "eVd", "eVd", "evd", "eVd", "eVd"}},
    {"NoneAfterOneWatched",
     {kWatched},
     {0},
     {},
     {"eVD", "evd", "eVd", "eVd", "eVd", "eVd", "evd", "eVd", "eVd", "eVd"}},
};

// Uses the ServerCommands fixture once per PopupCase.
class PopupMenuStates : public ServerCommands, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupMenuStates, AsTheSelectionDecides) {
    const PopupCase& c = GetParam();
    auto& form = Form();
    for (const ServerSpec& s : c.servers)
        Add(s);
    // The earlier opening sets item states that the no-selection cases expect to be left as they
    // were.
    if (!c.before.empty()) {
        Select(c.before);
        form.ListViewMenuPopup(form.ListViewMenu);
    }
    Select(c.selected);
    // The popup handler is called directly, so the item states are set without the menu ever being
    // shown.
    form.ListViewMenuPopup(form.ListViewMenu);

    kit::MenuItem* const items[] = {
        form.menuPauseServer,  form.menuUnpauseServer, form.menuTaskSchedule,
        form.menuZeroRestarts, form.menuEditServer,    form.menuDeleteServer,
        form.menuShowServer,   form.menuHideServer,    form.menuRestartServer,
        form.menuCloseServer,
    };
    const HMENU menu = form.ListViewMenu->Handle();
    // GMDI_USEDISABLED also reports a disabled default. For example, in NoneAfterOnePaused,
    // Unpause is "evD": disabled, yet still the default.
    const UINT defaultId = GetMenuDefaultItem(menu, FALSE, GMDI_USEDISABLED);
    for (size_t i = 0; i < std::size(items); ++i) {
        const std::string code = c.expected[i];
        // GetMenuState returns UINT(-1) when the command is not in the real menu. That is how a
        // hidden item shows up in the menu itself.
        const UINT state = GetMenuState(menu, items[i]->Command(), MF_BYCOMMAND);
        const bool shown = state != UINT(-1);
        // The kit's item, and the real menu as far as it holds the item.
        EXPECT_EQ(items[i]->Enabled(), code[0] == 'E') << i;
        EXPECT_EQ(items[i]->Visible(), code[1] == 'V') << i;
        EXPECT_EQ(items[i]->Default(), code[2] == 'D') << i;
        EXPECT_EQ(shown, code[1] == 'V') << i;
        if (shown) {
            EXPECT_EQ((state & MF_GRAYED) == 0, code[0] == 'E') << i;
            EXPECT_EQ(defaultId == UINT(items[i]->Command()), code[2] == 'D') << i;
        }
    }
    // New Server stays enabled and shown whatever the selection.
    EXPECT_TRUE(form.menuNewServer->Enabled());
    EXPECT_TRUE(form.menuNewServer->Visible());
}

INSTANTIATE_TEST_SUITE_P(Selections, PopupMenuStates, ::testing::ValuesIn(kPopupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected values follow one rule: 1 when every selected row has the flag, -1 when none has
// it, and 0 for a mix or an empty selection. For example, rows {0, 1} give paused 0 (only P) and
// hidden -1.
TEST_F(ServerCommands, SelectionStatesCountFlagsOverTheSelectedRows) {
    auto& form = Form();
    for (const ServerSpec& s : {kWatched, kPaused, kHiddenPaused})
        Add(s);
    const struct {
        std::vector<int> rows;
        int paused, hidden;
    } cases[] = {{{}, 0, 0}, {{0}, -1, -1}, {{1, 2}, 1, 0}, {{0, 1}, 0, -1}, {{2}, 1, 1}};
    for (const auto& c : cases) {
        Select(c.rows);
        EXPECT_EQ(form.GetSelectionPausedState(), c.paused) << c.rows.size();
        EXPECT_EQ(form.GetSelectionHiddenState(), c.hidden) << c.rows.size();
    }
}

// Rows 1 and 3 are B and D. Yes removes them from the rows, the list and the saved file. B's
// process keeps running, so deleting a server does not stop it.
TEST_F(ServerCommands, DeleteOfRowsOneAndThreeOfFiveAfterYes) {
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
        Add({name, false, false, -1, true});
    Select({1, 3});
    const auto asked =
        AnswerQuestions(IDYES, [] { Form().menuDeleteServerClick(Form().menuDeleteServer); });

    EXPECT_EQ(asked, std::vector<std::wstring>{L"Are you sure to Delete selected servers?"});
    const std::vector<std::wstring> kept = {L"A", L"C", L"E"};
    EXPECT_EQ(RowNames(), kept);
    EXPECT_EQ(ListNames(), kept);
    EXPECT_EQ(SavedNames(), kept);
    EXPECT_TRUE(machine_.Running(Exe(L"B")));
}

// No to a question of the real box: nothing changes and no file is written.
TEST_F(ServerCommands, NoToTheRealQuestionChangesAndSavesNothing) {
    // One running server with 3 restarts. Each command below asks about "Alpha" by name, and each
    // gets the answer No.
    Add({L"Alpha", false, false, 3, true});
    Select({0});
    auto& form = Form();
    const auto asked = AnswerQuestions(IDNO, [&] {
        form.menuDeleteServerClick(form.menuDeleteServer);
        form.menuCloseServerClick(form.menuCloseServer);
        form.menuRestartServerClick(form.menuRestartServer);
    });

    EXPECT_EQ(asked, (std::vector<std::wstring>{L"Are you sure to Delete \"Alpha\"?",
                                                L"Are you sure to Close \"Alpha\"?",
                                                L"Are you sure to Restart \"Alpha\"?"}));
    EXPECT_EQ(ListNames(), std::vector<std::wstring>{L"Alpha"});
    EXPECT_EQ(ServerList->Get(0)->Paused, 0);
    EXPECT_EQ(ServerList->Get(0)->Restarts, 3);
    // An empty journal means no command reached any process after the answers.
    EXPECT_TRUE(machine_.journal.empty());
    EXPECT_EQ(GetFileAttributesW(ListFile().c_str()), INVALID_FILE_ATTRIBUTES);
}

// A double click on a row, as the mouse gives it, toggles its server and saves the list.
TEST_F(ServerCommands, DoubleClickOnARowPausesItsServer) {
    Add({L"Alpha", false, false, 3, true});
    auto* lv = Form().lvServerList;
    Select({0});
    // LVM_GETITEMRECT reads the rectangle kind from the left member, so rc starts as
    // {LVIR_BOUNDS}; wParam 0 asks for row 0.
    RECT rc{LVIR_BOUNDS};
    SendMessageW(lv->Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc));
    const LPARAM at = MAKELPARAM(rc.left + 10, (rc.top + rc.bottom) / 2);
    // The double click and the release are sent, not posted, the way the mouse gives them. Pump
    // then runs anything they posted in turn.
    SendMessageW(lv->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(lv->Handle(), WM_LBUTTONUP, 0, at);
    Pump(100);
    EXPECT_EQ(ServerList->Get(0)->Paused, 1);
    // Column 5 shows the status text of the paused server.
    EXPECT_EQ(lv->Cell(0, 5), L"Paused Monitor");
    EXPECT_EQ(SavedNames(), std::vector<std::wstring>{L"Alpha"});
}

// Runs `act` once on the server dialog while it is shown modally (a timer of this thread
// reaches it inside the dialog's message loop).
class WhileDialogShows {
  public:
    // act_ is static because a timer callback with no window gets no context. For that reason only
    // one instance may live at a time. The timer is tied to no window and fires inside the
    // dialog's modal loop on this thread.
    explicit WhileDialogShows(std::function<void(TfrmAddServer&)> act) {
        act_ = std::move(act);
        timer_ = SetTimer(nullptr, 0, 50, Tick);
    }
    ~WhileDialogShows() { KillTimer(nullptr, timer_); }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        // Waits until the dialog is visible. act_ is moved out and cleared before the call, so the
        // action runs once even if its own Click lets the timer fire again.
        if (!act_ || !IsWindowVisible(frmAddServer->Handle())) return;
        auto act = std::move(act_);
        act_ = nullptr;
        act(*frmAddServer);
    }
    static inline std::function<void(TfrmAddServer&)> act_;
    UINT_PTR timer_ = 0;
};

// frmAddServer is created once through the application and is reused by later tests.
TfrmAddServer& Dialog() {
    if (!frmAddServer)
        frmAddServer = kit::Application::Instance().CreateForm(std::make_unique<TfrmAddServer>());
    return *frmAddServer;
}

// The full path of this test program, so a server's executable names a file that exists.
std::wstring ThisProgram() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// With no row selected, New Server opens the dialog in new mode, with its default values. The test
// reads those values, then presses Cancel.
TEST_F(ServerCommands, NewServerWithoutARowOpensWithTheDefaultsAndCancelAddsNothing) {
    Dialog();
    Select({});
    std::wstring caption, name, exe, params;
    int priority = -1, editMode = -1;
    bool hidden = true;
    WhileDialogShows read([&](TfrmAddServer& d) {
        caption = d.Caption();
        name = d.edtName->Text();
        priority = d.cmbPriority->ItemIndex();
        hidden = d.cbHideServer->Checked();
        exe = d.edtFileName->Text();
        params = d.edtParams->Text();
        editMode = d.EditMode;
        d.btnCancel->Click();
    });
    Form().menuNewServerClick(Form().menuNewServer);
    EXPECT_EQ(caption, L"New Server");
    EXPECT_EQ(name, L"n# Server");
    EXPECT_EQ(priority, 1);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(exe, L"");
    EXPECT_EQ(params, L"-game cstrike +servercfgfile server.cfg +maxplayers 32 +map de_dust2 "
                      L"-port 27015 -insecure +sv_lan 0 -noipx -console");
    EXPECT_EQ(editMode, 0);
    // Cancel adds no record and writes no list file.
    EXPECT_EQ(ServerList->Count(), 0);
    EXPECT_EQ(GetFileAttributesW(ListFile().c_str()), INVALID_FILE_ATTRIBUTES);
}

// The current server fills the dialog; OK writes the typed name without its blanks and the
// new priority, which goes to the running process at once; the pause stays.
TEST_F(ServerCommands, EditServerShowsTheServerAndTakesTheDialogsResult) {
    Dialog();
    Add({L"Other", false, false, -1, false});
    Add({L"Alpha", true, false, 2, true});
    // The affinity mask is set here and read back from the dialog as its AffinityMask.
    ServerList->Get(1)->AffinityMask = 1;
    ServerList->Get(1)->Priority = spHigh;
    const std::wstring exe = ThisProgram();
    SetFieldText(ServerList->Get(1)->ExecutableFile, exe);
    // The port comes from the parameters: "-port 27100" becomes Port 27100 after OK, and column 2
    // shows it.
    SetFieldText(ServerList->Get(1)->Parameters, L"+ip 127.0.0.1 -port 27100");
    machine_.Run(exe);
    Form().lvServerList->SetCell(1, 5, L"Paused Monitor");
    Select({1});

    std::wstring caption, name, shownExe;
    int editMode = -1;
    uint32_t mask = 0;
    WhileDialogShows edit([&](TfrmAddServer& d) {
        caption = d.Caption();
        name = d.edtName->Text();
        shownExe = d.edtFileName->Text();
        editMode = d.EditMode;
        mask = d.AffinityMask;
        d.edtName->SetText(L"  Renamed ");
        d.cmbPriority->SetItemIndex(spRealTime);
        d.btnOK->Click();
    });
    // The journal is cleared after Run, so its first entry comes from applying OK's new priority.
    machine_.journal.clear();
    Form().menuEditServerClick(Form().menuEditServer);

    EXPECT_EQ(caption, L"Edit Server");
    EXPECT_EQ(name, L"Alpha");
    EXPECT_EQ(shownExe, exe);
    EXPECT_EQ(editMode, 1);
    EXPECT_EQ(mask, 1u);
    const TServerRecord& r = *ServerList->Get(1);
    EXPECT_EQ(FieldText(r.ServerName), L"Renamed");
    EXPECT_EQ(r.Priority, spRealTime);
    // Only the name and the priority were changed in the dialog. Port, Paused and Restarts keep
    // their values, or come from the parameters.
    EXPECT_EQ(r.Port, 27100);
    EXPECT_EQ(r.Paused, 1);
    EXPECT_EQ(r.Restarts, 2);
    ASSERT_FALSE(machine_.journal.empty());
    EXPECT_EQ(machine_.journal.front(), L"priority " + exe + L" 2");
    // The row is rewritten from the record, while the status text in column 5 is kept.
    EXPECT_EQ(Form().lvServerList->Cell(1, 0), L"Renamed");
    EXPECT_EQ(Form().lvServerList->Cell(1, 2), L"27100");
    EXPECT_EQ(Form().lvServerList->Cell(1, 4), L"Real Time");
    EXPECT_EQ(Form().lvServerList->Cell(1, 5), L"Paused Monitor");
    // The edited record keeps its place, second after "Other", in the saved file.
    EXPECT_EQ(SavedNames(), (std::vector<std::wstring>{L"Other", L"Renamed"}));
}

} // namespace
} // namespace stvx::test
