// renderSvg: draws the panels as one self-contained SVG document (no
// scripts, fonts or style sheets from outside). Each panel is a
// <g class="panel"> with its title, axes (cycle against activation 0 to 1),
// one <g class="series"> per line (one polyline per run of cycles in which
// the unit was reported) and a <g class="legend"> with one
// <g class="legend-entry"> per line. When the trace knows the naming cycle
// each panel marks it with a <g class="named-mark">; the phoneme panel
// also draws the naming threshold.
#ifndef VELMPLOT_SVG_PLOT_H_
#define VELMPLOT_SVG_PLOT_H_

#include <string>
#include <vector>

#include "velmplot/activation_trace.h"
#include "velmplot/panel_plan.h"

namespace velmplot {

// `source` names the input file in the subtitle.
std::string renderSvg(const ActivationTrace& trace, const std::vector<PanelPlan>& panels,
                      const std::string& source);

}  // namespace velmplot

#endif  // VELMPLOT_SVG_PLOT_H_
