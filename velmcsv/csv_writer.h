// CsvWriter: writes rows of text fields as CSV. A field is quoted, with its
// quotes doubled, when it holds a comma, a double quote, a carriage return
// or a line feed (RFC 4180); other fields are written as they are. Records
// end with a line feed.
#ifndef VELMCSV_CSV_WRITER_H_
#define VELMCSV_CSV_WRITER_H_

#include <ostream>
#include <string>
#include <vector>

namespace velmcsv {

class CsvWriter {
 public:
  // The stream must outlive the writer.
  explicit CsvWriter(std::ostream& out) : out_(out) {}

  void writeRow(const std::vector<std::string>& fields);

 private:
  void writeField(const std::string& field);

  std::ostream& out_;
};

}  // namespace velmcsv

#endif  // VELMCSV_CSV_WRITER_H_
