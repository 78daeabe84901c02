/*
 * Stamps each event once and writes the same line to the log page first, then to the file.
 */
#include "core/Logger.h"

namespace stvx {

void TLogger::AddLog(std::wstring_view text) {
    const std::wstring line = FormatLogLine(clock_.LocalTime(), text);
    view_.AddLine(line);
    file_.AppendLogFile(line);
}

void TLogger::AddServerLog(std::wstring_view serverName, std::wstring_view message) {
    AddLog(ServerLogText(serverName, message));
}

} // namespace stvx
