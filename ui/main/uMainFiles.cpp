// The main form's files: the settings (options, window size, column widths) and the
// server list with its rows.
#include <algorithm>
#include <memory>

#include "core/AppDir.h"
#include "core/MessageTable.h"
#include "core/ParamParse.h"
#include "core/ServerListKeeping.h"
#include "core/Settings.h"
#include "platform/LogFileWin.h"
#include "platform/ServerListFileWin.h"
#include "platform/SettingsStoreWin.h"
#include "platform/WinParamPlatform.h"
#include "ui/dialogs/uAddServer.h"
#include "ui/dialogs/uOptions.h"
#include "ui/main/uMain.h"

namespace stvx {
namespace {

// The window size and column widths as the settings see them.
class TMainWindowLayout final : public IWindowLayout {
  public:
    explicit TMainWindowLayout(TfrmStavrix& form) : form_(form) {}
    int32_t Width() override { return form_.Width(); }
    int32_t Height() override { return form_.Height(); }
    void SetWidth(int32_t w) override { form_.SetSize(w, form_.Height()); }
    void SetHeight(int32_t h) override { form_.SetSize(form_.Width(), h); }
    int32_t ColumnWidth(int column) override { return form_.lvServerList->ColumnWidth(column); }
    void SetColumnWidth(int column, int32_t w) override {
        form_.lvServerList->SetColumnWidth(column, w);
    }

  private:
    TfrmStavrix& form_;
};

TServerListLoadHooks LoadHooks(TfrmStavrix& form) {
    TServerListLoadHooks hooks;
    const IParamPlatform& platform = SystemParamPlatform();
    hooks.IPFromParams = [&platform](const std::wstring& p) {
        return GetIPFromParams(p, platform);
    };
    hooks.PortFromParams = [&platform](const std::wstring& p) {
        return GetPortFromParams(p, platform);
    };
    hooks.PriorityName = [](uint8_t priority) { return frmAddServer->PriorityName(priority); };
    hooks.WidenIP = [&platform](const std::string& ip) { return platform.FromAnsi(ip); };
    hooks.PausedText = MsgText(Msg::PausedMonitor);
    hooks.ClearRows = [&form] { form.lvServerList->ClearRows(); };
    hooks.AddRow = [&form](int, const TServerRecord&, const TServerRow& row) {
        const int index = form.lvServerList->AddRow(row[0]);
        for (int column = 1; column < kServerListColumnCount; ++column)
            form.lvServerList->SetCell(index, column, row[column]);
    };
    return hooks;
}

// The settings file in the program folder as it is at each call: the window reports
// sizes while it is created, before the folder is known.
class TAppDirIniStore final : public IIniStore {
  public:
    std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                            const std::wstring& def, const std::wstring& fileName) override {
        return TWinIniStore(AppDir).ReadString(section, key, def, fileName);
    }
    void WriteString(const std::wstring& section, const std::wstring& key,
                     const std::wstring& value, const std::wstring& fileName) override {
        TWinIniStore(AppDir).WriteString(section, key, value, fileName);
    }
    bool FileExists(const std::wstring& fileName) override {
        return TWinIniStore(AppDir).FileExists(fileName);
    }
};

} // namespace

IIniStore& TfrmStavrix::Ini() {
    static TAppDirIniStore store;
    return store;
}

ITimerPeriod& TfrmStavrix::TimerPeriod() {
    static TWinTimerPeriod system;
    return timerPeriod_ ? *timerPeriod_ : system;
}

void TfrmStavrix::LoadSettings() {
    TMainWindowLayout layout(*this);
    stvx::LoadSettings(Ini(), TimerPeriod(), layout);
    // The window was centred for its designed size; the stored one may be larger.
    CenterOnWorkArea();
}

void TfrmStavrix::CenterOnWorkArea() {
    CenterOnScreen();
    // A window larger than the work area keeps its caption bar reachable.
    RECT work{}, window{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(Handle(), &window);
    if (window.left >= work.left && window.top >= work.top) return;
    SetWindowPos(Handle(), nullptr, std::max(window.left, work.left),
                 std::max(window.top, work.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmStavrix::SaveSettings() {
    stvx::SaveSettings(Ini());
}

TListFileLog TfrmStavrix::ListFileLog() {
    return [this](const std::wstring& text) { AddLog(text); };
}

void TfrmStavrix::LoadServerListAtStart() {
    TWinListFileSystem fs;
    stvx::LoadServerListAtStart(*ServerList, fs, AppDir, LoadHooks(*this), ListFileLog(),
                                listFile_);
}

void TfrmStavrix::LoadServerList(const std::wstring& fileName) {
    TWinListFileSystem fs;
    stvx::LoadServerList(*ServerList, fs, AppDir, fileName, LoadHooks(*this));
}

void TfrmStavrix::SaveServerList(const std::wstring& fileName) {
    TWinListFileSystem fs;
    stvx::SaveServerListKeeping(*ServerList, fs, AppDir, fileName, listFile_, LocalTimeNow(),
                                ListFileLog());
}

// "&Options...": the dialog shows the current options; OK takes them back, moves boost
// from the old level to the new one and saves the settings. Cancel changes nothing.
void TfrmStavrix::menuOptionsClick(kit::Component*) {
    frmOptions->SetFromOptions();
    if (frmOptions->ShowModal() != kit::mrOk) return;
    ApplyOptionsDialogResult(frmOptions->Result(), TimerPeriod(), Ini());
}

// OnResize: the outer size is stored unless the window is maximised.
void TfrmStavrix::FormResize() {
    SaveWindowSize(Ini(), Maximized(), Width(), Height());
}

void TfrmStavrix::lvServerListColumnResize(kit::Component*, int columnIndex) {
    SaveColumnWidth(Ini(), columnIndex, lvServerList->ColumnWidth(columnIndex));
}

} // namespace stvx
