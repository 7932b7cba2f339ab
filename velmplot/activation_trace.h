// ActivationTrace: the time course recorded in one activation-level file of
// velm, gathered for plotting. Every unit that was reported in some cycle
// has one Series of the cycles in which it was reported (a unit below the
// file's minimum is not in the file, so a series may have gaps). Positional
// layers (letters, phonemes, the rule route's output) also know, for each
// position, which unit won it in the last cycle that reported the position.
#ifndef VELMPLOT_ACTIVATION_TRACE_H_
#define VELMPLOT_ACTIVATION_TRACE_H_

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmplot {

// The layers that get a panel, in the order the file lists them.
enum class Layer { Letters, Orthography, Semantics, Phonology, Rules, Phonemes };
inline constexpr int kLayerCount = 6;

struct Point {
  int cycle;
  int ordinal;  // index of the cycle among the file's cycles, to tell gaps
  double activation;
};

// A position of a positional layer. The rule route has two outputs: its
// phonemes and the body rules' phonemes ("body" slots).
struct Slot {
  bool body = false;
  int position = 0;
  auto operator<=>(const Slot&) const = default;
};

struct Series {
  std::string label;  // as shown in the legend: "cat", "0:c", "body 2:t"
  std::string unit;   // the unit's own text: spelling, pronunciation, character
  std::optional<Slot> slot;  // set in positional layers
  std::vector<Point> points;  // ascending cycles
  double peak = 0;
};

struct LayerTrace {
  std::vector<Series> series;  // in order of first appearance
  std::map<std::string, int> byLabel;
  // Positional layers: the winning series of each slot in the last cycle
  // that reported it; the lowest unit (first line) wins a tie.
  struct Winner {
    int cycle = 0;
    double activation = 0;
    int series = -1;
  };
  std::map<Slot, Winner> winners;
};

struct ActivationTrace {
  std::string stimulus;  // from the feature lines of the first cycle
  std::optional<double> minimum;    // "; Minimum activation level reported: "
  std::optional<double> threshold;  // "; Naming threshold: "
  std::vector<int> cycles;          // every cycle of the file, ascending
  std::array<LayerTrace, kLayerCount> layers;
  // The first cycle that met the naming criterion, when the file shows it.
  std::optional<int> namedCycle;

  const LayerTrace& layer(Layer which) const { return layers[static_cast<int>(which)]; }
  LayerTrace& layer(Layer which) { return layers[static_cast<int>(which)]; }
};

}  // namespace velmplot

#endif  // VELMPLOT_ACTIVATION_TRACE_H_
