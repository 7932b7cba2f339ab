// The units of each layer that an activation-level file reports in a cycle:
// those at or above the minimum, in the order the file lists them. The
// activation writer writes them; velmview collects them as time series.
// Each function calls `visit` once per reported unit and reads the Model
// only.
#ifndef VELM_RESULTS_REPORTED_UNITS_H_
#define VELM_RESULTS_REPORTED_UNITS_H_

#include <span>

#include "network/model.h"
#include "results/reported_activations.h"

namespace velm {

// visit(position, unit, activation) for a layer of letters or phonemes,
// position by position.
template <typename Visit>
void forEachReportedPositionalUnit(const PositionalLayer& layer, float minimum, Visit visit) {
  // The rows lie one after the other: scanned as one, in blocks across rows.
  const int units = layer.units();
  if (layer.positions() <= 0 || units <= 0) return;
  std::span<const float> all(layer.activationRow(0),
                             static_cast<size_t>(layer.positions()) * static_cast<size_t>(units));
  forEachReported(all, minimum, [&](int k, float a) { visit(k / units, k % units, a); });
}

// visit(position, letter, activation).
template <typename Visit>
void forEachReportedLetter(const Model& model, float minimum, Visit visit) {
  forEachReportedPositionalUnit(model.letterLayer(), minimum, visit);
}

// visit(i, activations[i]) for the reported activations of a layer whose
// non-zero ones are `nonZero`, ascending. With a minimum above 0 every
// reported activation is non-zero, so walking the list (a few entries in a
// cycle) finds the same ones in the same order as scanning the layer.
template <typename Visit>
void forEachReportedListed(std::span<const float> activations, std::span<const int> nonZero,
                           float minimum, Visit visit) {
  if (!(minimum > 0.0f)) {
    forEachReported(activations, minimum, visit);
    return;
  }
  for (int i : nonZero) {
    const float a = activations[i];
    if (a >= minimum) visit(i, a);
  }
}

// visit(entry, activation).
template <typename Visit>
void forEachReportedOrthographicEntry(const Model& model, float minimum, Visit visit) {
  const Lexicon& lexicon = model.orthographicLexicon();
  forEachReportedListed(lexicon.activations(), lexicon.nonZeroEntries(), minimum, visit);
}

// visit(unit, activation); none without a semantic layer.
template <typename Visit>
void forEachReportedSemanticUnit(const Model& model, float minimum, Visit visit) {
  if (const SemanticLayer* semantics = model.semanticLayer()) {
    forEachReportedListed(semantics->activations(), semantics->nonZeroUnits(), minimum, visit);
  }
}

// visit(entry, activation).
template <typename Visit>
void forEachReportedPhonologicalEntry(const Model& model, float minimum, Visit visit) {
  const Lexicon& lexicon = model.phonologicalLexicon();
  forEachReportedListed(lexicon.activations(), lexicon.nonZeroEntries(), minimum, visit);
}

// visit(index, activation) for the indices below `count` whose
// activation(index) is reported.
template <typename Activation, typename Visit>
void forEachReportedIndex(int count, Activation activation, float minimum, Visit visit) {
  for (int i = 0; i < count; ++i) {
    float a = activation(i);
    if (a >= minimum) visit(i, a);
  }
}

// visit(index, activation) for the rule route's output phonemes.
template <typename Visit>
void forEachReportedGPCOutput(const Model& model, float minimum, Visit visit) {
  const GPCRoute& route = model.gpcRoute();
  forEachReportedIndex(route.outputLength(), [&](int i) { return route.outputActivation(i); },
                       minimum, visit);
}

// visit(index, activation) for the body rules' output phonemes; the
// position of index i is route.bodyStart() + i.
template <typename Visit>
void forEachReportedGPCBodyOutput(const Model& model, float minimum, Visit visit) {
  const GPCRoute& route = model.gpcRoute();
  forEachReportedIndex(route.bodyOutputLength(), [&](int i) { return route.bodyActivation(i); },
                       minimum, visit);
}

// visit(position, phoneme, activation).
template <typename Visit>
void forEachReportedPhoneme(const Model& model, float minimum, Visit visit) {
  forEachReportedPositionalUnit(model.phonemeLayer(), minimum, visit);
}

}  // namespace velm

#endif  // VELM_RESULTS_REPORTED_UNITS_H_
