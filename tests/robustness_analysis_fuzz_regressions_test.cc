// Inputs the analysis_fuzzer harness (fuzz/) found to crash or hang velmcsv
// or velmplot, cut down to the smallest input that shows the fault, each
// with the answer it must now get.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "velmplot/activation_reader.h"
#include "velmplot/panel_plan.h"
#include "velmplot/svg_plot.h"

namespace velmplot {
namespace {

// The labels of the cycle axis's ticks, in the order drawn.
std::vector<std::string> cycleTicks(const std::string& svg) {
  std::vector<std::string> ticks;
  const std::string anchor = "text-anchor=\"middle\">";
  for (size_t at = svg.find(anchor); at != std::string::npos; at = svg.find(anchor, at)) {
    at += anchor.size();
    std::string label = svg.substr(at, svg.find('<', at) - at);
    if (label != "cycle" && label != "activation") ticks.push_back(label);
  }
  return ticks;
}

// The tick after cycle 2147483647 overflowed a 32-bit counter, which wrapped
// round to a negative cycle and went on drawing ticks until memory ran out.
TEST(AnalysisFuzzRegression, TheLargestCycleEndsTheCycleAxis) {
  std::istringstream in("Cycle2147483647 L0 0.500000 a\n");
  ActivationTrace trace = readActivationTrace(in, "in");
  std::string svg = renderSvg(trace, {planPanel(trace, Layer::Letters, 8, {})}, "in");
  EXPECT_EQ(cycleTicks(svg), (std::vector<std::string>{"2147483646", "2147483647"}));
}

}  // namespace
}  // namespace velmplot
