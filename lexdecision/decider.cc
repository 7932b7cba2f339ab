/*
 * Turns each input into one decision and one line of output. decideAll chooses between standard
 * input and the named files; decideStream and decideFile both end in decideNamed, which runs
 * decide, writes the result and then warns if nothing in the input was usable. Inputs share only
 * the options and the output streams.
 */
#include "lexdecision/decider.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "analysis/csv_writer.h"
#include "lexdecision/decision_procedure.h"
#include "lexdecision/decision_table.h"
#include "lexdecision/line_patterns.h"
#include "lexdecision/line_reader.h"

namespace velmld {

Decision decide(std::istream& input, const DecisionOptions& options) {
  // A new procedure for each input, because its criterion and deadline can change while it reads.
  DecisionProcedure procedure(options);
  LineReader reader(input);
  std::string_view line;
  while (reader.next(line)) {
    // accept returns true once the decision is made. If the input ends first, the result keeps its
    // initial verdict, UNDECIDED at cycle -1.
    if (mayMatch(line) && procedure.accept(matchLine(line))) break;
  }
  return procedure.result();
}

namespace {

// The decision's result line, after "FILE " when `file` is not empty; with
// --csv its row instead, "-" naming standard input.
void writeDecision(const std::string& file, const Decision& decision,
                   const DecisionOptions& options, std::ostream& out) {
  if (options.csv) {
    analysis::CsvWriter(out).writeRow(decisionRow(file.empty() ? "-" : file, decision, options));
  } else {
    if (!file.empty()) out << file << ' ';
    out << formatDecision(decision) << '\n';
  }
  // Flushing brings a write failure to light now, where decideAll can see it in the stream's state
  // before opening the next file.
  out.flush();
}

// Decides `input`, named `file` in the output ("" for standard input) and
// `name` in the warning.
void decideNamed(std::istream& input, const std::string& file, const std::string& name,
                 const DecisionOptions& options, std::ostream& out, std::ostream& errors) {
  Decision decision = decide(input, options);
  writeDecision(file, decision, options, out);
  // The result line is written all the same, and decideFile still returns true: this warning does
  // not affect the exit status.
  if (!decision.activationLinesFound) {
    errors << "velmld: " << name << ": no activation lines found\n";
    errors.flush();
  }
}

}  // namespace

void decideStream(std::istream& input, const std::string& name, const DecisionOptions& options,
                  std::ostream& out, std::ostream& errors) {
  decideNamed(input, "", name, options, out, errors);
}

bool decideFile(const std::string& path, const DecisionOptions& options, std::ostream& out,
                std::ostream& errors) {
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  // Saved at once, since the stat call below may overwrite errno.
  int error = errno;
  struct stat status;
  // On POSIX systems a directory can open for reading and fail only when read, which would look
  // like an empty input.
  if (file && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    // Closing makes is_open false, so a directory takes the same error path as a file that did not
    // open.
    file.close();
    error = EISDIR;
  }
  if (!file.is_open()) {
    // The stream need not set errno when opening fails; EIO then stands in, so the message never
    // reports success.
    errors << "velmld: " << path << ": " << std::strerror(error != 0 ? error : EIO) << '\n';
    errors.flush();
    return false;
  }
  decideNamed(file, path, path, options, out, errors);
  return true;
}

int decideAll(const std::vector<std::string>& files, const DecisionOptions& options,
              std::istream& standardInput, std::ostream& out, std::ostream& errors) {
  if (options.csv) analysis::CsvWriter(out).writeRow(decisionColumns());
  if (files.empty()) {
    decideStream(standardInput, "standard input", options, out, errors);
    return 0;
  }
  bool allOpened = true;
  for (const std::string& path : files) {
    // A file that cannot be opened does not stop the later ones; it only turns the exit status to
    // 1.
    if (!decideFile(path, options, out, errors)) allOpened = false;
    if (!out) break;  // the output failed: no later result could be written
  }
  return allOpened ? 0 : 1;
}

}  // namespace velmld
