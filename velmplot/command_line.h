// The command line of velmplot: `velmplot [OPTION]... FILE`, parsed into one
// PlotOptions record.
#ifndef VELMPLOT_COMMAND_LINE_H_
#define VELMPLOT_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "velmplot/activation_trace.h"

namespace velmplot {

struct PlotOptions {
  std::string input;   // "-" is standard input
  std::string output;  // empty: derived from the input (see outputPath)
  std::vector<Layer> layers;  // empty: every layer the file reports
  int entries = 8;
  std::vector<std::string> shown;
  bool force = false;
  bool help = false;
  bool version = false;
};

// Throws UsageError naming the faulty argument.
PlotOptions parseArguments(int argc, const char* const* argv);

// The output path: as given, standard output for standard input, else the
// input with its extension replaced by ".svg" ("cat.velm/cat.acts" gives
// "cat.velm/cat.svg").
std::string outputPath(const PlotOptions& options);

const std::string& usageText();

}  // namespace velmplot

#endif  // VELMPLOT_COMMAND_LINE_H_
