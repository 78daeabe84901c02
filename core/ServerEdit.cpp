/*
 * Turns the server dialog's result into changes to the record, the row and a running process.
 * AddNewServer fills a fresh record and appends it with a row. ApplyServerEdit overwrites the
 * edited record, pushes the title, visibility, affinity and a changed priority to a process of the
 * stored executable, and resets the watch. Both then write the identity cells, rebuild the sort
 * index and save the list, in that order.
 */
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
    // Zeroing first stops a shorter new address from leaving bytes of the old one. At most
    // kIPAddressChars - 1 bytes are copied, so the last byte stays zero.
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

std::wstring TrimText(std::wstring_view text) {
    return TrimControls(text);
}

TServerDialogFields TemplateServerFields(const TServerRecord& server) {
    return {FieldText(server.ServerName), server.Priority, server.HideServer != 0,
            FieldText(server.ExecutableFile), FieldText(server.Parameters)};
}

TServerDialogFields EditServerFields(const TServerRecord& server) {
    TServerDialogFields fields = TemplateServerFields(server);
    // A stored priority above spRealTime shows as spNormal; every lower value, spRealTime
    // included, passes through.
    if (fields.Priority > spRealTime) fields.Priority = spNormal;
    return fields;
}

void AddNewServer(TServerList& list, const TServerDialogResult& result, ICommandShell& shell) {
    auto record = NewServerRecord(); // zero-filled: watched, no tasks, not seen running
    StoreDialogResult(*record, result);
    record->Priority = static_cast<uint8_t>(result.Priority);
    record->AffinityMask = result.AffinityMask;
    record->HideServer = result.HideServer ? 1 : 0;
    // Add returns the new index. The row appended next, at list.Count() - 1, therefore lines up
    // with it.
    const TServerRecord& server = *list.Get(list.Add(std::move(record)));

    TServerRow row;
    // Every cell starts as the empty cell. ShowIdentity then overwrites the identity columns, and
    // the status columns keep "-".
    row.fill(kEmptyCell);
    shell.AppendRow(row);
    ShowIdentity(shell.Rows(), list.Count() - 1, server, result);
    SortServerIndex(list);
    shell.SaveServerList();
}

void ApplyServerEdit(TServerList& list, int row, const TServerDialogResult& result,
                     IMachine& machine, ICommandShell& shell) {
    TServerRecord& server = *list.Get(row);
    StoreDialogResult(server, result);
    // This path is read after StoreDialogResult, so every process call below looks for a process
    // of the path as edited.
    const std::wstring exe = FieldText(server.ExecutableFile);
    // Only a changed priority is pushed to the process, while the affinity is applied every time.
    if (result.Priority != server.Priority) {
        server.Priority = static_cast<uint8_t>(result.Priority);
        machine.SetProcessPriorityByPath(exe, static_cast<TServerPriority>(server.Priority));
    }
    // The answer kind of the old address means nothing for the new one.
    server.ProtocolKind = pkNone;
    // This clears misses, timeouts and any awaited answer, so the new address is not judged by
    // counts from the old one.
    RestartWatch(server);
    server.HideServer = result.HideServer ? 1 : 0;
    server.AffinityMask = result.AffinityMask;
    ApplyToConsole(machine, exe, server);
    machine.SetProcessAffinityByPath(exe, server.AffinityMask);
    ShowIdentity(shell.Rows(), row, server, result);
    SortServerIndex(list);
    shell.SaveServerList();
}

} // namespace stvx
