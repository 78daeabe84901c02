// New Server and Edit Server: what the server dialog opens with, and what its result does
// to the list, the record, the row and a running process. Neither starts, stops or logs
// anything: the check cycle starts a new server, as any server that does not run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/CommandShell.h"
#include "core/Machine.h"
#include "core/uTypes.h"

namespace stvx {

// The dialog's name, priority, hide box, executable and parameter line.
struct TServerDialogFields {
    std::wstring Name;
    int Priority = spHigh;
    bool HideServer = false;
    std::wstring ExecutableFile;
    std::wstring Parameters;
};

// A server's fields as the dialog shows them: as they are for a template of a new
// server; for Edit Server a priority the dialog does not offer shows as Normal.
TServerDialogFields TemplateServerFields(const TServerRecord& server);
TServerDialogFields EditServerFields(const TServerRecord& server);

// The dialog's result after OK (its checks passed).
struct TServerDialogResult {
    std::wstring Name;           // as typed
    std::string IPAddress;       // taken from the parameter line, at most 15 characters
    std::wstring IPAddressText;  // the same as the row shows it
    int32_t Port = 0;            // 1..65535, as the dialog's checks let through
    std::wstring ExecutableFile; // as typed
    std::wstring Parameters;     // the cleaned parameter line
    int Priority = spNormal;     // item index of the priority box
    std::wstring PriorityText;   // its text
    bool HideServer = false;
    uint32_t AffinityMask = 0;
};

// Without the blanks and control characters (everything up to U+0020) at both ends.
std::wstring TrimText(std::wstring_view text);

// Appends a fresh, watched server and its row ("-" in the five status columns), rebuilds
// the sort index and saves the list.
void AddNewServer(TServerList& list, const TServerDialogResult& result, ICommandShell& shell);

// Writes the result into the server of row, applies the console title and visibility, the
// affinity and a changed priority to a process of its executable, writes columns 0 to 4
// of its row, rebuilds the sort index and saves the list. The monitoring state, the
// restart count and the task entries stay.
void ApplyServerEdit(TServerList& list, int row, const TServerDialogResult& result,
                     IMachine& machine, ICommandShell& shell);

} // namespace stvx
