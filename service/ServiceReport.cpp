#include "service/ServiceReport.h"

#include "core/AppDir.h"
#include "core/Logger.h"
#include "platform/LogFileWin.h"
#include "win/ProgramPath.h"

namespace stvx {
namespace {

// The report's line goes to the file alone.
class TNoLogView final : public ILogView {
  public:
    void AddLine(const std::wstring&) override {}
};

} // namespace

void LogServiceReport(const std::wstring& text) {
    if (AppDir.empty()) AppDir = ExecutableFolder();
    static const WinLogClock clock;
    static TNoLogView view;
    static WinLogFile file;
    TLogger(clock, view, file).AddLog(text);
}

} // namespace stvx
