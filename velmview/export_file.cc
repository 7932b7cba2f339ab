/*
 * Builds a download wholly in memory from the activation file text that the run already holds. The
 * "acts" format hands that text on unchanged; the other formats read it through a string stream,
 * as the converters would read a file.
 */
#include "velmview/export_file.h"

#include <sstream>

#include "velmcsv/csv_program.h"
#include "velmplot/command_line.h"
#include "velmplot/plot_program.h"

namespace velmview {

namespace {

// "pint.acts" with `extension` instead of its own.
std::string renamed(const std::string& fileName, const std::string& extension) {
  // Only the last dot counts, so "a.b.acts" gives "a.b.csv"; a name without a dot keeps its whole
  // text and gains the extension.
  return fileName.substr(0, fileName.rfind('.')) + extension;
}

}  // namespace

ExportFile exportFile(const StimulusRun& run, const std::string& format) {
  if (format == "acts") return {run.activationFile, "text/plain; charset=utf-8", run.fileName};
  std::istringstream input(run.activationFile);
  if (format == "csv") {
    std::ostringstream output;
    velmcsv::convertActivationFile(input, run.fileName, output);
    return {output.str(), "text/csv; charset=utf-8", renamed(run.fileName, ".csv")};
  }
  // Any format other than "acts" and "csv" ends up here, so the caller must have checked the name,
  // as parseRunRequest does for exports.
  std::string svg = velmplot::drawPlot(input, run.fileName, velmplot::PlotOptions());
  return {svg, "image/svg+xml", renamed(run.fileName, ".svg")};
}

}  // namespace velmview
