// The server list view's rows in memory.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/ServerRows.h"

namespace stvx::test {

struct FakeRows : IServerRows {
    std::map<std::pair<int, int>, std::wstring> cells;
    int writes = 0;
    bool fail = false; // every write raises, as a broken view would

    void SetCell(int row, int column, const std::wstring& text) override {
        if (fail) throw std::runtime_error("row");
        ++writes;
        cells[{row, column}] = text;
    }
    std::wstring Cell(int row, int column) const override {
        const auto it = cells.find({row, column});
        return it == cells.end() ? L"" : it->second;
    }
};

} // namespace stvx::test
