// The start-up steps that both running modes share. Each step runs on its own: a step
// that fails is logged and reported, its fallback leaves the program watching and
// reachable, and every later step still runs, so that a damaged list or a failing first
// pass never leaves a window that watches nothing behind a tray without an icon.
#include "ui/dialogs/uOptions.h"
#include "ui/kit/Application.h"
#include "ui/main/uMain.h"
#include "core/CheckCycle.h"
#include "core/ExceptionReport.h"
#include "core/uTypes.h"

#include <exception>

namespace stvx {
namespace {

// Through the application's exception report, once every step has run.
void Report(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        ReportCurrentException();
    }
}

std::wstring WhatOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return kit::WidenMessage(e.what());
    } catch (...) {
        return kit::WidenMessage(kUnknownExceptionText);
    }
}

} // namespace

void TfrmStavrix::RunStartSteps(const std::vector<TStartStep>& steps) {
    std::vector<std::exception_ptr> failures;
    for (const TStartStep& step : steps) {
        try {
            step.Run();
            continue;
        } catch (...) {
            failures.push_back(std::current_exception());
        }
        AddLog(L"Start-up: " + std::wstring(step.Name) + L" failed: " + WhatOf(failures.back()));
        if (step.Fallback) step.Fallback();
    }
    // Where reports do not become boxes (in service mode they are lines of this same log),
    // the lines above have said it all.
    if (kit::Application::Instance().OnException) return;
    // Reported once every step has run: a message box waits for its answer, and the
    // watchdog is already at work meanwhile.
    for (const std::exception_ptr& failure : failures)
        Report(failure);
}

void TfrmStavrix::StartUp() {
    const std::vector<TStartStep> steps = {
        {L"loading the settings", [this] { LoadSettings(); }, nullptr},
        {L"choosing the language", [this] { ChooseLanguageAtStart(); }, nullptr},
        {L"loading the server list", [this] { LoadServerListAtStart(); }, nullptr},
        {L"selecting the first server",
         [this] {
             if (ServerList && ServerList->Count() > 0) lvServerList->SetItemIndex(0);
         },
         nullptr},
        // The first pass arms the cycle; should it fail before that, the cycle starts anyway.
        {L"the first check", [this] { timerCircleCheckTimer(nullptr); },
         [this] {
             timerCircleCheck->SetInterval(CheckTimerInterval());
             timerCircleCheck->SetEnabled(true);
         }},
        // Without a decision about the boss key the program shows itself, as it does when
        // no boss key is in force.
        {L"registering the boss key", [] { frmOptions->InitBossKey(); },
         [this] {
             ctiTray->SetVisible(true);
             kit::Application::Instance().SetShowMainForm(!FServiceMode);
         }},
    };
    RunStartSteps(steps);
}

} // namespace stvx
