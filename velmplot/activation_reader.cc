/*
 * Reads velm's activation lines one by one and gathers them into an ActivationTrace.
 * readActivationTrace feeds each line to a TraceBuilder, which splits it at spaces, moves on to
 * the line's cycle and passes it to a reader chosen by its tag. Those readers add points to the
 * series of one layer and, in positional layers, update the winner of the slot. Phoneme lines also
 * go to a NamingDetector, which is asked for its verdict whenever a cycle closes. The trace is
 * complete only after finish(), which closes the last cycle.
 */
#include "velmplot/activation_reader.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/excerpt.h"
#include "analysis/line_input.h"
#include "velmplot/error.h"
#include "velmplot/naming_detector.h"

namespace velmplot {
namespace {

// Each single space separates, so two spaces in a row give an empty field: "a  b" becomes "a", ""
// and "b". The result has at least one field, and its views point into the caller's line.
std::vector<std::string_view> splitAtSpaces(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    size_t space = line.find(' ');
    fields.push_back(line.substr(0, space));
    if (space == std::string_view::npos) return fields;
    line.remove_prefix(space + 1);
  }
}

// The parse must use up the whole text, so "12x" is refused, as is a number too large for an int.
// from_chars accepts a minus sign, hence the separate test for negative values.
std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

// from_chars also accepts "inf" and "nan"; the isfinite test keeps them out of the trace, where
// they would upset comparisons and coordinates.
std::optional<double> realNumber(std::string_view text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The number after `prefix` when `text` is the prefix and digits only.
std::optional<int> numberAfter(std::string_view text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
  return wholeNumber(text.substr(prefix.size()));
}

bool isTotalTag(std::string_view tag) {
  for (const char* total : {"TL", "TO", "TSEM", "TP", "TGPC", "TGPCR", "TPh"}) {
    if (tag == total) return true;
  }
  return false;
}

// Holds the state of one read: the trace so far, whose last cycle is the current one, and the
// detector for that cycle. Call readLine for every line in file order, then finish once.
class TraceBuilder {
 public:
  // The input must outlive the builder; it names the file and line in
  // messages.
  explicit TraceBuilder(const analysis::LineInput& input) : input_(input) {}

  void readLine(std::string_view line) {
    if (line.empty()) return;
    if (line.front() == ';') return readComment(line);
    std::vector<std::string_view> fields = splitAtSpaces(line);
    // A cycle tag with nothing after it does not qualify here and ends in the failure below.
    if (std::optional<int> cycle = numberAfter(fields[0], "Cycle"); cycle && fields.size() >= 2) {
      startCycle(*cycle);
      return readCycleLine(fields);
    }
    if (fields.size() == 3 && isTotalTag(fields[0])) {
      std::optional<int> cycle = numberAfter(fields[1], "Cycle");
      // The total's value is checked but not stored. The line still counts its cycle, so a cycle
      // that has only total lines takes an ordinal and shows as a gap in the series.
      if (cycle && realNumber(fields[2])) return startCycle(*cycle);
    }
    fail("not a line of an activation-level file: " + analysis::excerpt(line));
  }

  ActivationTrace finish() {
    if (trace_.cycles.empty()) throw Error(input_.name() + ": no cycle lines in the file");
    // No later cycle follows to close the last one, so without this call a naming in the final
    // cycle would be missed.
    endCycle();
    return std::move(trace_);
  }

 private:
  [[noreturn]] void fail(const std::string& message) const { input_.fail(message); }

  void readComment(std::string_view line) {
    constexpr std::string_view kMinimum = "; Minimum activation level reported: ";
    constexpr std::string_view kThreshold = "; Naming threshold: ";
    if (line.substr(0, kMinimum.size()) == kMinimum) {
      trace_.minimum = realNumber(line.substr(kMinimum.size()));
    } else if (line.substr(0, kThreshold.size()) == kThreshold) {
      trace_.threshold = realNumber(line.substr(kThreshold.size()));
    }
  }

  // Lines of the current cycle change nothing, a lower number is an error, and a higher one closes
  // the current cycle. Numbers may be skipped: going from 3 to 7 is accepted.
  void startCycle(int cycle) {
    if (!trace_.cycles.empty()) {
      int current = trace_.cycles.back();
      if (cycle == current) return;
      if (cycle < current) {
        fail("cycle " + std::to_string(cycle) + " after cycle " + std::to_string(current));
      }
      // This has to precede the push_back, because endCycle records the last element of cycles as
      // the named cycle.
      endCycle();
    }
    trace_.cycles.push_back(cycle);
  }

  void endCycle() {
    NamingDetector* detector = naming();
    // The detector is asked in every cycle, even after a naming was found, because its endCycle
    // also clears the winners for the next cycle.
    if (detector && detector->endCycle() && !trace_.namedCycle) {
      trace_.namedCycle = trace_.cycles.back();
    }
  }

  // The detector starts once the header has given minimum and threshold.
  NamingDetector* naming() {
    // Once built, the detector keeps its two values; a later header comment changes the trace but
    // not the detector. Until both values are known the result is null, and callers skip the
    // detector.
    if (!naming_ && trace_.minimum && trace_.threshold) {
      naming_ = std::make_unique<NamingDetector>(*trace_.threshold, *trace_.minimum);
    }
    return naming_.get();
  }

  void readCycleLine(const std::vector<std::string_view>& fields) {
    std::string_view tag = fields[1];
    if (tag == "GPCRoute") return;
    if (numberAfter(tag, "VF")) return readFeatureLine(fields);
    if (tag == "Orth") return readEntry(Layer::Orthography, fields);
    if (tag == "SEM") return readEntry(Layer::Semantics, fields);
    if (tag == "Phon") return readEntry(Layer::Phonology, fields);
    // numberAfter wants nothing but digits after the prefix, so "GPCR3" cannot pass as "GPC" and
    // "Phon" cannot pass as "P".
    if (auto p = numberAfter(tag, "L")) return readUnit(Layer::Letters, Slot{false, *p}, fields);
    if (auto p = numberAfter(tag, "GPCR")) return readUnit(Layer::Rules, Slot{true, *p}, fields);
    if (auto p = numberAfter(tag, "GPC")) return readUnit(Layer::Rules, Slot{false, *p}, fields);
    if (auto p = numberAfter(tag, "P")) return readUnit(Layer::Phonemes, Slot{false, *p}, fields);
    fail("unknown kind of cycle line: " + analysis::excerpt(tag));
  }

  // The stimulus is spelt by the feature lines of the first cycle, up to the
  // first blank position.
  void readFeatureLine(const std::vector<std::string_view>& fields) {
    if (fields.size() != 4 || fields[2].find_first_not_of("01") != std::string_view::npos ||
        fields[3].size() != 1) {
      fail("a feature line needs its features and one character");
    }
    if (trace_.cycles.size() == 1 && !stimulusEnded_) {
      if (fields[3] == "+") {
        stimulusEnded_ = true;
      } else {
        trace_.stimulus += fields[3];
      }
    }
  }

  // Orth, SEM and Phon lines: the text is everything after the activation.
  void readEntry(Layer layer, const std::vector<std::string_view>& fields) {
    if (fields.size() < 4) fail("a lexical line needs an activation and a text");
    std::string text(fields[3]);
    // Putting single spaces back between the fields restores the text exactly, since splitting had
    // kept empty fields for repeated spaces.
    for (size_t i = 4; i < fields.size(); ++i) {
      text += ' ';
      text += fields[i];
    }
    addPoint(layer, text, text, std::nullopt, activationOf(fields[2]));
  }

  void readUnit(Layer layer, Slot slot, const std::vector<std::string_view>& fields) {
    if (fields.size() != 4 || fields[3].size() != 1) {
      fail("a positional line needs an activation and one character");
    }
    std::string unit(fields[3]);
    std::string label = (slot.body ? "body " : "") + std::to_string(slot.position) + ":" + unit;
    double activation = activationOf(fields[2]);
    int series = addPoint(layer, label, unit, slot, activation);
    LayerTrace::Winner& winner = trace_.layer(layer).winners[slot];
    int cycle = trace_.cycles.back();
    // A first report or a new cycle replaces the winner even with a lower activation: 0.9 in cycle
    // 5 gives way to 0.4 in cycle 6. Within a cycle only a strictly higher activation does, so the
    // earlier line keeps a tie.
    if (winner.series < 0 || winner.cycle != cycle || activation > winner.activation) {
      winner = LayerTrace::Winner{cycle, activation, series};
    }
    if (layer == Layer::Phonemes) {
      if (NamingDetector* detector = naming()) detector->addPhoneme(slot.position, unit, activation);
    }
  }

  double activationOf(std::string_view text) const {
    std::optional<double> value = realNumber(text);
    if (!value) fail("not an activation: " + analysis::excerpt(text));
    return *value;
  }

  // Adds the activation to the unit's series. Two entries of a lexicon can
  // print the same text (in SEPARATE mode, a pronunciation without a
  // spelling appears as "pron()" for each); the second of a cycle becomes
  // "text #2", and so on.
  int addPoint(Layer layer, const std::string& label, const std::string& unit,
               std::optional<Slot> slot, double activation) {
    LayerTrace& trace = trace_.layer(layer);
    int ordinal = static_cast<int>(trace_.cycles.size()) - 1;
    for (int copy = 1;; ++copy) {
      std::string name = copy == 1 ? label : label + " #" + std::to_string(copy);
      // The index stored for a new label is the size of series before the push_back below, so the
      // two must stay together.
      auto [it, added] = trace.byLabel.try_emplace(name, static_cast<int>(trace.series.size()));
      if (added) trace.series.push_back(Series{name, unit, slot, {}, 0});
      Series& series = trace.series[it->second];
      // A point with this ordinal means the label was already used in this cycle. A second "cat"
      // line therefore moves on to "cat #2", which is the same series that second lines of earlier
      // cycles went to.
      if (!series.points.empty() && series.points.back().ordinal == ordinal) continue;
      series.points.push_back(Point{trace_.cycles.back(), ordinal, activation});
      if (activation > series.peak) series.peak = activation;
      return it->second;
    }
  }

  const analysis::LineInput& input_;
  bool stimulusEnded_ = false;
  ActivationTrace trace_;
  std::unique_ptr<NamingDetector> naming_;
};

}  // namespace

ActivationTrace readActivationTrace(std::istream& input, const std::string& name) {
  analysis::LineInput lines(input, name);
  TraceBuilder builder(lines);
  // The views made while reading a line end with it; whatever the trace keeps has been copied into
  // strings.
  for (std::string line; lines.next(line);) builder.readLine(line);
  return builder.finish();
}

}  // namespace velmplot
