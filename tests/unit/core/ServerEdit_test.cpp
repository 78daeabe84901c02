// New Server and Edit Server after OK: the record, the row, the list file and what an edit
// applies to a running process at once.
#include "core/ServerEdit.h"

#include <cstring>

#include "tests/support/core/CommandFixture.h"

namespace stvx::test {
namespace {

// What the dialog gives back for server `name` at 127.0.0.<n>:<port>.
TServerDialogResult DialogResult(const std::wstring& name, int n, int32_t port) {
    // The padding around the name and the executable (blanks, a tab, CR LF) lets callers check
    // that the stored fields come out trimmed; AffinityMask 5 is binary 101, which ticks
    // processors 0 and 2.
    TServerDialogResult r;
    r.Name = L"  " + name + L"\t ";
    r.IPAddress = "127.0.0." + std::to_string(n);
    r.IPAddressText = L"127.0.0." + std::to_wstring(n);
    r.Port = port;
    r.ExecutableFile = L" C:\\srv\\" + name + L".exe\r\n";
    r.Parameters = L"+ip 127.0.0." + std::to_wstring(n) + L" -port " + std::to_wstring(port);
    r.Priority = spRealTime;
    r.PriorityText = L"Real Time";
    r.HideServer = true;
    r.AffinityMask = 5;
    return r;
}

// Reads the memory byte by byte, so it checks zero padding whatever the field's element type; a
// size of 0 gives true.
bool AllZero(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

// Only the ends are cut: the double blank inside "Name  x" stays, and é counts as text, not as a
// blank.
TEST(TrimText, DropsBlanksAndControlCharactersAtBothEndsOnly) {
    EXPECT_EQ(TrimText(L" \t\x01Name  x\r\n"), L"Name  x");
    EXPECT_EQ(TrimText(L" \x1F "), L"");
    EXPECT_EQ(TrimText(L"\x00e9t\x00e9"), L"\x00e9t\x00e9");
}

// Priority 7 matches none of the dialog's choices, so the edit form falls back to spNormal, while
// the template form copies 7 and the other fields unchanged.
TEST(ServerDialogFields, EditShowsAPriorityTheDialogLacksAsNormal) {
    auto record = NewServerRecord();
    SetFieldText(record->ServerName, L"Alpha");
    record->Priority = 7;
    record->HideServer = 1;
    EXPECT_EQ(EditServerFields(*record).Priority, spNormal);
    EXPECT_EQ(TemplateServerFields(*record).Priority, 7);
    EXPECT_EQ(TemplateServerFields(*record).Name, L"Alpha");
    EXPECT_TRUE(TemplateServerFields(*record).HideServer);
}

// Alpha goes in first so the new server must land at index 1; the journal is cleared so that any
// process action by AddNewServer would show.
TEST_F(CommandFixture, ANewServerIsAppendedWatchedAndSavedButNotStarted) {
    AddServer(L"Alpha");
    machine.journal.clear();
    AddNewServer(list, DialogResult(L"Newbie", 9, 65535), shell);

    ASSERT_EQ(list.Count(), 2);
    const TServerRecord& r = *list.Get(1);
    EXPECT_EQ(FieldText(r.ServerName), L"Newbie");
    EXPECT_EQ(FieldText(r.ExecutableFile), L"C:\\srv\\Newbie.exe");
    EXPECT_EQ(FieldText(r.Parameters), L"+ip 127.0.0.9 -port 65535");
    EXPECT_EQ(IPAddressText(r), "127.0.0.9");
    EXPECT_EQ(r.Port, 65535); // the highest port the dialog lets through, whole
    EXPECT_EQ(r.Priority, spRealTime);
    EXPECT_EQ(r.AffinityMask, 5u);
    EXPECT_EQ(r.HideServer, 1);
    // A new record starts with these run-time values and with its task and reserved areas all
    // zero, whatever the dialog held.
    EXPECT_EQ(r.Restarts, -1);
    EXPECT_EQ(r.Paused, 0);
    EXPECT_TRUE(AllZero(r.TaskSchedule, sizeof r.TaskSchedule));
    EXPECT_TRUE(AllZero(r.Reserved, sizeof r.Reserved));

    // The first five columns come from the dialog's texts; the other five show "-" because nothing
    // about the new server has been queried.
    const TServerRow expected = {L"Newbie",    L"127.0.0.9", L"65535", L"C:\\srv\\Newbie.exe",
                                 L"Real Time", L"-",         L"-",     L"-",
                                 L"-",         L"-"};
    ASSERT_EQ(shell.rows.rows.size(), 2u);
    EXPECT_EQ(shell.rows.rows[1], expected);
    EXPECT_EQ(FindServerByAddress(list, "127.0.0.9", 65535), 1);
    // One inner list per save: a single save, holding both servers in list order.
    EXPECT_EQ(shell.saved, (std::vector<std::vector<std::wstring>>{{L"Alpha", L"Newbie"}}));
    EXPECT_TRUE(machine.journal.empty());
    EXPECT_TRUE(shell.log.empty());
}

// Writing "B" over a 31-character name must clear the old tail, and a 40-character name is then
// cut to 31; the record added after it must be left alone by both edits.
TEST_F(CommandFixture, AnEditedNameIsStoredCutAndZeroPadded) {
    AddServer(L"A-much-longer-name-than-the-new");
    TServerDialogResult result = DialogResult(L"B", 2, 27015);
    AddNewServer(list, DialogResult(L"X", 3, 27016), shell); // the one after stays as it is
    ApplyServerEdit(list, 0, result, machine, shell);
    EXPECT_EQ(FieldText(list[0]->ServerName), L"B");
    // Every byte of the field after the first character must be zero, so no part of the longer old
    // name is left behind.
    EXPECT_TRUE(AllZero(list[0]->ServerName + 1, sizeof list[0]->ServerName - 2));

    result.Name = std::wstring(40, L'n');
    ApplyServerEdit(list, 0, result, machine, shell);
    EXPECT_EQ(FieldText(list[0]->ServerName), std::wstring(31, L'n'));
    EXPECT_EQ(FieldText(list[1]->ServerName), L"X");
}

// What an edit applies to a process of the edited executable, by whether one runs,
// whether the priority changed and whether its console is to be hidden.
struct EditCase {
    const char* name;
    // Whether a process of the new executable runs when the edit is applied.
    bool running;
    int priority; // the dialog's; the server has High (1)
    // Whether the dialog asks for the console to be hidden.
    bool hide;
    std::vector<std::wstring> journal; // "W": the console window id
};

// Entry order is priority (only when it differs from High), title, show or hide, affinity; a
// stopped server gets only the priority and affinity entries, which name the executable instead of
// a window.
const EditCase kEditCases[] = {
    {"RunningSamePriorityShown", true, spHigh, false, {L"title W Beta", L"show W", L"affinity 5"}},
    {"RunningNewPriorityHidden",
     true,
     spRealTime,
     true,
     {L"priority 2", L"title W Beta", L"hide W", L"affinity 5"}},
    {"StoppedNewPriority", false, spNormal, false, {L"priority 0", L"affinity 5"}},
};

class ServerEditEffects : public CommandFixture, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ServerEditEffects, OnTheRecordTheRowAndTheProcess) {
    const EditCase& c = GetParam();
    // The server then gets run-time state that the edit must partly reset and partly keep.
    TServerRecord& server = AddServer(L"Alpha", false);
    server.Paused = 1;
    server.Restarts = 3;
    server.Players = 4;
    server.ProtocolKind = pkSource;
    server.TimeoutCount = 2;
    server.LostCount = 1;
    server.QueryPending = 1;
    server.TaskSchedule[1].Enabled = 1;
    shell.rows.rows[0][colProcessStatus] = L"Paused Monitor";
    const std::wstring exe = Exe(L"Beta");
    // The test takes the console window id to be the pid plus 500; when nothing runs it stays
    // empty, since no "W" entry is then expected.
    const std::wstring window = c.running ? std::to_wstring(500 + machine.Run(exe)) : L"";
    machine.journal.clear();

    TServerDialogResult result = DialogResult(L"Beta", 7, 27020);
    result.Priority = c.priority;
    result.PriorityText = L"P" + std::to_wstring(c.priority);
    result.HideServer = c.hide;
    ApplyServerEdit(list, 0, result, machine, shell);

    std::vector<std::wstring> expected;
    // Fills in each template: with window 512, "title W Beta" becomes "title 512 Beta", and
    // "priority 2" gets the executable after its nine-character prefix, as "priority <exe> 2".
    for (std::wstring entry : c.journal) {
        if (const size_t w = entry.find(L" W"); w != std::wstring::npos)
            entry.replace(w + 1, 1, window);
        if (entry.starts_with(L"priority") || entry.starts_with(L"affinity"))
            entry.insert(9, exe + L" ");
        expected.push_back(entry);
    }
    EXPECT_EQ(machine.journal, expected);

    EXPECT_EQ(server.Priority, c.priority);
    EXPECT_EQ(server.HideServer, c.hide ? 1 : 0);
    EXPECT_EQ(server.AffinityMask, 5u);
    EXPECT_EQ(FieldText(server.ExecutableFile), exe);
    // Query state is reset, because the new address has not been asked yet.
    EXPECT_EQ(server.ProtocolKind, pkNone);
    EXPECT_EQ(server.TimeoutCount, 0);
    EXPECT_EQ(server.LostCount, 0);
    EXPECT_EQ(server.QueryPending, 0);
    // Monitoring state, restart count, players and tasks go on.
    EXPECT_EQ(server.Paused, 1);
    EXPECT_EQ(server.Restarts, 3);
    EXPECT_EQ(server.Players, 4);
    EXPECT_EQ(server.TaskSchedule[1].Enabled, 1);

    // Name, address, port, executable and priority text come from the dialog; the status column
    // keeps the text set before the edit.
    const TServerRow row = {
        L"Beta",           L"127.0.0.7", L"27020",    exe,     result.PriorityText,
        L"Paused Monitor", L"Normal",    L"de_dust2", L"3/16", L"0"};
    EXPECT_EQ(shell.rows.rows[0], row);
    // The address index finds the record under its new address and port.
    EXPECT_EQ(FindServerByAddress(list, "127.0.0.7", 27020), 0);
    // Exactly one save, no log line and no process start, whether or not a process ran.
    EXPECT_EQ(shell.saves, 1);
    EXPECT_TRUE(shell.log.empty());
    EXPECT_TRUE(machine.starts.empty());
}

// Names each instance after its case, so a failure shows the case name instead of an index.
INSTANTIATE_TEST_SUITE_P(Edits, ServerEditEffects, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace stvx::test
