// SeriesCollector: the activations of one run as a time series per unit,
// cycle by cycle, with the filtering of the activation file: a unit is in a
// cycle when the file reports it there (at or above the minimum). A unit's
// series runs from the first to the last cycle that reports it, with 0 in
// the cycles between that do not.
#ifndef VELMVIEW_SERIES_COLLECTOR_H_
#define VELMVIEW_SERIES_COLLECTOR_H_

#include <map>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace velm {
class Model;
}

namespace velmview {

class SeriesCollector {
 public:
  explicit SeriesCollector(float minimum) : minimum_(minimum) {}

  // Adds the cycle `model` has just run as the next cycle.
  void addCycle(const velm::Model& model);
  int cycleCount() const { return cycles_; }

  // The "layers" and "series" of the run's answer. `model` names the units.
  nlohmann::json layers(const velm::Model& model) const;
  nlohmann::json series(const velm::Model& model) const;

 private:
  // The layers in the order of the answer.
  enum Layer { Letters, Orthlex, Semantics, Phonlex, Phonemes, GPC, GPCBody };
  // Layer, position (-1 for the lexicons and semantics) and unit: a letter
  // or phoneme index, an entry or semantic unit index, or a GPC phoneme.
  using Key = std::tuple<int, int, int>;
  struct Series {
    int first = 0;
    std::vector<float> values;
  };

  void add(Layer layer, int position, int unit, float activation);

  float minimum_;
  int cycles_ = 0;
  std::map<Key, Series> series_;
};

}  // namespace velmview

#endif  // VELMVIEW_SERIES_COLLECTOR_H_
