// The server list file across one run of the program: the start-up load with the one-time
// migration of the legacy list, and the saves after each change. A watchdog runs for
// months, so a list file that could not be read whole at start (a backup or antivirus
// tool holding it, a short read) must not be replaced by the partial list without a copy
// of it kept beside it first.
#pragma once

#include <functional>
#include <string>

#include "core/LogFormat.h"
#include "core/ServerListFile.h"
#include "core/ServerListFileSystem.h"
#include "core/uTypes.h"

namespace stvx {

// Receives the lines the list file has to tell the log.
using TListFileLog = std::function<void(const std::wstring& text)>;

// What a run knows about its list file beyond the list itself; owned by the main form.
struct TListFileState {
    // Full path of a list file that the start-up load did not read whole: its records may
    // be missing from the list, so a copy of it is kept before a save replaces it. Empty
    // once the copy is kept, or when there is nothing to keep.
    std::wstring NotReadWhole;
};

// The start-up load: ServerListFile when it exists; otherwise the legacy list (if any)
// with every task block cleared, saved at once as ServerListFile, which therefore exists
// after a first start (empty when there was no legacy list). A legacy list that exists
// but is not read whole is not saved as ServerListFile, so that the next start reads it
// again. A list file not read whole is noted in `state`, also when the load ends in an
// exception. Both are logged.
void LoadServerListAtStart(TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                           const TServerListLoadHooks& hooks, const TListFileLog& log,
                           TListFileState& state);

// The main form's save of the list to appDir + fileName (empty: ServerListFile). When that
// is the file the start could not read whole, a copy of it is kept first, named after
// `now` (KeptCopyName), and the log says where; if no copy can be kept the file is left as
// it is and the next save tries again. A failed save is logged. Returns whether the list
// is now in the file.
bool SaveServerListKeeping(const TServerList& list, IListFileSystem& fs, const std::wstring& appDir,
                           const std::wstring& fileName, TListFileState& state,
                           const TLocalTime& now, const TListFileLog& log);

// The name of the copy kept of `path`: path + ".yyyy-mm-dd_hhnnss.bak", and for the
// attempts after the first (a name already taken) "-2", "-3"... before ".bak".
std::wstring KeptCopyName(const std::wstring& path, const TLocalTime& now, int attempt);

} // namespace stvx
