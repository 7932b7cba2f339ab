// The semantic step of the cycle: each semantic unit exchanges excitation and
// inhibition with its orthographic entry E(u) and phonological entry Q(u),
// receives input along the lateral links, is biased by its imageability m(u)
// and competes with the other units.
//
// The sums over links and lexical entries come from SemanticInputs, built
// from the active units and entries only; one pass over the units then adds
// up each unit's net input in the order of the equations.
#include "language/language.h"
#include "network/activation_rule.h"
#include "network/model.h"

namespace velm {

using namespace param;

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

  if (externalOn && semanticTarget_ != -1)
    semantics.addNet(semanticTarget_, p(SemanticsExternalExcitation));

  addSemanticInputToLexicons(totalSemantic * p(SemanticsOrthlexInhibition),
                             totalSemantic * p(SemanticsPhonlexInhibition));

  const float orthographicSum = semanticInputs_.sumOrthographic(  // SO
      *orthography_, orthographicThreshold, p(OrthlexSemanticsExcitation));
  const float phonologicalSum = semanticInputs_.sumPhonological(  // SQ
      *phonology_, phonologicalThreshold, p(PhonlexSemanticsExcitation));

  // n(u), then less the inhibition i(u) of the entries of all other units:
  //   n = lexical + m(u) x ImageabilityScale when m(u) <= 0 + X(u) when
  //       reached - (TS - own) x SemanticsLateralInhibition,
  //   own = s(u) when s(u) >= threshold, + Y(u) when reached;
  //   i = (SO - a(E(u)) when above) x OrthlexSemanticsInhibition
  //       + (SQ - a(Q(u)) when above) x PhonlexSemanticsInhibition.
  const float imageabilityScale = p(ImageabilityScale);
  const float lateralInhibition = p(SemanticsLateralInhibition);
  const float orthographicCompetition = p(OrthlexSemanticsInhibition);
  const float phonologicalCompetition = p(PhonlexSemanticsInhibition);
  const float* imageability = semanticInputs_.imageability();
  const uint8_t* reached = semanticInputs_.reachedByLink();
  const float* lexical = semanticInputs_.lexicalTerm();
  const float* linkExcitation = semanticInputs_.linkExcitation();
  const float* linkActivation = semanticInputs_.linkActivation();
  const float* orthographicActive = semanticInputs_.orthographicCompetitor();
  const float* phonologicalActive = semanticInputs_.phonologicalCompetitor();
  float* net = semantics.netInputs().data();
  for (int u = 0; u < units; ++u) {
    const float m = imageability[u];
    float n = lexical[u] + selectFloat(m <= 0.0f, m * imageabilityScale, 0.0f);
    float own = selectFloat(s[u] >= threshold, s[u], 0.0f);
    n = selectFloat(reached[u] != 0, n + linkExcitation[u], n);
    own = selectFloat(reached[u] != 0, own + linkActivation[u], own);
    n = n - (totalSemantic - own) * lateralInhibition;
    float i = (orthographicSum - orthographicActive[u]) * orthographicCompetition;
    i = i + (phonologicalSum - phonologicalActive[u]) * phonologicalCompetition;
    net[u] = net[u] + n - i;
  }
  semanticInputs_.clearSums();
}

// Every unit's entries lose the inhibition amounts IO and IQ; a unit at or
// above threshold excites its orthographic entry, one strictly above it its
// phonological entry; unit by unit, in order. Without inhibition amounts only
// the units that are not 0 send anything.
void Model::addSemanticInputToLexicons(float orthographicInhibitionAmount,
                                       float phonologicalInhibitionAmount) {
  const float threshold = p(SemanticsThreshold);
  const float orthographicExcitation = p(SemanticsOrthlexExcitation);
  const float orthographicInhibition = p(SemanticsOrthlexInhibition);
  const float phonologicalExcitation = p(SemanticsPhonlexExcitation);
  const float phonologicalInhibition = p(SemanticsPhonlexInhibition);
  auto unitToLexicons = [&](int u, float s) {
    const int e = language_.semanticOrthographicEntry(u);
    if (e >= 0) {
      orthography_->subtractNetInput(e, orthographicInhibitionAmount);
      if (s >= threshold)
        orthography_->addNetInput(e, s * orthographicExcitation + s * orthographicInhibition);
    }
    const int q = language_.semanticPhonologicalEntry(u);
    if (q >= 0) {
      phonology_->subtractNetInput(q, phonologicalInhibitionAmount);
      if (s > threshold)
        phonology_->addNetInput(q, s * phonologicalExcitation + s * phonologicalInhibition);
    }
  };
  const float* s = semantics_->activations().data();
  const int units = semantics_->units();
  if (orthographicInhibitionAmount != 0.0f || phonologicalInhibitionAmount != 0.0f) {
    for (int u = 0; u < units; ++u) unitToLexicons(u, s[u]);
  } else {
    for (int u : semantics_->nonZeroUnits()) unitToLexicons(u, s[u]);
  }
}

}  // namespace velm
