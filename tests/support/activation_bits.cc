/*
 * Flattens a model's state into one vector in a fixed order, so two models of the same shape can
 * be compared element by element.
 */
#include "tests/support/activation_bits.h"

#include <bit>

#include "network/model.h"

namespace velm::testing {

std::vector<uint32_t> activationBits(const Model& m) {
  std::vector<uint32_t> bits;
  // Comparing bits is stricter than comparing floats: 0.0 and -0.0 differ, and equal NaN patterns
  // match.
  auto add = [&bits](float x) { bits.push_back(std::bit_cast<uint32_t>(x)); };
  for (const PositionalLayer* layer : {&m.letterLayer(), &m.phonemeLayer()}) {
    for (int p = 0; p < layer->positions(); ++p) {
      for (int u = 0; u < layer->units(); ++u) add(layer->activation(p, u));
    }
  }
  for (const Lexicon* lexicon : {&m.orthographicLexicon(), &m.phonologicalLexicon()}) {
    for (float a : lexicon->activations()) add(a);
  }
  // A model without semantics adds nothing.
  if (const SemanticLayer* semantics = m.semanticLayer()) {
    for (float a : semantics->activations()) add(a);
  }
  bits.push_back(static_cast<uint32_t>(m.gpcLetterCount()));
  return bits;
}

}  // namespace velm::testing
