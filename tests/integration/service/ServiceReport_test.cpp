// What becomes of an exception that escapes a handler of the real main form, with the
// application prepared for each mode as the program's start prepares it: in service mode
// one stamped line in the month's log and no message box; on the desktop the box. A
// failing start-up step is one line of the log in service mode, a line and a box on the
// desktop.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app/ProgramMain.h"
#include "core/AppDir.h"
#include "core/LogFormat.h"
#include "platform/LogFileWin.h"
#include "win/ProgramPath.h"
#include "service/ServiceReport.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/fixtures/scm/ScmSupport.h"
#include "tests/support/core/TextCount.h"
#include "tests/support/win/MessageBoxes.h"
#include "tests/support/win/TempFolder.h"

namespace stvx::test {
namespace {

constexpr char kFailure[] = "the list view has gone";

// The month's log as text (UTF-16LE after its byte-order mark); empty when missing.
std::wstring ReadLog(const std::wstring& appDir, const TLocalTime& month) {
    const std::string bytes = ReadBytes(LogFilePath(appDir, month));
    std::wstring text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += wchar_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8));
    return text;
}

class Reports : public ::testing::Test {
  protected:
    void SetUp() override { AppDir = folder_.Dir(); }
    void TearDown() override {
        AppDir = savedAppDir_;
        app_.OnException = [](const std::wstring&) {};
    }

    // Help > About, made to throw, chosen through the form's window procedure.
    // The message boxes it showed, each answered with OK.
    std::vector<SeenBox> ChooseAFailingCommand() {
        kit::MenuItem* item = form_.menuAbout;
        const kit::NotifyEvent saved = item->OnClick;
        item->OnClick = [](kit::Component*) { throw std::runtime_error(kFailure); };
        const std::vector<SeenBox> boxes = AnswerMessageBoxes(form_.Handle(), IDOK, [&] {
            SendMessageW(form_.Handle(), WM_COMMAND, MAKEWPARAM(item->Command(), 0), 0);
        });
        item->OnClick = saved;
        return boxes;
    }

    TfrmStavrix& form_ = Form();
    kit::Application& app_ = kit::Application::Instance();
    const std::wstring savedAppDir_ = AppDir;
    TempFolder folder_;
};

TEST_F(Reports, InServiceModeAReportIsALineInTheLogAndNoBox) {
    PrepareApplication(app_, TRunMode::Service);
    const TLocalTime before = LocalTimeNow();
    EXPECT_TRUE(ChooseAFailingCommand().empty());
    const TLocalTime after = LocalTimeNow();
    if (before.Month != after.Month) GTEST_SKIP() << "the month changed meanwhile";
    const std::wstring log = ReadLog(folder_.Dir(), after);
    EXPECT_EQ(log.substr(0, 1), L"[") << testing::PrintToString(log);
    EXPECT_EQ(log.substr(log.find(L"] ") + 2), L"the list view has gone")
        << testing::PrintToString(log);
    EXPECT_EQ(form_.memLogs->Text().find(L"the list view has gone"), std::wstring::npos)
        << "the report goes to the file alone";
}

TEST_F(Reports, OnTheDesktopAReportIsABoxAndNoLine) {
    PrepareApplication(app_, TRunMode::Desktop);
    const std::vector<SeenBox> boxes = ChooseAFailingCommand();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"the list view has gone");
    EXPECT_EQ(boxes[0].icon, LoadIconW(nullptr, IDI_ERROR));
    EXPECT_FALSE(Exists(LogFolderPath(folder_.Dir())));
}

// Each mode with a start-up step that fails: the log's lines that name the failure, and the
// boxes.
TEST_F(Reports, AFailingStartStepIsSaidOnceInServiceModeAndInABoxOnTheDesktop) {
    const struct {
        TRunMode mode;
        size_t boxes;
    } cases[] = {{TRunMode::Service, 0}, {TRunMode::Desktop, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode == TRunMode::Service ? "service" : "desktop");
        const TempFolder folder;
        AppDir = folder.Dir();
        PrepareApplication(app_, c.mode);
        const TLocalTime before = LocalTimeNow();
        const std::vector<SeenBox> boxes = AnswerMessageBoxes(form_.Handle(), IDOK, [&] {
            form_.RunStartSteps({{L"loading the server list",
                                  [] { throw std::runtime_error(kFailure); }, nullptr}});
        });
        if (before.Month != LocalTimeNow().Month) GTEST_SKIP() << "the month changed meanwhile";
        EXPECT_EQ(boxes.size(), c.boxes);
        const std::wstring log = ReadLog(folder.Dir(), before);
        EXPECT_EQ(CountOf(log, L"the list view has gone"), 1) << testing::PrintToString(log);
        EXPECT_NE(log.find(L"Start-up: loading the server list failed: the list view has gone"),
                  std::wstring::npos)
            << testing::PrintToString(log);
    }
}

// The start's own choice of mode, made in this test program: with no service installed it
// runs on the desktop; with the service installed under this process's account it takes
// itself for the service the control manager started. Reports go where that mode says.
TEST_F(Reports, TheModeChosenForThisProcessIsTheOneItsReportsFollow) {
    const struct {
        bool serviceAccount;
        TRunMode mode;
        size_t boxes;
        int lines;
    } cases[] = {{false, TRunMode::Desktop, 1, 0}, {true, TRunMode::Service, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serviceAccount ? "the service's account" : "no service");
        const scm::Cleanup cleanup;
        if (c.serviceAccount) {
            ASSERT_TRUE(scm::Install(scm::TestServiceCommand(L"running"), scm::UserName().c_str()));
        }
        const TempFolder folder;
        AppDir = folder.Dir();
        const TLocalTime before = LocalTimeNow();
        EXPECT_EQ(PrepareApplicationForThisProcess(app_), c.mode);
        EXPECT_EQ(ChooseAFailingCommand().size(), c.boxes);
        if (before.Month != LocalTimeNow().Month) GTEST_SKIP() << "the month changed meanwhile";
        EXPECT_EQ(CountOf(ReadLog(folder.Dir(), before), L"the list view has gone"), c.lines);
    }
}

// A report that comes before the main form has set the program folder (a form that cannot
// be made) still goes beside the executable, not into the working folder, which for a
// service is the system's.
TEST_F(Reports, BeforeTheProgramFolderIsKnownTheLineGoesBesideTheExecutable) {
    AppDir.clear();
    const std::wstring line = L"no form " + std::to_wstring(GetTickCount64());
    LogServiceReport(line);
    EXPECT_EQ(AppDir, ExecutableFolder());
    EXPECT_NE(ReadLog(ExecutableFolder(), LocalTimeNow()).find(line), std::wstring::npos);
}

} // namespace
} // namespace stvx::test
