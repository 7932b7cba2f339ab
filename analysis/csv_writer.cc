/*
 * Writes each row straight to the stream, field by field, quoting only where needed.
 */
#include "analysis/csv_writer.h"

namespace analysis {

void CsvWriter::writeRow(const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out_ << ',';
    writeField(fields[i]);
  }
  // Written even when there are no fields.
  out_ << '\n';
}

void CsvWriter::writeField(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    out_ << field;
    return;
  }
  out_ << '"';
  for (char c : field) {
    // Doubles the quote: a"b becomes "a""b".
    if (c == '"') out_ << '"';
    out_ << c;
  }
  out_ << '"';
}

}  // namespace analysis
