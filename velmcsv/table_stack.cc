/*
 * Merges the columns of the tables as add() receives them and, in write(), maps each table's cells
 * onto the merged header by name.
 */
#include "velmcsv/table_stack.h"

#include <algorithm>
#include <utility>

namespace velmcsv {

void TableStack::add(const std::string& file, Table table) {
  addColumns(table.columns);
  tables_.emplace_back(file, std::move(table));
}

void TableStack::write(analysis::CsvWriter& out) const {
  std::vector<std::string> header = {"file"};
  header.insert(header.end(), columns_.begin(), columns_.end());
  out.writeRow(header);
  for (const auto& [file, table] : tables_) {
    // Where each column of the stack stands in this table, if it has it.
    std::vector<size_t> source;
    for (const std::string& column : columns_) {
      source.push_back(std::find(table.columns.begin(), table.columns.end(), column) -
                       table.columns.begin());
    }
    for (const std::vector<std::string>& row : table.rows) {
      std::vector<std::string> cells = {file};
      // A column the table lacks has the index columns.size(), past the end of its rows, and so
      // gives an empty cell.
      for (size_t index : source) cells.push_back(index < row.size() ? row[index] : "");
      out.writeRow(cells);
    }
  }
}

void TableStack::addColumns(const std::vector<std::string>& columns) {
  // With A, C in the stack, a table A, B, C finds A, inserts B before C and leaves A, B, C.
  // insert() invalidates iterators, so place is renewed in each pass.
  auto place = columns_.begin();
  for (const std::string& column : columns) {
    auto found = std::find(columns_.begin(), columns_.end(), column);
    place = found != columns_.end() ? found + 1 : columns_.insert(place, column) + 1;
  }
}

}  // namespace velmcsv
