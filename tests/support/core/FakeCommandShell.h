// A fake main form for the server commands: rows as a list of texts that rows can be
// appended to and removed from, scripted answers to the questions, and what was saved
// and logged.
#pragma once

#include <string>
#include <vector>

#include "core/RecordText.h"
#include "core/CommandShell.h"

namespace stvx::test {

class FakeRowList : public IServerRows {
  public:
    void SetCell(int row, int column, const std::wstring& text) override {
        rows.at(row).at(column) = text;
    }
    std::wstring Cell(int row, int column) const override { return rows.at(row).at(column); }
    std::vector<TServerRow> rows;
};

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
    FakeRowList rows;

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
