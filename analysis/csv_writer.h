// CsvWriter: writes rows of text fields as CSV (for velmcsv and velmld --csv).
// A field is quoted, with its quotes doubled, when it holds a comma, a double
// quote, a carriage return or a line feed (RFC 4180); other fields are written
// as they are. Records end with a line feed.
#ifndef ANALYSIS_CSV_WRITER_H_
#define ANALYSIS_CSV_WRITER_H_

#include <ostream>
#include <string>
#include <vector>

namespace analysis {

class CsvWriter {
 public:
  // The stream must outlive the writer.
  explicit CsvWriter(std::ostream& out) : out_(out) {}

  void writeRow(const std::vector<std::string>& fields);

 private:
  void writeField(const std::string& field);

  std::ostream& out_;
};

}  // namespace analysis

#endif  // ANALYSIS_CSV_WRITER_H_
