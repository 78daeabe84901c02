// The real task list dialog and task entry editor, owned by the real main form, and a
// script that plays the user inside their modal loops.
#pragma once

#include <windows.h>

#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ui/dialogs/uEditTaskSchedule.h"
#include "ui/dialogs/uTaskScheduleList.h"

namespace stvx::test {

// The dialogs, created once per test program beside the main form.
stvx::TfrmTaskScheduleList& List();
stvx::TfrmEditTaskSchedule& Editor();

// Runs its steps in order from a thread timer, so also inside the nested loops of modal
// forms and message boxes; a step returns true when it is done (it may wait for a state
// by returning false). Should the steps not finish within a generous limit, the test
// fails, naming the step that stalled, and from then on every modal form is cancelled and
// every box of the thread answered, so that the test ends at once instead of hanging.
class ModalScript {
  public:
    struct Step {
        template <std::invocable Run> Step(Run step) : run(std::move(step)) {}
        Step(std::wstring what, std::function<bool()> step)
            : run(std::move(step)), awaits(std::move(what)) {}
        std::function<bool()> run;
        // What the step waits for, named in the failure should it never come.
        std::wstring awaits;
    };
    explicit ModalScript(std::vector<Step> steps);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    // False once the script gave up.
    bool Finished() const { return next_ == steps_.size(); }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void RunDue();
    void GiveUp();
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool running_ = false;
    bool gaveUp_ = false;
    UINT_PTR timer_ = 0;
    ULONGLONG deadline_ = 0;
};

// Steps.
ModalScript::Step WhenShown(kit::Form& form, std::function<void()> action);
ModalScript::Step WhenHidden(kit::Form& form, std::function<void()> action);

// A click of `button`, handled once its form's loop runs (as a click by the user).
void PostClick(kit::Button* button);
// A click as the control gets it from the mouse: the handler runs at once.
void Click(kit::Control* control);
// Chooses item `index` of a drop-down list as the user does: the selection and the
// change notification to the form.
void Choose(kit::ComboBox* combo, int index);

SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0);

// The rows' texts of the list dialog, row by row, all four columns.
std::vector<std::wstring> RowTexts();

} // namespace stvx::test
