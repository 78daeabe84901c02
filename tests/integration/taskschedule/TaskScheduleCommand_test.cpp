// "Task schedule..." of the server list: the current server's entries in the dialog,
// merged back and saved on OK, untouched on Cancel.
#include "tests/integration/taskschedule/TaskScheduleFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "core/AppDir.h"
#include "core/ServerListFile.h"
#include "core/uTypes.h"
#include "win/Handles.h"
#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/win/EnabledLetters.h"
#include "tests/support/win/MessageBoxes.h"
#include "tests/support/win/WindowText.h"
#include "ui/kit/MessageBox.h"

namespace stvx::test {
namespace {

std::wstring ListFilePath() {
    return stvx::AppDir + stvx::ServerListFile;
}

std::vector<char> ListFileBytes() {
    std::ifstream in(std::filesystem::path(ListFilePath()), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Raises boxes from a thread timer, as a timer of the program reports an error: the first
// at the next tick, each further one from the loop of the box before, once that box shows.
class TimerBoxes {
  public:
    explicit TimerBoxes(std::vector<std::wstring> captions) : captions_(std::move(captions)) {
        current = this;
        timer_ = SetTimer(nullptr, 0, 20, &TimerBoxes::Tick);
    }
    ~TimerBoxes() {
        KillTimer(nullptr, timer_);
        current = nullptr;
    }
    TimerBoxes(const TimerBoxes&) = delete;
    TimerBoxes& operator=(const TimerBoxes&) = delete;

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        TimerBoxes* self = current;
        if (!self || self->raised_ == self->captions_.size() ||
            ShownBoxes(GetCurrentThreadId()).size() < self->raised_)
            return;
        const std::wstring& caption = self->captions_[self->raised_++];
        kit::ShowMessageBox(Form().Handle(), caption, caption, MB_OK);
    }

    static inline TimerBoxes* current = nullptr;
    std::vector<std::wstring> captions_;
    size_t raised_ = 0;
    UINT_PTR timer_ = 0;
};

class TaskScheduleCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& form = Form();
        List();
        DeleteFileW(ListFilePath().c_str());
        // Entries the task timer leaves alone (all disabled), one needing a correction.
        auto record = stvx::NewServerRecord();
        for (int k = 0; k < stvx::kTaskCount; ++k) {
            TTaskScheduleItem& e = record->TaskSchedule[k];
            e.DateType = static_cast<uint8_t>(k);
            e.Year = 2031;
            e.Month = 5;
            e.Day = static_cast<uint8_t>(k + 1);
            e.Hour = static_cast<uint8_t>(10 + k);
            e.Reserved[0] = static_cast<uint8_t>(0xE0 + k);
        }
        record->TaskSchedule[3].Hour = 30;
        record_ = record.get();
        stvx::ServerList->Clear();
        stvx::ServerList->Add(std::move(record));
        form.lvServerList->ClearRows();
        form.lvServerList->AddRow(L"server");
        form.lvServerList->SetItemIndex(0);
        std::memcpy(before_, record_->TaskSchedule, sizeof before_);
    }
    void TearDown() override {
        Form().lvServerList->ClearRows();
        stvx::ServerList->Clear();
        DeleteFileW(ListFilePath().c_str());
    }

    // Moves entry 1 to the bottom and edits the entry then in row 2 (the former entry 3):
    // turns it on and makes it stop the server. Ends the dialog with `last`.
    std::vector<ModalScript::Step> MoveEditAnd(kit::Button* stvx::TfrmTaskScheduleList::*last) {
        auto& list = List();
        auto& ed = Editor();
        return {
            WhenShown(list,
                      [&] {
                          for (int i = 0; i < 3; ++i)
                              list.btnMoveDownClick(list.btnMoveDown);
                          list.lvTaskScheduleList->SetItemIndex(1);
                          PostClick(list.btnEditTaskSchedule);
                      }),
            WhenShown(ed,
                      [&] {
                          Click(ed.cbEnableTaskSchedule);
                          Click(ed.rbStopMonitor);
                          PostClick(ed.btnOK);
                      }),
            WhenHidden(ed, [&, last] { PostClick(list.*last); }),
        };
    }

    TTaskScheduleItem before_[stvx::kTaskCount] = {};
    stvx::TServerRecord* record_ = nullptr;
};

TEST_F(TaskScheduleCommandTest, CancelAfterEditsAndMovesLeavesTheServerAsItWas) {
    ModalScript script(MoveEditAnd(&stvx::TfrmTaskScheduleList::btnCancel));
    Form().menuTaskScheduleClick(Form().menuTaskSchedule);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(std::memcmp(record_->TaskSchedule, before_, sizeof before_), 0);
    EXPECT_EQ(GetFileAttributesW(ListFilePath().c_str()), INVALID_FILE_ATTRIBUTES)
        << "nothing saved";
}

TEST_F(TaskScheduleCommandTest, OkStoresOrderEditsAndCorrectionsAndSavesTheList) {
    ModalScript script(MoveEditAnd(&stvx::TfrmTaskScheduleList::btnOK));
    Form().menuTaskScheduleClick(Form().menuTaskSchedule);
    ASSERT_TRUE(script.Finished());
    const TTaskScheduleItem* after = record_->TaskSchedule;
    EXPECT_EQ(std::memcmp(&after[0], &before_[1], 15), 0);
    EXPECT_EQ(after[1].Reserved[0], 0xE2);
    EXPECT_EQ(after[1].Enabled, 1);
    EXPECT_EQ(after[1].OperateType, stvx::otStop);
    EXPECT_EQ(after[2].Reserved[0], 0xE3);
    EXPECT_EQ(after[2].Hour, 0) << "corrected when listed";
    EXPECT_EQ(std::memcmp(&after[3], &before_[0], 15), 0);

    const std::vector<char> file = ListFileBytes();
    ASSERT_EQ(file.size(), sizeof(stvx::TServerRecord));
    EXPECT_EQ(std::memcmp(&file[1639], record_->TaskSchedule, 60), 0);
}

// While the dialog is open the task timer keeps running the live entries: what it did
// to entries the user left alone survives OK.
TEST_F(TaskScheduleCommandTest, OkKeepsWhatTheTaskTimerDidMeanwhile) {
    auto& list = List();
    ModalScript script({
        WhenShown(list,
                  [&] {
                      record_->TaskSchedule[0].Fired = 1;   // a daily entry ran
                      record_->TaskSchedule[3].Enabled = 0; // the only-once entry ran
                      list.btnMoveUpClick(list.btnMoveUp);  // row 0: nothing happens
                      list.lvTaskScheduleList->SetItemIndex(3);
                      list.btnMoveUpClick(list.btnMoveUp);
                      PostClick(list.btnOK);
                  }),
    });
    list.TaskSchedules[3].Enabled = 1; // what a stale copy would hold
    record_->TaskSchedule[3].Enabled = 1;
    Form().menuTaskScheduleClick(Form().menuTaskSchedule);
    ASSERT_TRUE(script.Finished());
    EXPECT_EQ(record_->TaskSchedule[0].Fired, 1);
    EXPECT_EQ(record_->TaskSchedule[2].DateType, stvx::dtOnlyOnce);
    EXPECT_EQ(record_->TaskSchedule[2].Enabled, 0) << "ran meanwhile, stays off";
}

// Each dialog locks every window behind it for as long as it runs, the editor the list
// as well as the main form, and gives back only what it locked itself: the main form
// stays locked by the list until that ends too, and the list is active again. A hidden
// helper window of the program (the tray icon's, say) is never locked.
TEST_F(TaskScheduleCommandTest, EachDialogLocksTheWindowsBehindItWhileItRuns) {
    auto& list = List();
    auto& ed = Editor();
    const stvx::UniqueWindow helper(CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 0, 0,
                                                    nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(helper);
    // M(ain form), L(ist), E(ditor), H(elper).
    const auto enabled = [&] {
        return EnabledLetters({{L'M', Form().Handle()},
                               {L'L', list.Handle()},
                               {L'E', ed.Handle()},
                               {L'H', helper.get()}});
    };
    for (kit::Button* stvx::TfrmEditTaskSchedule::*end :
         {&stvx::TfrmEditTaskSchedule::btnOK, &stvx::TfrmEditTaskSchedule::btnCancel}) {
        SCOPED_TRACE((ed.*end)->Name());
        std::vector<std::wstring> seen;
        ModalScript script({
            WhenShown(list,
                      [&] {
                          seen.push_back(enabled());
                          PostClick(list.btnEditTaskSchedule);
                      }),
            WhenShown(ed,
                      [&, end] {
                          seen.push_back(enabled());
                          PostClick(ed.*end);
                      }),
            WhenHidden(ed,
                       [&] {
                           seen.push_back(enabled());
                           EXPECT_EQ(GetActiveWindow(), list.Handle()) << "back to the list";
                           PostClick(list.btnCancel);
                       }),
        });
        Form().menuTaskScheduleClick(Form().menuTaskSchedule);
        ASSERT_TRUE(script.Finished());
        seen.push_back(enabled());
        EXPECT_EQ(seen, (std::vector<std::wstring>{L"mLEH", L"mlEH", L"mLEH", L"MLEH"}));
    }
}

// An error that escapes a handler while the editor runs is shown in a box that the editor
// owns. Answering it leaves the main form and the list locked (so that the server being
// edited cannot be deleted meanwhile), and the editor open and working.
TEST_F(TaskScheduleCommandTest, AnErrorBoxLeavesTheLockAsItFoundIt) {
    auto& app = kit::Application::Instance();
    auto& list = List();
    auto& ed = Editor();
    // M(ain form), L(ist), E(ditor).
    const auto enabled = [&] {
        return EnabledLetters(
            {{L'M', Form().Handle()}, {L'L', list.Handle()}, {L'E', ed.Handle()}});
    };
    // Every box of this thread is answered, whoever owns it, so that a box given to the
    // wrong window fails the test at once instead of waiting for ever.
    const DWORD thread = GetCurrentThreadId();
    std::mutex lock;
    std::vector<SeenBox> boxes;
    const auto answered = [&] {
        const std::lock_guard<std::mutex> hold(lock);
        return boxes.size();
    };
    kit::Button* failing = ed.btnCancel;
    const kit::NotifyEvent saved = failing->OnClick;
    std::vector<std::wstring> seen;
    ModalScript script({
        WhenShown(list, [&] { PostClick(list.btnEditTaskSchedule); }),
        WhenShown(ed,
                  [&] {
                      failing->OnClick = [](kit::Component*) {
                          throw std::runtime_error("the entry has gone");
                      };
                      PostClick(failing);
                  }),
        {L"the error box answered",
         [&] {
             if (answered() == 0 || FindThreadBox(thread)) return false;
             failing->OnClick = saved;
             seen.push_back(enabled());
             EXPECT_TRUE(ed.Visible()) << "the editor is still open";
             PostClick(ed.btnOK);
             return true;
         }},
        WhenHidden(ed,
                   [&] {
                       seen.push_back(enabled());
                       PostClick(list.btnCancel);
                   }),
    });
    app.OnException = nullptr; // the real box
    {
        BoxAnswerer every([thread] { return FindThreadBox(thread); },
                          [&](HWND box) {
                              const std::lock_guard<std::mutex> hold(lock);
                              boxes.push_back(AnswerBox(box, IDOK));
                          });
        Form().menuTaskScheduleClick(Form().menuTaskSchedule);
    }
    app.OnException = [](const std::wstring&) {};
    failing->OnClick = saved;
    ASSERT_TRUE(script.Finished());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, ed.Handle())
        << "the box belongs to the editor, the topmost modal form, not to a window of class "
        << ClassOf(boxes[0].owner);
    EXPECT_EQ(boxes[0].text, L"the entry has gone");
    seen.push_back(enabled());
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"mlE", L"mLE", L"MLE"}));
}

// A box raised while another one waits (a timer's, say) belongs to the editor too.
// Whichever of the two the user answers first, the editor stays locked while the other
// one waits; once both are answered the editor works again and the windows behind it are
// still locked by it.
TEST_F(TaskScheduleCommandTest, TwoBoxesLeaveTheLockAsTheyFoundItInEitherOrder) {
    auto& list = List();
    auto& ed = Editor();
    const DWORD thread = GetCurrentThreadId();
    // M(ain form), L(ist), E(ditor).
    const auto enabled = [&] {
        return EnabledLetters(
            {{L'M', Form().Handle()}, {L'L', list.Handle()}, {L'E', ed.Handle()}});
    };
    const auto shown = [&](const std::wstring& caption) -> HWND {
        for (HWND box : ShownBoxes(thread))
            if (CaptionOf(box) == caption) return box;
        return nullptr;
    };
    for (const wchar_t* answeredFirst : {L"first box", L"second box"}) {
        SCOPED_TRACE(answeredFirst);
        std::unique_ptr<TimerBoxes> raise;
        std::vector<std::wstring> seen;
        std::vector<HWND> owners;
        ModalScript script({
            WhenShown(list, [&] { PostClick(list.btnEditTaskSchedule); }),
            WhenShown(ed,
                      [&] {
                          raise = std::make_unique<TimerBoxes>(
                              std::vector<std::wstring>{L"first box", L"second box"});
                      }),
            {L"both boxes shown",
             [&] {
                 if (ShownBoxes(thread).size() < 2) return false;
                 for (HWND box : ShownBoxes(thread))
                     owners.push_back(GetWindow(box, GW_OWNER));
                 seen.push_back(enabled());
                 PressButton(shown(answeredFirst), IDOK);
                 return true;
             }},
            {L"one box left",
             [&] {
                 if (ShownBoxes(thread).size() != 1) return false;
                 seen.push_back(enabled());
                 PressButton(ShownBoxes(thread).front(), IDOK);
                 return true;
             }},
            {L"no box left",
             [&] {
                 if (!ShownBoxes(thread).empty()) return false;
                 seen.push_back(enabled());
                 PostClick(ed.btnCancel);
                 return true;
             }},
            WhenHidden(ed, [&] { PostClick(list.btnCancel); }),
        });
        Form().menuTaskScheduleClick(Form().menuTaskSchedule);
        raise.reset();
        ASSERT_TRUE(script.Finished());
        seen.push_back(enabled());
        EXPECT_EQ(owners, (std::vector<HWND>{ed.Handle(), ed.Handle()}));
        // Both boxes up, one of them up, none up, the dialogs closed.
        EXPECT_EQ(seen, (std::vector<std::wstring>{L"mle", L"mle", L"mlE", L"MLE"}));
    }
}

TEST_F(TaskScheduleCommandTest, NothingHappensWithoutASelectedServer) {
    Form().lvServerList->SetItemIndex(-1);
    Form().menuTaskScheduleClick(Form().menuTaskSchedule);
    EXPECT_FALSE(List().Visible());
    EXPECT_EQ(std::memcmp(record_->TaskSchedule, before_, sizeof before_), 0);
}

} // namespace
} // namespace stvx::test
