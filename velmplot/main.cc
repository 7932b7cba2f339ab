// velmplot: draws an activation-level file of velm as an SVG image.
#include <iostream>

#include "analysis/version.h"
#include "velmplot/command_line.h"
#include "velmplot/error.h"
#include "velmplot/plot_program.h"

// Help and version must return before runPlot, because parseArguments leaves the input name empty
// when either is set. Both kinds of error end in status 1, and a usage error adds the hint about
// --help.
int main(int argc, char** argv) {
  try {
    velmplot::PlotOptions options = velmplot::parseArguments(argc, argv);
    if (options.help) {
      std::cout << velmplot::usageText();
      return 0;
    }
    if (options.version) {
      std::cout << analysis::versionLine("velmplot");
      return 0;
    }
    velmplot::runPlot(options, std::cin);
    return 0;
  } catch (const velmplot::UsageError& error) {
    std::cerr << "velmplot: " << error.what() << "\nTry 'velmplot --help'.\n";
  } catch (const velmplot::Error& error) {
    std::cerr << "velmplot: " << error.what() << "\n";
  }
  return 1;
}
