// A fake main form for the server commands: rows that the commands append and delete,
// scripted answers to the questions, and what was saved and logged.
#pragma once

#include <string>
#include <vector>

#include "core/RecordText.h"
#include "core/CommandShell.h"
#include "tests/support/core/FakeRows.h"

namespace stvx::test {

class FakeCommandShell : public ICommandShell {
  public:
    bool answer = true; // Yes to every question
    std::vector<std::wstring> questions;
    int saves = 0;
    // Server names in list order at each save.
    std::vector<std::vector<std::wstring>> saved;
    std::vector<std::wstring> log;
    int updateDepth = 0;
    bool deletedOutsideUpdate = false;
    const TServerList* list = nullptr;
    FakeRows rows;

    FakeCommandShell() { rows.fixedRows = true; }

    IServerRows& Rows() override { return rows; }
    void AppendRow(const TServerRow& texts) override { rows.rows.push_back(texts); }
    void DeleteRow(int row) override {
        if (updateDepth == 0) deletedOutsideUpdate = true;
        rows.rows.erase(rows.rows.begin() + row);
    }
    void BeginUpdate() override { ++updateDepth; }
    void EndUpdate() override { --updateDepth; }
    bool Confirm(const std::wstring& question) override {
        questions.push_back(question);
        return answer;
    }
    void SaveServerList() override {
        ++saves;
        std::vector<std::wstring> names;
        for (int i = 0; list && i < list->Count(); ++i)
            names.push_back(NameOf(*list->Get(i)));
        saved.push_back(names);
    }
    void AddServerLog(const std::wstring& name, const std::wstring& message) override {
        log.push_back(name + L": " + message);
    }
};

} // namespace stvx::test
