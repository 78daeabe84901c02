// The program's log: every event becomes one stamped line on the log page and in the
// month's log file. Servers' events name their server (AddServerLog); nothing reads the
// log back.
#pragma once

#include <string>
#include <string_view>

#include "core/LogFormat.h"

namespace stvx {

// The local clock. Contract: GUI thread; never raises.
class ILogClock {
  public:
    virtual ~ILogClock() = default;
    virtual TLocalTime LocalTime() const = 0;
};

// The log page (memLogs): adds one line at the end, oldest first, without a limit.
// Contract: GUI thread; never raises.
class ILogView {
  public:
    virtual ~ILogView() = default;
    virtual void AddLine(const std::wstring& line) = 0;
};

// AppendLogFile: appends one line to the month's log file (the month of its own reading
// of the clock). Contract: GUI thread; every failure is silent and the line then reaches
// the log page only; never raises.
class ILogFile {
  public:
    virtual ~ILogFile() = default;
    virtual void AppendLogFile(const std::wstring& line) = 0;
};

// A server's event, as the check cycle and the task schedule log it.
class IServerLog {
  public:
    virtual ~IServerLog() = default;
    virtual void AddServerLog(std::wstring_view serverName, std::wstring_view message) = 0;
};

// TfrmStavrix's AddLog and AddServerLog. The references must outlive the logger.
class TLogger final : public IServerLog {
  public:
    TLogger(const ILogClock& clock, ILogView& view, ILogFile& file)
        : clock_(clock), view_(view), file_(file) {}

    // Stamps the text with the local time; the line goes to the page, then to the file.
    void AddLog(std::wstring_view text);
    // The server's name, ": " and the message, through AddLog.
    void AddServerLog(std::wstring_view serverName, std::wstring_view message) override;

  private:
    const ILogClock& clock_;
    ILogView& view_;
    ILogFile& file_;
};

} // namespace stvx
