// The server list view's rows in memory: a row of texts per server, as the list view
// holds them. The check cycle, the query answers and the task ticks write rows by server
// index, and a write beyond the last row adds rows up to it; the server commands lay the
// rows out themselves (fixedRows), and there a cell outside them is a fault
// (std::out_of_range), as the list view has no such item.
#pragma once

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/ServerListFile.h"
#include "core/ServerRows.h"

namespace stvx::test {

struct FakeRows : IServerRows {
    std::vector<TServerRow> rows;
    bool fixedRows = false;
    std::set<std::pair<int, int>> written; // (row, column) of every cell written
    int writes = 0;
    bool fail = false; // every write raises, as a broken view would

    void SetCell(int row, int column, const std::wstring& text) override {
        if (fail) throw std::runtime_error("row");
        if (!fixedRows && row >= 0 && static_cast<size_t>(row) >= rows.size()) rows.resize(row + 1);
        rows.at(row).at(column) = text;
        ++writes;
        written.insert({row, column});
    }
    std::wstring Cell(int row, int column) const override {
        if (!fixedRows && (row < 0 || static_cast<size_t>(row) >= rows.size())) return L"";
        return rows.at(row).at(column);
    }
    // Forgets every row and what was written.
    void Clear() {
        rows.clear();
        written.clear();
    }
};

} // namespace stvx::test
