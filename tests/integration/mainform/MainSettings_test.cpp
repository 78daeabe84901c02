// The main form's settings glue: the stored window size applied at start, and the
// Options... command driven through the real options dialog.
#include <gtest/gtest.h>

#include <vector>

#include "core/AppDir.h"
#include "core/SettingsOptions.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/core/FakeTimerPeriod.h"
#include "ui/dialogs/uOptions.h"

namespace stvx::test {
namespace {

RECT WorkArea() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

TEST(MainWindow, StoredSizeIsCentredOnTheWorkArea) {
    auto& form = Form();
    FakeTimerPeriod timer;
    form.timerPeriod_ = &timer;
    const RECT work = WorkArea();
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const struct {
        int width, height;
    } sizes[] = {
        {workWidth - 80, workHeight - 100}, {700, 400}, {workWidth + 200, workHeight + 300}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        DeleteIniFile();
        const std::wstring ini = stvx::AppDir + L"stvx.ini";
        WritePrivateProfileStringW(L"STVX", L"frmStavrix.Width",
                                   std::to_wstring(size.width).c_str(), ini.c_str());
        WritePrivateProfileStringW(L"STVX", L"frmStavrix.Height",
                                   std::to_wstring(size.height).c_str(), ini.c_str());
        form.LoadSettings();
        RECT r{};
        GetWindowRect(form.Handle(), &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        if (size.width <= workWidth) {
            EXPECT_EQ(w, size.width);
            EXPECT_EQ(h, size.height);
        }
        if (w <= workWidth && h <= workHeight) {
            EXPECT_EQ(r.left, work.left + (workWidth - w) / 2);
            EXPECT_EQ(r.top, work.top + (workHeight - h) / 2);
        } else {
            // Too large to fit: its caption bar stays on screen.
            EXPECT_EQ(r.left, work.left);
            EXPECT_EQ(r.top, work.top);
        }
    }
    form.timerPeriod_ = nullptr;
    DeleteIniFile();
}

// The Options... command with the dialog ended by OK or by Cancel, after the user turned
// boost off in it.
struct OptionsEnd {
    const char* name;
    bool ok;
};

class OptionsCommand : public ::testing::TestWithParam<OptionsEnd> {};

TEST_P(OptionsCommand, OnlyOkAppliesBoostAndWritesTheSettings) {
    auto& form = Form();
    stvx::TfrmOptions& dialog = Options();
    stvx::RestoreDefaultOptions(); // boost on at 2 ms
    FakeTimerPeriod timer;
    form.timerPeriod_ = &timer;
    DeleteIniFile();

    // Handled by the dialog's own loop once it shows: untick boost, then end it.
    PostMessageW(dialog.cbEnableBoost->Handle(), BM_CLICK, 0, 0);
    kit::Button* end = GetParam().ok ? dialog.btnOK : dialog.btnCancel;
    PostMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(end->Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(end->Handle()));
    form.menuOptions->Click();
    form.timerPeriod_ = nullptr;

    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.cbEnableBoost->Checked()) << "the dialog saw the change";
    const bool iniWritten =
        GetFileAttributesW((stvx::AppDir + L"stvx.ini").c_str()) != INVALID_FILE_ATTRIBUTES;
    if (GetParam().ok) {
        EXPECT_FALSE(stvx::EnableBoost);
        EXPECT_EQ(timer.calls, std::vector<std::wstring>{L"end 2"});
        EXPECT_EQ(IniValue(L"EnableBoost"), L"0");
    } else {
        EXPECT_TRUE(stvx::EnableBoost);
        EXPECT_TRUE(timer.calls.empty());
        EXPECT_FALSE(iniWritten);
    }
    DeleteIniFile();
}

INSTANTIATE_TEST_SUITE_P(Ends, OptionsCommand,
                         ::testing::Values(OptionsEnd{"Ok", true}, OptionsEnd{"Cancel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace stvx::test
