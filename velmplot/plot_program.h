// runPlot: the work of velmplot once its options are read: read the
// activation-level file, choose the lines of each panel, write the SVG.
#ifndef VELMPLOT_PLOT_PROGRAM_H_
#define VELMPLOT_PLOT_PROGRAM_H_

#include <istream>
#include <string>

#include "velmplot/command_line.h"

namespace velmplot {

// `standardInput` is read when the input is "-". Throws Error.
void runPlot(const PlotOptions& options, std::istream& standardInput);

// The SVG document velmplot draws of the activation-level file read from
// `input`, which error messages and the image call `name`, with the panels
// of `options` (its input and output are not read). Throws Error.
std::string drawPlot(std::istream& input, const std::string& name, const PlotOptions& options);

}  // namespace velmplot

#endif  // VELMPLOT_PLOT_PROGRAM_H_
