/*
 * Drives the task schedule dialogs from the tests while they run modally. Editor() and List() each
 * create their form once, on first use: the main form first, then the editor, then the list, and
 * each is stored in the program's global form pointer. ModalScript puts a 20 ms thread timer
 * behind a list of steps. On each tick the script runs its steps in order, and each step waits
 * until its condition holds. Since the timer fires inside whatever modal loop is running, the
 * steps can act on a dialog while the call that opened it is still blocked. If a step still waits
 * after 30 seconds, the script fails the test and keeps closing forms and boxes on every later
 * tick. PostClick, Click and Choose fake user input through window messages.
 */
#include "tests/integration/taskschedule/TaskScheduleFixture.h"

#include <memory>

#include "tests/integration/mainform/MainFormFixture.h"
#include "tests/support/win/MessageBoxes.h"
#include "tests/support/win/WindowText.h"

namespace stvx::test {
namespace {

// The timer period, and how long a step may wait before the script gives up.
constexpr DWORD kTickMs = 20;
constexpr ULONGLONG kGiveUpMs = 30000;

// Only one script runs at a time. A new ModalScript takes this pointer over, and its destructor
// clears it, so a tick after that does nothing.
ModalScript* running = nullptr;

// Ends the modal loops the script runs in: the boxes' (whoever owns them) and the forms'.
// Kept up after giving up, since a form or box may still show once the ones before are
// gone. The boxes answered, as they were.
std::vector<SeenBox> EndWhatShows() {
    // The editor comes first because it runs above the list. Setting mrCancel on both ends each
    // modal loop once control returns to it.
    for (kit::Form* f : {static_cast<kit::Form*>(&Editor()), static_cast<kit::Form*>(&List())})
        if (f->IsModal()) f->SetModalResult(kit::mrCancel);
    return AnswerEveryBox(GetCurrentThreadId(), IDOK);
}

} // namespace

// The function-local static creates the form only on the first call. Form() runs first so that the
// main form exists before the editor.
stvx::TfrmEditTaskSchedule& Editor() {
    static stvx::TfrmEditTaskSchedule* form = [] {
        Form();
        return stvx::frmEditTaskSchedule = kit::Application::Instance().CreateForm(
                   std::make_unique<stvx::TfrmEditTaskSchedule>());
    }();
    return *form;
}

// Editor() runs first, so the editor always exists before the list.
stvx::TfrmTaskScheduleList& List() {
    static stvx::TfrmTaskScheduleList* form = [] {
        Editor();
        return stvx::frmTaskScheduleList = kit::Application::Instance().CreateForm(
                   std::make_unique<stvx::TfrmTaskScheduleList>());
    }();
    return *form;
}

// The 30-second deadline counts from construction, not from the last step that ran.
ModalScript::ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    running = this;
    deadline_ = GetTickCount64() + kGiveUpMs;
    timer_ = SetTimer(nullptr, 0, kTickMs, &ModalScript::Tick);
}

ModalScript::~ModalScript() {
    KillTimer(nullptr, timer_);
    running = nullptr;
}

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (running) running->RunDue();
}

void ModalScript::RunDue() {
    // A step's action can open a nested modal loop, such as a message box. Ticks arriving inside
    // that loop would run RunDue again and re-run the step that is still in progress, so they
    // return at once.
    if (running_) return;
    running_ = true;
    if (gaveUp_) {
        EndWhatShows();
    } else {
        // Every step whose condition already holds runs in the same tick. A step that returns
        // false stops the loop until the next tick.
        while (next_ < steps_.size() && steps_[next_].run())
            ++next_;
        // The script gives up only while steps remain, so a finished script can outlive the
        // deadline without failing.
        if (next_ < steps_.size() && GetTickCount64() > deadline_) GiveUp();
    }
    running_ = false;
}

void ModalScript::GiveUp() {
    gaveUp_ = true;
    ::testing::Message failure;
    // next_ is zero-based, so it is shown plus one. For example, stalling on the third of four
    // steps reads "step 3 of 4".
    failure << "the script stalled at step " << next_ + 1 << " of " << steps_.size();
    if (!steps_[next_].awaits.empty()) failure << ", waiting for " << steps_[next_].awaits;
    for (const SeenBox& box : EndWhatShows())
        failure << "; answered the box \"" << box.caption << "\" of a window of class "
                << ClassOf(box.owner);
    ADD_FAILURE() << failure;
}

ModalScript::Step WhenShown(kit::Form& form, std::function<void()> action) {
    return {form.ClassName() + L" shown", [&form, action] {
                // A form becomes modal before it shows, so both states are required before the
                // action runs.
                if (!form.IsModal() || !form.Visible()) return false;
                action();
                return true;
            }};
}

ModalScript::Step WhenHidden(kit::Form& form, std::function<void()> action) {
    return {form.ClassName() + L" closed", [&form, action] {
                // This is true before the form has ever been shown, so it belongs after a
                // WhenShown step for the same form.
                if (form.IsModal()) return false;
                action();
                return true;
            }};
}

void PostClick(kit::Button* button) {
    // The message is posted rather than sent, so the step's action returns first. The click is
    // then handled in the modal loop, where it may open yet another loop.
    const HWND h = button->Handle();
    PostMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED),
                 reinterpret_cast<LPARAM>(h));
}

void Click(kit::Control* control) {
    SendMessageW(control->Handle(), BM_CLICK, 0, 0);
}

void Choose(kit::ComboBox* combo, int index) {
    const HWND h = combo->Handle();
    // CB_SETCURSEL does not notify the parent. CBN_SELCHANGE is sent by hand so that the form's
    // change handler runs as it would for a user's choice.
    SendMessageW(h, CB_SETCURSEL, index, 0);
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(h));
}

SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
    // Zero-initialized, so the seconds, milliseconds and day of week are all 0.
    SYSTEMTIME st{};
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wHour = hour;
    st.wMinute = minute;
    return st;
}

std::vector<std::wstring> RowTexts() {
    std::vector<std::wstring> texts;
    kit::ListView* lv = List().lvTaskScheduleList;
    // Reads four columns for each row, row by row, so the result can be compared as a whole before
    // and after a dialog.
    for (int row = 0; row < lv->RowCount(); ++row)
        for (int column = 0; column < 4; ++column)
            texts.push_back(lv->Cell(row, column));
    return texts;
}

} // namespace stvx::test
