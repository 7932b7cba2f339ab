// PanelPlan: which lines one panel of the plot draws. Letters, phonemes and
// the rule route's output show the winning unit of each position; the
// lexicons and the semantic layer their most active entries (by peak
// activation). Units asked for by name are drawn in addition.
#ifndef VELMPLOT_PANEL_PLAN_H_
#define VELMPLOT_PANEL_PLAN_H_

#include <optional>
#include <string>
#include <vector>

#include "velmplot/activation_trace.h"

namespace velmplot {

struct PanelPlan {
  Layer layer;
  std::vector<const Series*> lines;  // in legend order; point into the trace
};

// The name used on the command line ("letters", "orth", "sem", "phon",
// "gpc", "phonemes") and the panel's title.
const char* layerName(Layer layer);
const char* layerTitle(Layer layer);
std::optional<Layer> layerNamed(const std::string& name);

// The layers with at least one reported unit, in file order.
std::vector<Layer> layersInTrace(const ActivationTrace& trace);

// At most `entries` lines chosen as above, then every unit of the layer
// whose label ("0:c", "cat") or unit text ("c", "cat") is one of `shown`.
// The trace must outlive the plan.
PanelPlan planPanel(const ActivationTrace& trace, Layer layer, int entries,
                    const std::vector<std::string>& shown);

}  // namespace velmplot

#endif  // VELMPLOT_PANEL_PLAN_H_
