// NamingDetector: applies velm's naming criterion to the phoneme lines of
// one cycle. From position 0 on, every position's winning phoneme must have
// reached the naming threshold, up to and including a position where the
// blank "+" wins. A position without any reported phoneme has its winner
// below the file's minimum, so the criterion can be judged from the file
// only when the threshold is at least that minimum (see judgeable()).
#ifndef VELMPLOT_NAMING_DETECTOR_H_
#define VELMPLOT_NAMING_DETECTOR_H_

#include <map>
#include <string>

namespace velmplot {

class NamingDetector {
 public:
  NamingDetector(double threshold, double minimum);

  // Whether the file's lines decide the criterion at all.
  bool judgeable() const { return threshold_ >= minimum_; }

  // One phoneme line of the current cycle, in file order.
  void addPhoneme(int position, const std::string& unit, double activation);
  // Ends the cycle: true when the criterion held in it.
  bool endCycle();

 private:
  struct Winner {
    std::string unit;
    double activation;
  };
  double threshold_;
  double minimum_;
  std::map<int, Winner> winners_;
};

}  // namespace velmplot

#endif  // VELMPLOT_NAMING_DETECTOR_H_
