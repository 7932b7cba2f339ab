// runPlot: the work of velmplot once its options are read: read the
// activation-level file, choose the lines of each panel, write the SVG.
#ifndef VELMPLOT_PLOT_PROGRAM_H_
#define VELMPLOT_PLOT_PROGRAM_H_

#include <istream>

#include "velmplot/command_line.h"

namespace velmplot {

// `standardInput` is read when the input is "-". Throws Error.
void runPlot(const PlotOptions& options, std::istream& standardInput);

}  // namespace velmplot

#endif  // VELMPLOT_PLOT_PROGRAM_H_
