// Where a process in service mode reports what goes wrong: the month's log file, never a
// message box. Since Windows Vista a service's windows live in session 0, where nobody
// sees them; a box shown at start, before the dispatcher has connected, waits there for
// an answer that never comes, the control manager gives up on the start (error 1053) and
// the process hangs. The registration switches' own result boxes are not reports: an
// administrator at the desktop asked for them (and SILENT suppresses them).
#pragma once

#include <string>

namespace stvx {

// Appends the text as one stamped line to the month's log file in the program folder,
// through the program's logger; the log page is left alone, since a report may come
// before it exists or after it has gone. Until the main form has set the program folder,
// this sets it to the executable's folder: a service's working folder is the system's.
// Silent on failure, like every log line. GUI thread.
void LogServiceReport(const std::wstring& text);

} // namespace stvx
