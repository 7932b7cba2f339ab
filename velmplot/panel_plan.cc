/*
 * Chooses the series a panel draws and maps layers to their names and titles. planPanel gathers
 * the candidates of one layer, cuts them to the highest peaks and then appends the units asked for
 * by name. The lines are pointers into the trace, and they also serve as identities when a series
 * is looked up among those chosen.
 */
#include "velmplot/panel_plan.h"

#include <algorithm>

namespace velmplot {
namespace {

struct LayerNames {
  Layer layer;
  const char* name;
  const char* title;
};

// Rows must follow the order of the Layer enumeration, since layerName and layerTitle use the
// enumerator's value as the index.
constexpr LayerNames kLayerNames[kLayerCount] = {
    {Layer::Letters, "letters", "Letter layer (winning letter per position)"},
    {Layer::Orthography, "orth", "Orthographic lexicon (most active entries)"},
    {Layer::Semantics, "sem", "Semantic layer (most active units)"},
    {Layer::Phonology, "phon", "Phonological lexicon (most active entries)"},
    {Layer::Rules, "gpc", "GPC route output (phoneme per position)"},
    {Layer::Phonemes, "phonemes", "Phoneme layer (winning phoneme per position)"},
};

bool isPositional(Layer layer) {
  return layer == Layer::Letters || layer == Layer::Rules || layer == Layer::Phonemes;
}

// The candidates before the limit: each slot's winner, in slot order, or
// every entry in order of first appearance.
std::vector<const Series*> candidates(const LayerTrace& trace, Layer layer) {
  std::vector<const Series*> lines;
  if (isPositional(layer)) {
    for (const auto& [slot, winner] : trace.winners) lines.push_back(&trace.series[winner.series]);
  } else {
    for (const Series& series : trace.series) lines.push_back(&series);
  }
  return lines;
}

// Keeps the `entries` lines of highest peak; positional panels keep their
// slot order, the others are ordered by peak.
void limit(std::vector<const Series*>& lines, int entries, bool keepOrder) {
  std::vector<const Series*> byPeak = lines;
  // Being stable, the sort leaves equal peaks in their earlier order, which decides who stays when
  // the limit falls between them.
  std::stable_sort(byPeak.begin(), byPeak.end(),
                   [](const Series* a, const Series* b) { return a->peak > b->peak; });
  if (static_cast<int>(byPeak.size()) > entries) byPeak.resize(entries);
  if (!keepOrder) {
    lines = byPeak;
    return;
  }
  // Removing what missed the cut, instead of taking over byPeak, preserves the slot order. With
  // peaks 0.9, 0.2 and 0.7 and a limit of 2, the first and third lines stay in place.
  std::erase_if(lines, [&](const Series* line) {
    return std::find(byPeak.begin(), byPeak.end(), line) == byPeak.end();
  });
}

}  // namespace

const char* layerName(Layer layer) { return kLayerNames[static_cast<int>(layer)].name; }
const char* layerTitle(Layer layer) { return kLayerNames[static_cast<int>(layer)].title; }

std::optional<Layer> layerNamed(const std::string& name) {
  for (const LayerNames& names : kLayerNames) {
    if (name == names.name) return names.layer;
  }
  return std::nullopt;
}

std::vector<Layer> layersInTrace(const ActivationTrace& trace) {
  std::vector<Layer> layers;
  for (const LayerNames& names : kLayerNames) {
    if (!trace.layer(names.layer).series.empty()) layers.push_back(names.layer);
  }
  return layers;
}

PanelPlan planPanel(const ActivationTrace& trace, Layer layer, int entries,
                    const std::vector<std::string>& shown) {
  const LayerTrace& layerTrace = trace.layer(layer);
  PanelPlan plan{layer, candidates(layerTrace, layer)};
  limit(plan.lines, entries, isPositional(layer));
  // These come after the limit, so a panel can hold more than `entries` lines. In a positional
  // layer a bare "c" matches that unit in every slot, while "0:c" matches a single one.
  for (const Series& series : layerTrace.series) {
    bool named = std::find(shown.begin(), shown.end(), series.label) != shown.end() ||
                 std::find(shown.begin(), shown.end(), series.unit) != shown.end();
    if (named && std::find(plan.lines.begin(), plan.lines.end(), &series) == plan.lines.end()) {
      plan.lines.push_back(&series);
    }
  }
  return plan;
}

}  // namespace velmplot
