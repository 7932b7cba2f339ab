// TableStack: the tables of several result files of one kind as one table
// under one header row, with a first column "file" naming the file each row
// came from. Files of one kind may still differ in their columns (more
// category labels, other stepped parameters): the header holds every column
// of every table, a column new to the stack placed right after the column
// it follows in its own table, and a row leaves the columns its table lacks
// empty.
#ifndef VELMCSV_TABLE_STACK_H_
#define VELMCSV_TABLE_STACK_H_

#include <string>
#include <vector>

#include "analysis/csv_writer.h"
#include "velmcsv/table.h"

namespace velmcsv {

class TableStack {
 public:
  // Adds the rows of `table`, read from the file named `file`.
  void add(const std::string& file, Table table);
  // The header row and then the rows, in the order they were added.
  void write(analysis::CsvWriter& out) const;

 private:
  void addColumns(const std::vector<std::string>& columns);

  std::vector<std::string> columns_;  // without "file"
  std::vector<std::pair<std::string, Table>> tables_;
};

}  // namespace velmcsv

#endif  // VELMCSV_TABLE_STACK_H_
