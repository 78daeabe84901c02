// The main form's side of the task ticks in memory: its rows, what was logged, the saves
// and the task list's caption (header only, no <windows.h>: the fuzz targets use it too).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/TaskSchedule.h"
#include "tests/support/core/FakeRows.h"

namespace stvx::test {

struct FakeTaskShell : ITaskShell {
    FakeRows rows;
    std::vector<std::wstring> log;
    int saves = 0;
    std::function<void()> onSave; // what a save does besides being counted
    std::wstring caption = L"Task schedule";

    IServerRows& Rows() override { return rows; }
    void AddServerLog(const std::wstring& name, const std::wstring& message) override {
        log.push_back(name + L": " + message);
    }
    void SaveServerList() override {
        ++saves;
        if (onSave) onSave();
    }
    std::wstring TaskListCaption() override { return caption; }
};

} // namespace stvx::test
