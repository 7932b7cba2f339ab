#include "network/reference_cycle.h"

#include <algorithm>
#include <vector>

#include "language/language.h"
#include "network/gaussian_noise.h"
#include "network/model.h"

namespace velm {

using namespace param;

namespace {

// The parts of the network the equations name.
struct Network {
  const Parameters& parameter;
  const Language& language;
  const FeatureLayer& features;
  PositionalLayer& letters;
  Lexicon& orthography;
  Lexicon& phonology;
  const GPCRoute& route;
  PositionalLayer& phonemes;
  SemanticLayer* semantics;
  int semanticTarget;
  RandomStream& random;
};

void letterNetInputs(Network& m) {
  const Parameters& P = m.parameter;
  const float TO = m.orthography.totalAboveThreshold();
  for (int p = 0; p < m.letters.positions(); ++p) {
    for (int u = 0; u < m.letters.units(); ++u) {
      float f = 0.0f;
      for (int k = 0; k < m.features.features(); ++k) {
        if (m.features.value(p, k) == m.language.featureValue(u, k))
          f += P[FeatureLetterExcitation];
        else
          f += -P[FeatureLetterInhibition];
      }
      m.letters.setNet(p, u, f - TO * P[OrthlexLetterInhibition]);
      m.letters.lateralInhibit(p, u, m.letters.positionSum(p) * P[LetterLateralInhibition],
                               P[LetterLateralInhibition], P[LetterThreshold]);
    }
  }
}

void orthographicNetInputs(Network& m) {
  const Parameters& P = m.parameter;
  const float TO = m.orthography.totalAboveThreshold();
  const float TP = m.phonology.totalAboveThreshold();
  for (int o = 0; o < m.orthography.count(); ++o) {
    const float a = m.orthography.activation(o);
    float e = 0.0f;
    float i = 0.0f;
    if (a >= P[OrthlexThreshold]) {
      e = a * P[OrthlexLetterExcitation];
      i = a * P[OrthlexLetterInhibition];
    }
    float matched = 0.0f;
    float covered = 0.0f;
    for (int p = 0; p < m.letters.positions(); ++p) {
      covered += m.letters.positionSum(p);
      const int c = m.orthography.codeAt(o, p);
      if (c != -1 && c < m.letters.units()) {
        m.letters.addNet(p, c, e + i);
        if (m.letters.activation(p, c) >= P[LetterThreshold]) matched += m.letters.activation(p, c);
      }
    }
    float linked = 0.0f;
    for (int q : m.orthography.links(o)) {
      const float aq = m.phonology.activation(q);
      if (aq >= P[PhonlexThreshold])
        linked += P[PhonlexOrthlexExcitation] * aq + P[PhonlexOrthlexInhibition] * aq;
    }
    float lateral = TO * P[OrthlexLateralInhibition];
    if (a >= P[OrthlexThreshold]) lateral = lateral - a * P[OrthlexLateralInhibition];
    m.orthography.setNetInput(o, linked - TP * P[PhonlexOrthlexInhibition] +
                                     P[LetterOrthlexExcitation] * matched -
                                     (covered - matched) * P[LetterOrthlexInhibition] - lateral);
  }
}

void phonologicalNetInputs(Network& m) {
  const Parameters& P = m.parameter;
  const float TO = m.orthography.totalAboveThreshold();
  const float TP = m.phonology.totalAboveThreshold();
  for (int q = 0; q < m.phonology.count(); ++q) {
    const float a = m.phonology.activation(q);
    float e = 0.0f;
    float i = 0.0f;
    if (a >= P[PhonlexThreshold]) {
      e = a * P[PhonlexPhonemeExcitation];
      i = a * P[PhonlexPhonemeInhibition];
    }
    float matched = 0.0f;
    float covered = 0.0f;
    for (int p = 0; p < m.phonemes.positions() && p < m.phonology.length(q); ++p) {
      const int c = m.phonology.codeAt(q, p);
      covered += m.phonemes.positionSum(p);
      if (c < 0) continue;  // the vocabulary reader admits no such code
      m.phonemes.addNet(p, c, e + i);
      if (m.phonemes.activation(p, c) >= P[PhonemeThreshold]) matched += m.phonemes.activation(p, c);
    }
    float linked = 0.0f;
    for (int o : m.phonology.links(q)) {
      const float ao = m.orthography.activation(o);
      if (ao >= P[OrthlexThreshold])
        linked += P[OrthlexPhonlexExcitation] * ao + P[OrthlexPhonlexInhibition] * ao;
    }
    float lateral = TP * P[PhonlexLateralInhibition];
    if (a >= P[PhonlexThreshold]) lateral = lateral - a * P[PhonlexLateralInhibition];
    m.phonology.setNetInput(q, linked - TO * P[OrthlexPhonlexInhibition] +
                                   P[PhonemePhonlexExcitation] * matched -
                                   (covered - matched) * P[PhonemePhonlexInhibition] - lateral);
  }
}

void phonemeNetInputs(Network& m) {
  const Parameters& P = m.parameter;
  const int PP = m.phonemes.positions();
  for (int i = 0; i < PP && i < m.route.outputLength(); ++i) {
    const float x = m.route.outputActivation(i);
    const int u = m.language.phonemeIndex(m.route.outputPhoneme(i));
    if (x >= P[GPCOutputThreshold] && u != -1) m.phonemes.addNet(i, u, x * P[GPCPhonemeExcitation]);
  }
  const int h = m.route.bodyStart();
  const int l = m.route.bodyOutputLength();
  for (int i = 0; i < (PP < h + l ? PP - h : l); ++i) {
    const float x = m.route.bodyActivation(i);
    const int u = m.language.phonemeIndex(m.route.bodyPhoneme(i));
    if (x >= P[GPCOutputThreshold] && u != -1)
      m.phonemes.addNet(h + i, u, x * P[GPCRimePhonemeExcitation]);
  }
  for (int p = 0; p < PP; ++p) {
    for (int u = 0; u < m.phonemes.units(); ++u) {
      m.phonemes.subtractNet(p, u, m.phonology.positionSum(p) * P[PhonlexPhonemeInhibition]);
      m.phonemes.lateralInhibit(p, u, m.phonemes.positionSum(p) * P[PhonemeLateralInhibition],
                                P[PhonemeLateralInhibition], P[PhonemeThreshold]);
    }
  }
}

void semanticNetInputs(Network& m, bool externalOn) {
  const Parameters& P = m.parameter;
  SemanticLayer& S = *m.semantics;
  const int units = S.units();
  const float TS = S.totalAboveThreshold();
  const float IO = TS * P[SemanticsOrthlexInhibition];
  const float IQ = TS * P[SemanticsPhonlexInhibition];
  std::vector<float> X(units, 0.0f);
  std::vector<float> Y(units, 0.0f);
  std::vector<bool> reached(units, false);
  for (unsigned k = 0; k < m.language.semanticLinkCount(); ++k) {
    const SemanticLink link = m.language.semanticLink(static_cast<int>(k));
    reached[link.to] = true;
    if (S.activation(link.from) >= P[SemanticsThreshold]) {
      X[link.to] += link.strength * S.activation(link.from);
      Y[link.to] += S.activation(link.from);
    }
  }
  if (externalOn && m.semanticTarget != -1)
    S.addNet(m.semanticTarget, P[SemanticsExternalExcitation]);

  float SO = 0.0f;
  float SQ = 0.0f;
  for (int u = 0; u < units; ++u) {
    const float s = S.activation(u);
    float n = 0.0f;
    const int E = m.language.semanticOrthographicEntry(u);
    if (E != -1) {
      m.orthography.subtractNetInput(E, IO);
      if (s >= P[SemanticsThreshold])
        m.orthography.addNetInput(E, s * P[SemanticsOrthlexExcitation] +
                                         s * P[SemanticsOrthlexInhibition]);
      const float a = m.orthography.activation(E);
      if (a >= P[OrthlexThreshold]) {
        n = n + a * P[OrthlexSemanticsExcitation];
        SO = SO + a;
      }
    }
    const int Q = m.language.semanticPhonologicalEntry(u);
    if (Q != -1) {
      m.phonology.subtractNetInput(Q, IQ);
      if (s > P[SemanticsThreshold])
        m.phonology.addNetInput(Q, s * P[SemanticsPhonlexExcitation] +
                                       s * P[SemanticsPhonlexInhibition]);
      const float a = m.phonology.activation(Q);
      if (a > P[PhonlexThreshold]) {
        n = n + a * P[PhonlexSemanticsExcitation];
        SQ = SQ + a;
      }
    }
    const float mu = m.language.imageability(u);
    if (mu <= 0.0f) n = n + mu * P[ImageabilityScale];
    float own = s >= P[SemanticsThreshold] ? s : 0.0f;
    if (reached[u]) {
      n = n + X[u];
      own = own + Y[u];
    }
    n = n - (TS - own) * P[SemanticsLateralInhibition];
    S.addNet(u, n);
  }
  for (int u = 0; u < units; ++u) {
    float r = SO;
    const int E = m.language.semanticOrthographicEntry(u);
    if (E != -1 && m.orthography.activation(E) > P[OrthlexThreshold])
      r = r - m.orthography.activation(E);
    float i = r * P[OrthlexSemanticsInhibition];
    r = SQ;
    const int Q = m.language.semanticPhonologicalEntry(u);
    if (Q != -1 && m.phonology.activation(Q) > P[PhonlexThreshold])
      r = r - m.phonology.activation(Q);
    i = i + r * P[PhonlexSemanticsInhibition];
    S.subtractNet(u, i);
  }
}


}  // namespace

// The activation rule, step by step: one noise sample per unit in order, the
// rule, the clamp, the decay once the flag is set, the sums, the flag.
class ReferenceUpdates {
 public:
  static float rule(float a, float n, float rate) {
    if (n >= 0.0f)
      a = a + (1.0f - a) * n * rate;
    else
      a = a + a * n * rate;
    if (a > 1.0f)
      a = 1.0f;
    else if (a < 0.0f)
      a = 0.0f;
    return a;
  }

  static void lexicon(Lexicon& L, float rate, float noise, float decay, float frequencyScale,
                      float threshold, float decayTrigger, RandomStream& random) {
    L.totalActivation_ = 0.0f;
    L.totalAboveThreshold_ = 0.0f;
    for (float& sum : L.positionSums_) sum = 0.0f;
    for (int i = 0; i < L.count(); ++i) {
      float n = L.netInputs_[i];
      if (noise != 0.0f) n = n + gaussianNoise(random, noise);
      n = n + L.frequency(i) * frequencyScale;
      float a = rule(L.activations_[i], n, rate);
      if (L.decayFlag_ && decay != 0.0f) a = a * (1.0f - decay);
      L.activations_[i] = a;
      L.totalActivation_ = L.totalActivation_ + a;
      if (a >= threshold) {
        L.totalAboveThreshold_ = L.totalAboveThreshold_ + a;
        for (int p = 0; p < L.length(i); ++p) L.positionSums_[p] = L.positionSums_[p] + a;
      }
      if (!L.decayFlag_ && a >= decayTrigger) L.decayFlag_ = true;
    }
    // Bookkeeping only, so that the optimised cycle may follow on this model.
    L.noteNonZeroEntries();
  }

  static void positional(PositionalLayer& L, float rate, float noise, float decay, float threshold,
                         float decayTrigger, RandomStream& random) {
    L.totalActivation_ = 0.0f;
    L.totalAboveThreshold_ = 0.0f;
    for (int p = 0; p < L.positions(); ++p) {
      L.positionSums_[p] = 0.0f;
      for (int u = 0; u < L.units(); ++u) {
        const size_t k = L.at(p, u);
        if (noise != 0.0f) L.net_[k] = L.net_[k] + gaussianNoise(random, noise);
        float a = rule(L.activation_[k], L.net_[k], rate);
        if (L.decayFlags_[p] && decay != 0.0f) a = a * (1.0f - decay);
        L.activation_[k] = a;
        L.net_[k] = 0.0f;
        L.totalActivation_ = L.totalActivation_ + a;
        if (a >= threshold) {
          L.totalAboveThreshold_ = L.totalAboveThreshold_ + a;
          L.positionSums_[p] = L.positionSums_[p] + a;
        }
        if (!L.decayFlags_[p] && a >= decayTrigger) L.decayFlags_[p] = 1;
      }
    }
  }

  static void semantic(SemanticLayer& L, float rate, float noise, float decay, float threshold,
                       float decayTrigger, RandomStream& random) {
    L.totalActivation_ = 0.0f;
    L.totalAboveThreshold_ = 0.0f;
    for (int u = 0; u < L.units(); ++u) {
      if (noise != 0.0f) L.net_[u] = L.net_[u] + gaussianNoise(random, noise);
      float a = rule(L.activation_[u], L.net_[u], rate);
      if (L.decayFlag_ && decay != 0.0f) a = a * (1.0f - decay);
      L.activation_[u] = a;
      L.net_[u] = 0.0f;
      L.totalActivation_ = L.totalActivation_ + a;
      if (a >= threshold) L.totalAboveThreshold_ = L.totalAboveThreshold_ + a;
      if (!L.decayFlag_ && a >= decayTrigger) L.decayFlag_ = true;
    }
    // Bookkeeping only, so that the optimised cycle may follow on this model.
    L.noteNonZeroUnits();
  }
};

namespace {

void updates(Network& m) {
  const Parameters& P = m.parameter;
  const float rate = P[ActivationRate];
  ReferenceUpdates::positional(m.letters, rate, P[LetterNoise], P[LetterDecay],
                               P[LetterThreshold], P[LetterDecayTrigger], m.random);
  ReferenceUpdates::lexicon(m.orthography, rate, P[OrthlexNoise], P[OrthlexDecay],
                            P[FrequencyScale], P[OrthlexThreshold], P[OrthlexDecayTrigger],
                            m.random);
  ReferenceUpdates::lexicon(m.phonology, rate, P[PhonlexNoise], P[PhonlexDecay],
                            P[FrequencyScale], P[PhonlexThreshold], P[PhonlexDecayTrigger],
                            m.random);
  ReferenceUpdates::positional(m.phonemes, rate, P[PhonemeNoise], P[PhonemeDecay],
                               P[PhonemeThreshold], P[PhonemeDecayTrigger], m.random);
  if (m.semantics)
    ReferenceUpdates::semantic(*m.semantics, rate, P[SemanticsNoise], P[SemanticsDecay],
                               P[SemanticsThreshold], P[SemanticsDecayTrigger], m.random);
}

}  // namespace

void runReferenceCycle(Model& model) {
  Network m{model.parameters_,  model.language_,   *model.features_,
            *model.letters_,    *model.orthography_, *model.phonology_,
            *model.gpcRoute_,   *model.phonemes_,  model.semantics_.get(),
            model.semanticTarget_, model.noise_};
  ++model.cycleCount_;
  if (!model.gpcStarted_) model.testGPCOnset();
  letterNetInputs(m);
  orthographicNetInputs(m);
  phonologicalNetInputs(m);
  if (model.gpcStarted_) model.stepGPCRoute();
  phonemeNetInputs(m);
  if (m.semantics)
    semanticNetInputs(m, model.cycleCount_ >= model.integerParameter(SemanticsExternalOnset));
  updates(m);
  model.buildOutputPronunciation();
  model.compareWithTarget();
}

}  // namespace velm
