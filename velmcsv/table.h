// Table: the CSV table read from one result file, its column names and its
// rows, each row holding one cell per column.
#ifndef VELMCSV_TABLE_H_
#define VELMCSV_TABLE_H_

#include <string>
#include <vector>

namespace velmcsv {

struct Table {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

}  // namespace velmcsv

#endif  // VELMCSV_TABLE_H_
