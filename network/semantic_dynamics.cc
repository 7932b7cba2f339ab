// The semantic step of the cycle: each semantic unit exchanges excitation and
// inhibition with its orthographic entry E(u) and phonological entry Q(u),
// receives input along the lateral links, is biased by its imageability m(u)
// and competes with the other units.
#include <algorithm>

#include "language/language.h"
#include "network/model.h"

namespace velm {

using namespace param;

void Model::semanticStep(bool externalOn) {
  SemanticLayer& semantics = *semantics_;
  const float threshold = p(SemanticsThreshold);
  const float orthographicThreshold = p(OrthlexThreshold);
  const float phonologicalThreshold = p(PhonlexThreshold);
  const float totalSemantic = semantics.totalAboveThreshold();  // TS
  const float orthographicInhibitionAmount = totalSemantic * p(SemanticsOrthlexInhibition);
  const float phonologicalInhibitionAmount = totalSemantic * p(SemanticsPhonlexInhibition);

  // X(t) and Y(t): what the units at or above threshold send along the links.
  // A unit at 0 adds nothing (X and Y are never -0), so it is passed over.
  std::fill(linkExcitation_.begin(), linkExcitation_.end(), 0.0f);
  std::fill(linkActivation_.begin(), linkActivation_.end(), 0.0f);
  for (const SemanticLink& link : language_.semanticLinks()) {
    const float s = semantics.activation(link.from);
    if (s >= threshold && s != 0.0f) {
      linkExcitation_[link.to] += link.strength * s;
      linkActivation_[link.to] += s;
    }
  }

  if (externalOn && semanticTarget_ != -1)
    semantics.addNet(semanticTarget_, p(SemanticsExternalExcitation));

  const float orthographicExcitation = p(SemanticsOrthlexExcitation);
  const float orthographicInhibition = p(SemanticsOrthlexInhibition);
  const float phonologicalExcitation = p(SemanticsPhonlexExcitation);
  const float phonologicalInhibition = p(SemanticsPhonlexInhibition);
  const float fromOrthography = p(OrthlexSemanticsExcitation);
  const float fromPhonology = p(PhonlexSemanticsExcitation);
  const float imageabilityScale = p(ImageabilityScale);
  const float lateralInhibition = p(SemanticsLateralInhibition);
  const int units = semantics.units();
  float orthographicSum = 0.0f;  // SO
  float phonologicalSum = 0.0f;  // SQ
  for (int u = 0; u < units; ++u) {
    const float s = semantics.activation(u);
    float n = 0.0f;
    const int e = language_.semanticOrthographicEntry(u);
    if (e >= 0) {
      orthography_->subtractNetInput(e, orthographicInhibitionAmount);
      if (s >= threshold)
        orthography_->addNetInput(e, s * orthographicExcitation + s * orthographicInhibition);
      const float a = orthography_->activation(e);
      if (a >= orthographicThreshold) {
        n += a * fromOrthography;
        orthographicSum += a;
      }
    }
    const int q = language_.semanticPhonologicalEntry(u);
    if (q >= 0) {
      phonology_->subtractNetInput(q, phonologicalInhibitionAmount);
      if (s > threshold)
        phonology_->addNetInput(q, s * phonologicalExcitation + s * phonologicalInhibition);
      const float a = phonology_->activation(q);
      if (a > phonologicalThreshold) {
        n += a * fromPhonology;
        phonologicalSum += a;
      }
    }
    const float m = language_.imageability(u);
    if (m <= 0.0f) n += m * imageabilityScale;
    float own = s >= threshold ? s : 0.0f;
    if (reachedByLink_[u]) {
      n += linkExcitation_[u];
      own += linkActivation_[u];
    }
    n -= (totalSemantic - own) * lateralInhibition;
    semantics.addNet(u, n);
  }

  // Every unit is inhibited by the entries of all the other units.
  const float orthographicCompetition = p(OrthlexSemanticsInhibition);
  const float phonologicalCompetition = p(PhonlexSemanticsInhibition);
  for (int u = 0; u < units; ++u) {
    float r = orthographicSum;
    const int e = language_.semanticOrthographicEntry(u);
    if (e >= 0 && orthography_->activation(e) > orthographicThreshold)
      r -= orthography_->activation(e);
    float i = r * orthographicCompetition;
    r = phonologicalSum;
    const int q = language_.semanticPhonologicalEntry(u);
    if (q >= 0 && phonology_->activation(q) > phonologicalThreshold) r -= phonology_->activation(q);
    i += r * phonologicalCompetition;
    semantics.subtractNet(u, i);
  }
}

}  // namespace velm
