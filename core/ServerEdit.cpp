#include "core/ServerEdit.h"

#include "core/ServerInput.h"

#include <algorithm>
#include <iterator>

#include "core/MessageTable.h"
#include "core/RecordText.h"
#include "core/ServerActions.h"

namespace stvx {

namespace {

void StoreIPAddress(TServerRecord& server, const std::string& ip) {
    std::fill(std::begin(server.IPAddress), std::end(server.IPAddress), '\0');
    std::copy_n(ip.begin(), std::min<size_t>(ip.size(), kIPAddressChars - 1), server.IPAddress);
}

// The fields both commands write from the dialog; the texts are cleared to zeros first.
void StoreDialogResult(TServerRecord& server, const TServerDialogResult& result) {
    SetFieldText(server.ServerName, TrimText(result.Name));
    StoreIPAddress(server, result.IPAddress);
    server.Port = static_cast<uint16_t>(result.Port);
    SetFieldText(server.ExecutableFile, TrimText(result.ExecutableFile));
    SetFieldText(server.Parameters, result.Parameters);
}

void ShowIdentity(IServerRows& rows, int row, const TServerRecord& server,
                  const TServerDialogResult& result) {
    rows.SetCell(row, colServerName, FieldText(server.ServerName));
    rows.SetCell(row, colIPAddress, result.IPAddressText);
    rows.SetCell(row, colPort, std::to_wstring(server.Port));
    rows.SetCell(row, colExecutableFile, FieldText(server.ExecutableFile));
    rows.SetCell(row, colPriority, result.PriorityText);
}

// The console of a running server takes the new name and hide setting at once.
void ApplyToConsole(IMachine& machine, const std::wstring& exe, const TServerRecord& server) {
    const TWindowId console = machine.FindConsoleWindowByPath(exe);
    if (console == 0) return;
    machine.SetWindowTitle(console, FieldText(server.ServerName));
    if (server.HideServer)
        machine.HideWindow(console);
    else
        machine.ShowWindowNoActivate(console);
}

} // namespace

std::wstring TrimText(std::wstring_view Text) {
    return TrimControls(Text);
}

TServerDialogFields TemplateServerFields(const TServerRecord& Server) {
    return {FieldText(Server.ServerName), Server.Priority, Server.HideServer != 0,
            FieldText(Server.ExecutableFile), FieldText(Server.Parameters)};
}

TServerDialogFields EditServerFields(const TServerRecord& Server) {
    TServerDialogFields fields = TemplateServerFields(Server);
    if (fields.Priority > spRealTime) fields.Priority = spNormal;
    return fields;
}

void AddNewServer(TServerList& List, const TServerDialogResult& Result, ICommandShell& Shell) {
    auto record = NewServerRecord(); // zero-filled: watched, no tasks, not seen running
    StoreDialogResult(*record, Result);
    record->Priority = static_cast<uint8_t>(Result.Priority);
    record->AffinityMask = Result.AffinityMask;
    record->HideServer = Result.HideServer ? 1 : 0;
    const TServerRecord& server = *List.Get(List.Add(std::move(record)));

    TServerRow row;
    row.fill(kEmptyCell);
    Shell.AppendRow(row);
    ShowIdentity(Shell.Rows(), List.Count() - 1, server, Result);
    SortServerIndex(List);
    Shell.SaveServerList();
}

void ApplyServerEdit(TServerList& List, int Row, const TServerDialogResult& Result,
                     IMachine& Machine, ICommandShell& Shell) {
    TServerRecord& server = *List.Get(Row);
    StoreDialogResult(server, Result);
    const std::wstring exe = FieldText(server.ExecutableFile);
    if (Result.Priority != server.Priority) {
        server.Priority = static_cast<uint8_t>(Result.Priority);
        Machine.SetProcessPriorityByPath(exe, static_cast<TServerPriority>(server.Priority));
    }
    // The answer kind of the old address means nothing for the new one.
    server.ProtocolKind = pkNone;
    RestartWatch(server);
    server.HideServer = Result.HideServer ? 1 : 0;
    server.AffinityMask = Result.AffinityMask;
    ApplyToConsole(Machine, exe, server);
    Machine.SetProcessAffinityByPath(exe, server.AffinityMask);
    ShowIdentity(Shell.Rows(), Row, server, Result);
    SortServerIndex(List);
    Shell.SaveServerList();
}

} // namespace stvx
