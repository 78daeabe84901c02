// The texts a list view shows, kept on the program's side, row by row and column by
// column. Every message to a subclassed control costs a trip through the subclass
// machinery (and under Wine a request to the server), and a written cell is repainted
// even when its text stays the same: a cell whose text is known here is neither read
// from the control nor written to it again unchanged.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {

// Contract: mirrors the control's rows one for one; the owner inserts, erases and clears
// here exactly as it does on the control. A cell not known (never written or read since
// its row was inserted) holds nothing and must be asked of the control.
class ShownTexts {
  public:
    int Rows() const { return static_cast<int>(rows_.size()); }

    // A new row of `columns` cells at index; only the caption (column 0) is known.
    void Insert(int index, int columns, const std::wstring& caption) {
        Row row(columns);
        if (columns > 0) row[0] = caption;
        rows_.insert(rows_.begin() + index, std::move(row));
    }
    void Erase(int index) { rows_.erase(rows_.begin() + index); }
    void Clear() { rows_.clear(); }

    // The cell's text when known; nullptr otherwise or out of range.
    const std::wstring* Find(int row, int column) const {
        if (!Holds(row, column) || !rows_[row][column]) return nullptr;
        return &*rows_[row][column];
    }
    void Set(int row, int column, const std::wstring& text) {
        if (Holds(row, column)) rows_[row][column] = text;
    }
    void Forget(int row, int column) {
        if (Holds(row, column)) rows_[row][column].reset();
    }

  private:
    using Row = std::vector<std::optional<std::wstring>>;
    bool Holds(int row, int column) const {
        return row >= 0 && row < Rows() && column >= 0 &&
               column < static_cast<int>(rows_[row].size());
    }
    std::vector<Row> rows_;
};

} // namespace kit
