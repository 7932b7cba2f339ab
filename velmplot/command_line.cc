/*
 * Turns the argument list into a PlotOptions record and derives the output path from it.
 * parseArguments walks the arguments once, collecting file names apart from options, and checks
 * the number of files only at the end. Values are converted as they are met, by entryCount and
 * layerList, so the first faulty argument is the one reported. outputPath is a separate step that
 * needs the input name already set.
 */
#include "velmplot/command_line.h"

#include <charconv>

#include "velmplot/error.h"
#include "velmplot/panel_plan.h"

namespace velmplot {
namespace {

// Splits "--name=value" into its two parts; other arguments keep no value.
struct Argument {
  std::string name;
  std::string value;
  bool hasValue = false;
};

// Only the first equals sign divides, so "--show=a=b" has the value "a=b". Short options are not
// split: "-o=x" stays whole and is then refused as unknown.
Argument splitArgument(const std::string& text) {
  size_t equals = text.find('=');
  if (text.rfind("--", 0) != 0 || equals == std::string::npos) return {text, "", false};
  return {text.substr(0, equals), text.substr(equals + 1), true};
}

int entryCount(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
    throw UsageError("--entries needs a whole number of at least 1, not '" + text + "'");
  }
  return value;
}

// Layers keep the order given, repeats included. An empty item, as in "letters,,orth", matches no
// layer and is refused.
std::vector<Layer> layerList(const std::string& text) {
  std::vector<Layer> layers;
  size_t begin = 0;
  for (;;) {
    size_t comma = text.find(',', begin);
    // Without a further comma the count is still far larger than what remains, so substr takes
    // everything to the end.
    std::string name = text.substr(begin, comma - begin);
    std::optional<Layer> layer = layerNamed(name);
    if (!layer) {
      throw UsageError("--layers: unknown layer '" + name +
                       "' (choose from letters, orth, sem, phon, gpc, phonemes)");
    }
    layers.push_back(*layer);
    if (comma == std::string::npos) return layers;
    begin = comma + 1;
  }
}

}  // namespace

PlotOptions parseArguments(int argc, const char* const* argv) {
  PlotOptions options;
  bool optionsEnded = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string text = argv[i];
    // A lone "-" counts as a file name, standing for standard input, and after "--" every argument
    // does, even one that begins with a dash.
    if (optionsEnded || text == "-" || text.empty() || text[0] != '-') {
      files.push_back(text);
      continue;
    }
    if (text == "--") {
      optionsEnded = true;
      continue;
    }
    Argument argument = splitArgument(text);
    const std::string& name = argument.name;
    auto value = [&]() -> std::string {
      if (argument.hasValue) return argument.value;
      if (i + 1 >= argc) throw UsageError("option " + name + " needs a value");
      // Advancing i keeps the loop from reading the value as an argument of its own. Whatever
      // comes next is taken, so "-o -f" sets the output to "-f".
      return argv[++i];
    };
    if (name == "-h" || name == "--help") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "-f" || name == "--force") {
      options.force = true;
    } else if (name == "-o" || name == "--output") {
      options.output = value();
      if (options.output.empty()) throw UsageError("option " + name + " needs a path");
    } else if (name == "-l" || name == "--layers") {
      options.layers = layerList(value());
    } else if (name == "-n" || name == "--entries") {
      options.entries = entryCount(value());
    } else if (name == "-s" || name == "--show") {
      // Each --show adds a name, whereas a repeated -o, -l or -n replaces the earlier value.
      options.shown.push_back(value());
    } else {
      throw UsageError("unknown option " + text);
    }
  }
  // Help and version need no file, so they return before the count. An unknown option among the
  // arguments has still raised its error by then.
  if (options.help || options.version) return options;
  if (files.size() != 1) {
    throw UsageError(files.empty() ? "no activation-level file named"
                                   : "more than one file named: " + files[1]);
  }
  options.input = files[0];
  return options;
}

std::string outputPath(const PlotOptions& options) {
  if (!options.output.empty()) return options.output;
  if (options.input == "-") return "-";
  size_t slash = options.input.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = options.input.rfind('.');
  // A dot counts as the start of an extension only inside the file name and not as its first
  // character. "cat.velm/acts" gives "cat.velm/acts.svg", and ".acts" gives ".acts.svg".
  if (dot == std::string::npos || dot <= nameStart) return options.input + ".svg";
  return options.input.substr(0, dot) + ".svg";
}

const std::string& usageText() {
  static const std::string text =
      "Usage: velmplot [OPTION]... FILE\n"
      "Draws an activation-level file of velm (written with -a) as an SVG image:\n"
      "one panel per layer, activation from 0 to 1 against the cycle, with the\n"
      "cycle at which the stimulus was named marked. FILE - reads standard input.\n"
      "\n"
      "  -o, --output PATH   write the image to PATH (- for standard output);\n"
      "                      default: FILE with the extension .svg, or standard\n"
      "                      output when reading standard input\n"
      "  -l, --layers LIST   the panels, comma-separated, from letters, orth, sem,\n"
      "                      phon, gpc, phonemes; default: every layer in the file\n"
      "  -n, --entries N     at most N lines per panel (default 8): the winning unit\n"
      "                      of each position, or the most active entries\n"
      "  -s, --show NAME     always draw the unit NAME: a spelling, pronunciation,\n"
      "                      semantic unit, letter or phoneme (P:X for position P\n"
      "                      only); may be repeated\n"
      "  -f, --force         replace PATH if it exists\n"
      "  -h, --help          show this help and exit\n"
      "      --version       show the version and exit\n";
  return text;
}

}  // namespace velmplot
