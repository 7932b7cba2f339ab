#include "velmcsv/csv_program.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "analysis/output_target.h"
#include "velmcsv/activation_table.h"
#include "velmcsv/csv_writer.h"
#include "velmcsv/error.h"
#include "analysis/line_input.h"
#include "velmcsv/result_kind.h"
#include "velmcsv/rt_table.h"
#include "velmcsv/statistics_table.h"

namespace velmcsv {
namespace {

void convert(analysis::LineInput& input, const CsvOptions& options) {
  std::string first;
  std::optional<ResultKind> kind;
  if (input.next(first)) kind = resultKindOf(first);
  if (!kind) {
    input.failAt(1, "not a result file of velm (its first line must name an activation-level, "
                    "reaction-time or statistics file)");
  }
  analysis::OutputTarget output(options.output, options.force, options.input);
  CsvWriter writer(output.stream());
  switch (*kind) {
    case ResultKind::Activations: writeActivationTable(input, writer); break;
    case ResultKind::ReactionTimes: writeRTTable(input, writer); break;
    case ResultKind::Statistics: writeStatisticsTable(input, writer); break;
  }
  output.commit();
}

}  // namespace

void runConversion(const CsvOptions& options, std::istream& standardInput) {
  if (options.input == "-") {
    analysis::LineInput input(standardInput, "standard input");
    return convert(input, options);
  }
  std::ifstream file(options.input, std::ios::binary);
  if (!file) throw Error("Cannot open " + options.input + ": " + std::strerror(errno));
  analysis::LineInput input(file, options.input);
  convert(input, options);
}

}  // namespace velmcsv
