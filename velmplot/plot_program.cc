/*
 * Runs the whole plot, from opening the input to committing the finished image. runPlot picks the
 * stream and leaves the drawing to drawPlot, which reads the trace, plans the panels, checks the
 * --show names and renders. drawPlot touches neither files nor standard streams itself.
 */
#include "velmplot/plot_program.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "analysis/output_target.h"
#include "velmplot/activation_reader.h"
#include "velmplot/error.h"
#include "velmplot/panel_plan.h"
#include "velmplot/svg_plot.h"

namespace velmplot {
namespace {

// A name asked for with --show must name some unit of a drawn panel, so
// that a misspelt name does not pass unnoticed.
void checkShown(const PlotOptions& options, const std::vector<PanelPlan>& panels,
                const ActivationTrace& trace) {
  for (const std::string& name : options.shown) {
    bool found = false;
    for (const PanelPlan& panel : panels) {
      for (const Series& series : trace.layer(panel.layer).series) {
        // The same label or unit test as in planPanel, so a name that passes here has a line in
        // some panel.
        found = found || series.label == name || series.unit == name;
      }
    }
    if (!found) throw Error("--show " + name + ": no such unit in the panels drawn");
  }
}

}  // namespace

void runPlot(const PlotOptions& options, std::istream& standardInput) {
  std::string svg;
  if (options.input == "-") {
    svg = drawPlot(standardInput, "standard input", options);
  } else {
    std::ifstream file(options.input, std::ios::binary);
    if (!file) throw Error("Cannot open " + options.input + ": " + std::strerror(errno));
    svg = drawPlot(file, options.input, options);
  }

  // The image is already complete as a string here, so a failure to read or draw the input is
  // raised before the output target is made.
  analysis::OutputTarget output(outputPath(options), options.force, {options.input});
  output.stream() << svg;
  output.commit();
}

std::string drawPlot(std::istream& input, const std::string& name, const PlotOptions& options) {
  ActivationTrace trace = readActivationTrace(input, name);
  // Layers asked for are drawn in the order given, even when they have no units.
  std::vector<Layer> layers = options.layers.empty() ? layersInTrace(trace) : options.layers;
  std::vector<PanelPlan> panels;
  for (Layer layer : layers) panels.push_back(planPanel(trace, layer, options.entries, options.shown));
  checkShown(options, panels, trace);
  return renderSvg(trace, panels, name);
}

}  // namespace velmplot
