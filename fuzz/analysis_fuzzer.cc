// Fuzzes the readers of velmcsv and velmplot on one input: velmcsv tells its
// kind by the first line and writes its table; velmplot reads it as an
// activation-level file and draws every layer it reports. Faults of the
// input raise analysis::Error, which is the expected outcome.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/csv_writer.h"
#include "analysis/error.h"
#include "analysis/line_input.h"
#include "velmcsv/csv_program.h"
#include "velmcsv/result_kind.h"
#include "velmcsv/table_stack.h"
#include "velmplot/activation_reader.h"
#include "velmplot/panel_plan.h"
#include "velmplot/svg_plot.h"

namespace {

void convertToCsv(const std::string& text) {
  std::istringstream in(text);
  analysis::LineInput input(in, "input");
  std::string first;
  if (!input.next(first)) return;
  std::optional<velmcsv::ResultKind> kind = velmcsv::resultKindOf(first);
  if (!kind) return;
  std::ostringstream out;
  analysis::CsvWriter writer(out);
  velmcsv::TableStack stack;
  velmcsv::writeTable(*kind, input, "input", writer, stack);
  stack.write(writer);
}

void drawPlot(const std::string& text) {
  std::istringstream in(text);
  velmplot::ActivationTrace trace = velmplot::readActivationTrace(in, "input");
  std::vector<velmplot::PanelPlan> panels;
  for (velmplot::Layer layer : velmplot::layersInTrace(trace)) {
    panels.push_back(velmplot::planPanel(trace, layer, 3, {"cat", "0:k"}));
  }
  velmplot::renderSvg(trace, panels, "input");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    convertToCsv(text);
  } catch (const analysis::Error&) {
  }
  try {
    drawPlot(text);
  } catch (const analysis::Error&) {
  }
  return 0;
}
