/*
 * Keeps the strongest phoneme of each position until endCycle judges them and empties the map, so
 * a cycle must be closed before phonemes of the next are added.
 */
#include "velmplot/naming_detector.h"

namespace velmplot {

NamingDetector::NamingDetector(double threshold, double minimum)
    : threshold_(threshold), minimum_(minimum) {}

void NamingDetector::addPhoneme(int position, const std::string& unit, double activation) {
  auto [it, added] = winners_.try_emplace(position, Winner{unit, activation});
  // The strict comparison leaves a tie to the line read first.
  if (!added && activation > it->second.activation) it->second = Winner{unit, activation};
}

bool NamingDetector::endCycle() {
  bool named = false;
  if (judgeable()) {
    for (int p = 0;; ++p) {
      auto it = winners_.find(p);
      if (it == winners_.end() || it->second.activation < threshold_) break;
      if (it->second.unit == "+") {
        named = true;
        break;
      }
    }
  }
  winners_.clear();
  return named;
}

}  // namespace velmplot
