/*
 * Checks that all inputs are of one kind, then converts them in the order given into one CSV
 * table. Named files are opened twice: kindOfFiles reads their first lines before the output is
 * set up, and runConversion opens them again to read the data. Activation rows are written as they
 * are read, while the other two kinds collect in a TableStack that is written after the last
 * input.
 */
#include "velmcsv/csv_program.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "analysis/csv_writer.h"
#include "analysis/line_input.h"
#include "analysis/output_target.h"
#include "velmcsv/activation_table.h"
#include "velmcsv/error.h"
#include "velmcsv/rt_table.h"
#include "velmcsv/statistics_table.h"
#include "velmcsv/table_stack.h"

namespace velmcsv {
namespace {

const char* kindName(ResultKind kind) {
  switch (kind) {
    case ResultKind::Activations: return "an activation-level file";
    case ResultKind::ReactionTimes: return "a reaction-time file";
    case ResultKind::Statistics: return "a statistics file";
  }
  return "";
}

// One input after its first line, which told its kind.
struct OpenInput {
  // Callers dereference `kind` without a test, so construction must end in an exception when the
  // input is empty or its first line is not recognised. The first line is consumed here; the table
  // readers start at the second.
  OpenInput(const std::string& path, std::istream& standardInput) {
    if (path != "-") {
      file.open(path, std::ios::binary);
      if (!file) throw Error("Cannot open " + path + ": " + std::strerror(errno));
    }
    line.emplace(path == "-" ? standardInput : file, path == "-" ? "standard input" : path);
    std::string first;
    if (line->next(first)) kind = resultKindOf(first);
    if (!kind) {
      line->failAt(1, "not a result file of velm (its first line must name an activation-level, "
                      "reaction-time or statistics file)");
    }
  }

  // Declared before `line`, so that the stream is destroyed after the reader that uses it.
  std::ifstream file;
  std::optional<analysis::LineInput> line;
  std::optional<ResultKind> kind;
};

// The kind of a table and the input that set it.
struct TableKind {
  ResultKind kind;
  std::string source;
};

void checkKind(const TableKind& table, ResultKind found, const std::string& name) {
  if (found == table.kind) return;
  throw Error(name + " is " + kindName(found) + ", but " + table.source + " is " +
              kindName(table.kind) + ": a table stacks files of one kind only");
}

// The kind of every input file, which must be one: refused otherwise,
// naming the first file that differs. Standard input can be read only once:
// it is checked when it is read, and tells the kind by itself when no file
// is named beside it (nothing then).
std::optional<TableKind> kindOfFiles(const std::vector<std::string>& paths,
                                     std::istream& standardInput) {
  std::optional<TableKind> table;
  for (const std::string& path : paths) {
    if (path == "-") continue;
    // The temporary closes the file again at the end of the statement.
    ResultKind found = *OpenInput(path, standardInput).kind;
    if (!table) table = TableKind{found, path};
    checkKind(*table, found, path);
  }
  return table;
}

}  // namespace

// Needs at least one input, since the kind is dereferenced after the loop. Standard input is the
// exception to checking before the output is opened: its kind is compared only when its turn
// comes.
void runConversion(const CsvOptions& options, std::istream& standardInput) {
  std::optional<TableKind> table = kindOfFiles(options.inputs, standardInput);
  analysis::OutputTarget output(options.output, options.force, options.inputs);
  analysis::CsvWriter writer(output.stream());
  TableStack stack;
  for (const std::string& path : options.inputs) {
    OpenInput input(path, standardInput);
    // Reached without a kind only when "-" is the sole input, which then sets the kind itself.
    if (!table) table = TableKind{*input.kind, input.line->name()};
    checkKind(*table, *input.kind, input.line->name());
    // Compares addresses, not text: a path named twice still gets a single header row.
    if (&path == &options.inputs.front() && table->kind == ResultKind::Activations) {
      writer.writeRow(activationColumns());
    }
    writeTable(table->kind, *input.line, path, writer, stack);
  }
  if (table->kind != ResultKind::Activations) stack.write(writer);
  // Comes last, so an exception from any input or from writing the stack leaves the output
  // uncommitted.
  output.commit();
}

void convertActivationFile(std::istream& input, const std::string& file, std::ostream& output) {
  analysis::LineInput lines(input, file);
  std::string first;
  // An unrecognised first line yields nullopt, which also compares unequal and fails here.
  if (!lines.next(first) || resultKindOf(first) != ResultKind::Activations) {
    lines.failAt(1, "not an activation-level file of velm");
  }
  analysis::CsvWriter writer(output);
  writer.writeRow(activationColumns());
  writeActivationRows(lines, file, writer);
}

// The first line of `input` must have been read already, as OpenInput does.
void writeTable(ResultKind kind, analysis::LineInput& input, const std::string& file,
                analysis::CsvWriter& writer, TableStack& stack) {
  switch (kind) {
    case ResultKind::Activations: writeActivationRows(input, file, writer); break;
    case ResultKind::ReactionTimes: stack.add(file, readRTTable(input)); break;
    case ResultKind::Statistics: stack.add(file, readStatisticsTable(input)); break;
  }
}

}  // namespace velmcsv
