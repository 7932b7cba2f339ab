// The semantic step of the cycle: each semantic unit exchanges excitation and
// inhibition with its orthographic entry E(u) and phonological entry Q(u),
// receives input along the lateral links, is biased by its imageability m(u)
// and competes with the other units.
//
// The sums over links and lexical entries come from SemanticInputs, built
// from the active units and entries only; each unit's net input is then added
// up in the order of the equations, either for every unit or, when few units
// have sums of their own, for those alone, with one value for all others.
#include <algorithm>

#include "language/language.h"
#include "network/activation_rule.h"
#include "network/model.h"
#include "network/vector_path.h"

namespace velm {

using namespace param;

namespace {

// What n(u) and i(u) share across the units in one cycle.
struct SemanticTerms {
  float threshold;
  float totalSemantic;  // TS
  float imageabilityScale;
  float lateralInhibition;
  float orthographicSum;  // SO
  float orthographicCompetition;
  float phonologicalSum;  // SQ
  float phonologicalCompetition;
};

// One unit's sums.
struct UnitSums {
  float net = 0.0f;  // what the unit holds already (the external excitation)
  float activation = 0.0f;
  float imageability = 1.0f;
  bool reached = false;
  float linkExcitation = 0.0f;
  float linkActivation = 0.0f;
  float lexical = 0.0f;
  float orthographicActive = 0.0f;
  float phonologicalActive = 0.0f;
};

// net + n(u) - i(u):
//   n = lexical + m(u) x ImageabilityScale when m(u) <= 0 + X(u) when
//       reached - (TS - own) x SemanticsLateralInhibition,
//   own = s(u) when s(u) >= threshold, + Y(u) when reached;
//   i = (SO - a(E(u)) when above) x OrthlexSemanticsInhibition
//       + (SQ - a(Q(u)) when above) x PhonlexSemanticsInhibition.
[[gnu::always_inline]] inline float unitNetInput(const SemanticTerms& t, const UnitSums& u) {
  const float m = u.imageability;
  float n = u.lexical + selectFloat(m <= 0.0f, m * t.imageabilityScale, 0.0f);
  float own = selectFloat(u.activation >= t.threshold, u.activation, 0.0f);
  n = selectFloat(u.reached, n + u.linkExcitation, n);
  own = selectFloat(u.reached, own + u.linkActivation, own);
  n = n - (t.totalSemantic - own) * t.lateralInhibition;
  float i = (t.orthographicSum - u.orthographicActive) * t.orthographicCompetition;
  i = i + (t.phonologicalSum - u.phonologicalActive) * t.phonologicalCompetition;
  return u.net + n - i;
}

// Every unit's sums, by index, as SemanticInputs and the layer hold them.
struct SumArrays {
  const float* net;
  const float* activation;
  const float* imageability;
  const uint8_t* reached;
  const float* linkExcitation;
  const float* linkActivation;
  const float* lexical;
  const float* orthographicActive;
  const float* phonologicalActive;

  [[gnu::always_inline]] UnitSums at(int u) const {
    return UnitSums{net[u],           activation[u],     imageability[u],
                    reached[u] != 0,  linkExcitation[u], linkActivation[u],
                    lexical[u],       orthographicActive[u], phonologicalActive[u]};
  }
};

// The net input of every unit, into `net` (the array sums.net reads), in one
// pass that vectorises.
[[gnu::always_inline]] inline void setEveryNetInput(const SemanticTerms& t, const SumArrays& sums,
                                                    float* net, int units) {
  for (int u = 0; u < units; ++u) net[u] = unitNetInput(t, sums.at(u));
}

void setEveryNetInputGeneric(const SemanticTerms& t, const SumArrays& sums, float* net,
                             int units) {
  setEveryNetInput(t, sums, net, units);
}

VELM_AVX2 void setEveryNetInputAvx2(const SemanticTerms& t, const SumArrays& sums, float* net,
                                    int units) {
  setEveryNetInput(t, sums, net, units);
}

}  // namespace

void Model::semanticStep(bool externalOn) {
  SemanticLayer& semantics = *semantics_;
  const float threshold = p(SemanticsThreshold);
  const float orthographicThreshold = p(OrthlexThreshold);
  const float phonologicalThreshold = p(PhonlexThreshold);
  const float totalSemantic = semantics.totalAboveThreshold();  // TS
  const float* s = semantics.activations().data();
  const int units = semantics.units();

  // X(t) and Y(t): what the units at or above threshold send along the links.
  semanticInputs_.sumLinks(s, semantics.nonZeroUnits(), threshold);

  const int target = externalOn ? semanticTarget_ : -1;
  if (target != -1) semantics.addNet(target, p(SemanticsExternalExcitation));

  addSemanticInputToLexicons(totalSemantic * p(SemanticsOrthlexInhibition),
                             totalSemantic * p(SemanticsPhonlexInhibition));

  const float orthographicSum = semanticInputs_.sumOrthographic(  // SO
      *orthography_, orthographicThreshold, p(OrthlexSemanticsExcitation));
  const float phonologicalSum = semanticInputs_.sumPhonological(  // SQ
      *phonology_, phonologicalThreshold, p(PhonlexSemanticsExcitation));

  const SemanticTerms terms{threshold,
                            totalSemantic,
                            p(ImageabilityScale),
                            p(SemanticsLateralInhibition),
                            orthographicSum,
                            p(OrthlexSemanticsInhibition),
                            phonologicalSum,
                            p(PhonlexSemanticsInhibition)};
  float* net = semantics.netInputs().data();
  const SumArrays sums{net,
                       s,
                       semanticInputs_.imageability(),
                       semanticInputs_.reachedByLink(),
                       semanticInputs_.linkExcitation(),
                       semanticInputs_.linkActivation(),
                       semanticInputs_.lexicalTerm(),
                       semanticInputs_.orthographicCompetitor(),
                       semanticInputs_.phonologicalCompetitor()};

  // A unit that is at +0, holds a net input of +0, gets no sum and has an
  // imageability term of +0 or -0 (lexical + that term is +0 either way;
  // being reached with X = Y = +0 changes neither n nor own) has the net
  // input of UnitSums{}: one value for all of them, which the layer's update
  // takes from here. Only the units with something of their own are summed
  // one by one, when they are few (a quarter of the units, or 16, so that a
  // small language takes this path too), without noise and without a unit
  // at -0 (one at -0 would be left out of the non-zero units).
  const size_t few = std::max<size_t>(static_cast<size_t>(units) / 4, 16);
  const bool fewWithInput =
      p(SemanticsNoise) == 0.0f && semantics.zerosArePositive() &&
      semantics.nonZeroUnits().size() <= few &&
      semanticInputs_.imageabilityTermCount(terms.imageabilityScale) <= few;
  if (fewWithInput) {
    const std::span<const int> listed =
        semanticInputs_.unitsWithInput(semantics.nonZeroUnits(), target, terms.imageabilityScale);
    for (int u : listed) net[u] = unitNetInput(terms, sums.at(u));
    semantics.setOthersNetInput(listed, unitNetInput(terms, UnitSums{}));
  } else if (activeVectorPath() == VectorPath::Avx2) {
    setEveryNetInputAvx2(terms, sums, net, units);
  } else {
    setEveryNetInputGeneric(terms, sums, net, units);
  }
  semanticInputs_.clearSums();
}

// Every unit's entries lose the inhibition amounts IO and IQ; a unit at or
// above threshold excites its orthographic entry, one strictly above it its
// phonological entry; unit by unit, in order.
void Model::addSemanticInputToLexicons(float orthographicInhibitionAmount,
                                       float phonologicalInhibitionAmount) {
  const float threshold = p(SemanticsThreshold);
  const float* s = semantics_->activations().data();
  const std::span<const int> nonZero = semantics_->nonZeroUnits();
  semanticInputs_.sendToEntries(SemanticInputs::Side::Orthographic, *orthography_, s, nonZero,
                                orthographicInhibitionAmount, threshold,
                                p(SemanticsOrthlexExcitation), p(SemanticsOrthlexInhibition));
  semanticInputs_.sendToEntries(SemanticInputs::Side::Phonological, *phonology_, s, nonZero,
                                phonologicalInhibitionAmount, threshold,
                                p(SemanticsPhonlexExcitation), p(SemanticsPhonlexInhibition));
}

}  // namespace velm
