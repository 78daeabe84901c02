// The Win32 side of the log: the local clock and AppendLogFile, which opens, appends to and
// closes the month's file for every line, so that the program holds no handle on it
// between lines; while it is open, others may read it but not write it.
#pragma once

#include <string>

#include "core/Logger.h"

namespace stvx {

// GetLocalTime.
TLocalTime LocalTimeNow();

// Appends the line to the month's file under AppDir, the month read from the clock anew.
// Silent: a folder that cannot be made, a file that cannot be opened or a failed write
// leaves the line on the log page only.
void AppendLogFile(const std::wstring& line);

// The same under the program folder appDir (with its trailing backslash) for the given
// month. True when the whole line was written; the program ignores the result.
bool AppendLogFileAt(const std::wstring& appDir, const TLocalTime& now, const std::wstring& line);

class WinLogClock final : public ILogClock {
  public:
    TLocalTime LocalTime() const override { return LocalTimeNow(); }
};

class WinLogFile final : public ILogFile {
  public:
    void AppendLogFile(const std::wstring& line) override { stvx::AppendLogFile(line); }
};

} // namespace stvx
