// The main form's log: the log page with its popup menu, and the logger that stamps each
// line and appends it to the page and to the month's log file.
#include "platform/LogFileWin.h"
#include "ui/main/uMain.h"

namespace stvx {
namespace {

class TMemoLogView final : public ILogView {
  public:
    explicit TMemoLogView(kit::Memo& memo) : memo_(memo) {}
    void AddLine(const std::wstring& line) override { memo_.AddLine(line); }

  private:
    kit::Memo& memo_;
};

} // namespace

void TfrmStavrix::CreateLogger() {
    // The clock and the file hold no state; the view is this form's own log page.
    static const WinLogClock clock;
    static WinLogFile file;
    logView_ = std::make_unique<TMemoLogView>(*memLogs);
    logger_ = std::make_unique<TLogger>(clock, *logView_, file);
}

void TfrmStavrix::AddLog(const std::wstring& text) {
    logger_->AddLog(text);
}

void TfrmStavrix::AddServerLog(const std::wstring& serverName, const std::wstring& message) {
    logger_->AddServerLog(serverName, message);
}

void TfrmStavrix::menuCopyClick(kit::Component*) {
    memLogs->CopyToClipboard();
}
void TfrmStavrix::menuClearClick(kit::Component*) {
    memLogs->Clear();
}
void TfrmStavrix::menuSelectAllClick(kit::Component*) {
    memLogs->SelectAll();
}

} // namespace stvx
