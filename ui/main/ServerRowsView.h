// The server list view seen as the core's rows: row i shows ServerList[i].
#pragma once

#include "core/ServerRows.h"
#include "ui/main/TntListViewEx.h"

namespace stvx {

class TServerRowsView final : public IServerRows {
  public:
    explicit TServerRowsView(TTntListViewEx& view) : view_(view) {}
    void SetCell(int row, int column, const std::wstring& text) override {
        if (InRange(row, column)) view_.SetCell(row, column, text);
    }
    std::wstring Cell(int row, int column) const override {
        return InRange(row, column) ? view_.Cell(row, column) : std::wstring();
    }

  private:
    bool InRange(int row, int column) const {
        return row >= 0 && row < view_.RowCount() && column >= 0 && column < view_.ColumnCount();
    }
    TTntListViewEx& view_;
};

} // namespace stvx
