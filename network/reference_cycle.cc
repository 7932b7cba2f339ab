/*
 * Runs one processing cycle of a Model with plain loops over units and entries, in the step order
 * of Model::runCycle but with no kept feature sums and no skipping of zeros. runReferenceCycle
 * binds the model's own layers, random stream and counters into a Network, and the step functions
 * work on the model through it. Net inputs come from the activations the previous update left, and
 * only when they are complete does updates change any activation. The winning phonemes are then
 * read off and compared with the target. GPC probabilities and update noise draw on one stream, so
 * the order of draws affects the results.
 */
#include "network/reference_cycle.h"

#include <algorithm>
#include <string>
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
  GPCRoute& route;
  PositionalLayer& phonemes;
  // Null when the model has no semantic layer, and the semantic steps are then left out. The model
  // keeps ownership.
  SemanticLayer* semantics;
  // The unit that gets the external semantic input, or -1 for none.
  int semanticTarget;
  RandomStream& random;
  const NoiseSource& gpcNoise;
  // Bound to the model's own flag, as gpcLetterCount is to its count, so what the GPC steps set
  // here lasts into later cycles.
  bool& gpcStarted;
  // How many letter positions, from the left, the route reads; gpcRouteStep holds it to the size
  // of the letter layer.
  int& gpcLetterCount;
};

// The first unit of position p with the highest activation.
int winner(const PositionalLayer& layer, int p) {
  int w = 0;
  for (int u = 1; u < layer.units(); ++u) {
    // The strict comparison keeps the lowest index on a tie, so a position with all activations 0
    // gives unit 0, the blank.
    if (layer.activation(p, u) > layer.activation(p, w)) w = u;
  }
  return w;
}

// One draw of the random stream as a fraction: random / 2^31.
float draw(RandomStream& random) { return static_cast<float>(random.next()) / 2147483648.0f; }

void gpcOnset(Network& m, int cycle, int onset) {
  const Parameters& P = m.parameter;
  if (cycle >= onset) {
    m.gpcStarted = true;
    if (P[GPCOnsetThreshold] > 0.0f) {
      for (int p = 0; p < m.letters.positions(); ++p) {
        // One weak position is enough to hold the route back, blanks included: with a threshold of
        // 0.4, winners at 0.7, 0.6 and 0.3 do not start it.
        if (m.letters.activation(p, winner(m.letters, p)) < P[GPCOnsetThreshold])
          m.gpcStarted = false;
      }
    }
  }
  // The stream is drawn from only when the route is still waiting and the probability is positive;
  // an extra draw would shift all noise that follows. The largest number rounds to 2^31 as a
  // float, so a draw can be exactly 1, and <= lets a probability of 1 succeed even then.
  if (!m.gpcStarted && P[GPCEarlyOnsetProbability] > 0.0f &&
      draw(m.random) <= P[GPCEarlyOnsetProbability])
    m.gpcStarted = true;
  // The caller stops calling once the route has started, so this adds the route's first letter
  // just once.
  if (m.gpcStarted) m.gpcLetterCount = m.gpcLetterCount + 1;
}

// Feeds the route its letter string afresh on each call. Only the letter count carries over; it
// grows when the last phoneme of the previous output is active enough, or by chance.
void gpcRouteStep(Network& m) {
  const Parameters& P = m.parameter;
  // Taken before the reset, because the test below concerns the output of the previous step.
  const int n = m.route.outputLength();
  m.route.reset();
  const int L = m.letters.positions();
  if (P[GPCCriticalPhonology] != 0.0f) {
    const int r = n - 1;
    float d = 0.0f;
    // With no output yet, r is -1 and d stays 0, so a positive critical value leaves only the
    // random chance to advance.
    if (r >= 0 && r < m.phonemes.positions()) {
      for (int u = 0; u < m.phonemes.units(); ++u) d = std::max(d, m.phonemes.activation(r, u));
    }
    // With a critical value of 0.5, d = 0.55 takes the count from 3 to 4 without a draw; d = 0.3
    // draws, provided the early probability is positive.
    if (d >= P[GPCCriticalPhonology])
      m.gpcLetterCount = m.gpcLetterCount + 1;
    else if (P[GPCEarlyLetterProbability] > 0.0f && draw(m.random) <= P[GPCEarlyLetterProbability])
      m.gpcLetterCount = m.gpcLetterCount + 1;
  } else {
    m.gpcLetterCount = L;
    m.route.setComplete();
  }
  // The count passes L only when another letter is due after the last position, which means the
  // whole string has been read.
  if (m.gpcLetterCount > L) {
    m.gpcLetterCount = L;
    m.route.setComplete();
  }
  bool blankRead = false;
  float offered = 0.0f;
  for (int p = 0; p < m.gpcLetterCount; ++p) {
    const int w = winner(m.letters, p);
    const float a = m.letters.activation(p, w);
    // A letter below the input threshold is still added, with activation 0, so the letters after
    // it keep their places.
    offered = a >= P[GPCInputThreshold] ? a : 0.0f;
    m.route.addLetter(m.language.letter(w), offered);
    // The blank has already been added when the loop stops, so the string ends with it and the
    // positions beyond are not read.
    if (w == 0) {
      m.route.setComplete();
      blankRead = true;
      break;
    }
  }
  // Every position read and none blank: the string fills the letter layer,
  // and the route closes it with a blank of the last letter's activation.
  if (!blankRead && m.gpcLetterCount == L) {
    m.route.addLetter(m.language.letter(0), offered);
    m.route.setComplete();
  }
  m.route.translate();
  m.route.applyOutputRules();
  m.route.addNoise(true, P[GPCNoise], m.gpcNoise);
}

// Must run before orthographicNetInputs: setNet replaces the net input, and would wipe out
// feedback already added to it.
void letterNetInputs(Network& m) {
  const Parameters& P = m.parameter;
  const float TO = m.orthography.totalAboveThreshold();
  for (int p = 0; p < m.letters.positions(); ++p) {
    for (int u = 0; u < m.letters.units(); ++u) {
      float f = 0.0f;
      for (int k = 0; k < m.features.features(); ++k) {
        // A feature absent from both counts as agreement. With 4 features, 3 agreeing, excitation
        // 0.1 and inhibition 0.2, f is 0.3 - 0.2 = 0.1.
        if (m.features.value(p, k) == m.language.featureValue(u, k))
          f += P[FeatureLetterExcitation];
        else
          f += -P[FeatureLetterInhibition];
      }
      m.letters.setNet(p, u, f - TO * P[OrthlexLetterInhibition]);
      // With a position sum of 1.0 and a factor of 0.5, a unit at 0.6 above threshold loses 0.5 -
      // 0.3 = 0.2, which is the other units' 0.4 times 0.5.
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
        // The i part gives back this entry's share of the inhibition that letterNetInputs took
        // from every letter. For a lone entry at 0.5 with excitation 0.3 and inhibition 0.4, its
        // letters lose 0.2 and get 0.15 + 0.2, a gain of 0.15; other letters just lose 0.2.
        m.letters.addNet(p, c, e + i);
        if (m.letters.activation(p, c) >= P[LetterThreshold]) matched += m.letters.activation(p, c);
      }
    }
    float linked = 0.0f;
    for (int q : m.orthography.links(o)) {
      const float aq = m.phonology.activation(q);
      // The second product cancels the linked entry's share of TP x PhonlexOrthlexInhibition
      // below, so only unlinked entries inhibit o.
      if (aq >= P[PhonlexThreshold])
        linked += P[PhonlexOrthlexExcitation] * aq + P[PhonlexOrthlexInhibition] * aq;
    }
    float lateral = TO * P[OrthlexLateralInhibition];
    if (a >= P[OrthlexThreshold]) lateral = lateral - a * P[OrthlexLateralInhibition];
    // covered - matched is the above-threshold activation of letters that o does not have.
    // Position sums of 0.8 and 0.5 with matches of 0.8 and 0.3 give 1.3 - 1.1 = 0.2.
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
    // Positions past the entry's length add nothing to covered, so phonemes active there do not
    // count as mismatches against a short entry.
    for (int p = 0; p < m.phonemes.positions() && p < m.phonology.length(q); ++p) {
      const int c = m.phonology.codeAt(q, p);
      covered += m.phonemes.positionSum(p);
      if (c < 0) continue;  // the vocabulary reader admits no such code
      // Adds to net inputs that the last phoneme update cleared to 0; the route's output and the
      // inhibition join them in phonemeNetInputs.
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

// Needs the route's output of this cycle, so it follows gpcRouteStep. The route may offer a
// phoneme the language lacks, index -1, which is passed over.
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
  // Keeps the body inside the layer: with 8 positions, a body of length 4 starting at 6 adds only
  // its first two phonemes.
  for (int i = 0; i < (PP < h + l ? PP - h : l); ++i) {
    const float x = m.route.bodyActivation(i);
    const int u = m.language.phonemeIndex(m.route.bodyPhoneme(i));
    if (x >= P[GPCOutputThreshold] && u != -1)
      m.phonemes.addNet(h + i, u, x * P[GPCRimePhonemeExcitation]);
  }
  for (int p = 0; p < PP; ++p) {
    for (int u = 0; u < m.phonemes.units(); ++u) {
      // Each phoneme at p loses the share of all entries that reach p; the feedback in
      // phonologicalNetInputs has already returned each entry's share to its own phonemes.
      m.phonemes.subtractNet(p, u, m.phonology.positionSum(p) * P[PhonlexPhonemeInhibition]);
      m.phonemes.lateralInhibit(p, u, m.phonemes.positionSum(p) * P[PhonemeLateralInhibition],
                                P[PhonemeLateralInhibition], P[PhonemeThreshold]);
    }
  }
}

// Adds to the lexicons' net inputs as well as the layer's own, so it must come after the lexical
// steps, whose setNetInput would overwrite these terms.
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
      // X gathers the weighted input over the links and Y the bare activations of their sources,
      // which are later exempted from lateral inhibition.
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
      // The entry loses the inhibition of the whole layer; its own unit's share is returned below
      // together with the excitation.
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
    // Only an imageability of 0 or less enters the net input; a positive one adds nothing.
    if (mu <= 0.0f) n = n + mu * P[ImageabilityScale];
    float own = s >= P[SemanticsThreshold] ? s : 0.0f;
    if (reached[u]) {
      n = n + X[u];
      own = own + Y[u];
    }
    // Neither the unit itself nor the units linked to it inhibit it. With TS = 1.2, own activation
    // 0.5 and a linked source at 0.3, only 0.4 does.
    n = n - (TS - own) * P[SemanticsLateralInhibition];
    S.addNet(u, n);
  }
  // A second pass, because SO and SQ are complete only after the first. With entries at 0.5 and
  // 0.4, SO is 0.9 and the unit of the first entry is inhibited by 0.4 alone.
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
    // Positive input closes part of the gap to 1, negative input removes part of a. With a = 0.5
    // and rate 0.2, an input of 1 gives 0.6 and -1 gives 0.4; a unit at 0 stays there under
    // negative input.
    if (n >= 0.0f)
      a = a + (1.0f - a) * n * rate;
    else
      a = a + a * n * rate;
    // A large input can overshoot: a = 0.5, n = -6 and rate 0.2 give -0.1, which becomes 0.
    if (a > 1.0f)
      a = 1.0f;
    else if (a < 0.0f)
      a = 0.0f;
    return a;
  }

  // The net inputs are not cleared here, since the lexical steps set every one anew in each cycle.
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
        // An entry counts at each position it covers, which lets phonemeNetInputs inhibit a
        // position only by entries long enough to reach it.
        for (int p = 0; p < L.length(i); ++p) L.positionSums_[p] = L.positionSums_[p] + a;
      }
      // Tested after the decay, so the entry that sets the flag is not decayed itself, while the
      // entries after it are, in this same update.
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
        // The steps of the next cycle add to this value, so leftovers would be counted twice.
        L.net_[k] = 0.0f;
        L.totalActivation_ = L.totalActivation_ + a;
        if (a >= threshold) {
          L.totalAboveThreshold_ = L.totalAboveThreshold_ + a;
          L.positionSums_[p] = L.positionSums_[p] + a;
        }
        // Each position has its own flag: a strong unit here starts decay for the later units of p
        // but not for other positions.
        if (!L.decayFlags_[p] && a >= decayTrigger) L.decayFlags_[p] = 1;
      }
    }
  }

  // Works as positional does, but with a single decay flag for the whole layer.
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

// The layers must keep this order, since each takes its noise samples from the same stream.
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

// The winners of the phoneme positions in order, cut at a blank winner
// while every winner so far reached MinReadingPhonology; trailing blanks go.
std::string outputPronunciation(const Network& m) {
  std::string O;
  bool strong = true;
  for (int p = 0; p < m.phonemes.positions(); ++p) {
    const int w = winner(m.phonemes, p);
    O += m.language.phoneme(w);
    // Checked before the cut, so the blank must be strong too. Once a winner is weak, no later
    // blank cuts the string, and blanks inside it stay.
    if (m.phonemes.activation(p, w) < m.parameter[MinReadingPhonology]) strong = false;
    if (strong && w == 0) break;
  }
  while (!O.empty() && O.back() == kBlank) O.pop_back();
  return O;
}

// The target comparison: a nonword against the rule pronunciation, a word
// against its linked pronunciations (the first exact one, else the most
// matching positions, ties to the more frequent, then the earlier link).
void compareWithTarget(const Network& m, const std::string& O, const std::string& stimulus,
                       const std::string& rule, TargetMatch& result) {
  const int size = static_cast<int>(O.size());
  const int entry = m.orthography.find(stimulus);
  if (entry == -1) {
    result.target = rule;
    const int length = static_cast<int>(rule.size());
    int matching = 0;
    for (int i = 0; i < size && i < length; ++i) matching += O[i] == rule[i];
    result.matching = matching;
    result.correct = size == length && matching == size;
    // Missing and surplus phonemes count as mismatches: 4 against 5 with 3 matching gives 5 - 3 =
    // 2.
    result.mismatching = std::max(size, length) - matching;
    return;
  }
  // Starting at -1 lets the first link become the target even when none of its positions match.
  result.matching = -1;
  result.target.clear();
  result.correct = false;
  float best = 0.0f;
  for (int q : m.orthography.links(entry)) {
    const int count = m.phonology.length(q) - 1;  // the phonemes, without the blank
    int k = 0;
    for (int l = 0; l < size && l < count; ++l) k += m.language.phoneme(m.phonology.codeAt(q, l)) == O[l];
    // The length must agree as well, or an output that is only the beginning of a pronunciation
    // would pass as correct.
    if (count == size && k == size) {
      result.target = m.phonology.spelling(q);
      result.correct = true;
      result.matching = k;
      result.mismatching = 0;
      return;
    }
    const float f = m.phonology.frequency(q);
    // After a link with 3 matches and frequency 0.2, one with 3 and 0.5 replaces it; another with
    // 3 and 0.5 does not, so the earlier link stays.
    if (k > result.matching || (k == result.matching && f > best)) {
      result.target = m.phonology.spelling(q);
      result.matching = k;
      best = f;
      result.mismatching = std::max(count, size) - k;
    }
  }
}

}  // namespace

void runReferenceCycle(Model& model) {
  // The initialisers are matched to Network's members by position, so both lists must change
  // together.
  Network m{model.parameters_,    model.language_,      *model.features_,
            *model.letters_,      *model.orthography_,  *model.phonology_,
            *model.gpcRoute_,     *model.phonemes_,     model.semantics_.get(),
            model.semanticTarget_, model.noise_,        model.gpcNoise_,
            model.gpcStarted_,    model.gpcLetterCount_};
  // Counted first, so both onsets are compared with a number that includes the current cycle.
  ++model.cycleCount_;
  if (!m.gpcStarted) gpcOnset(m, model.cycleCount_, model.integerParameter(GPCOnset));
  letterNetInputs(m);
  orthographicNetInputs(m);
  phonologicalNetInputs(m);
  if (m.gpcStarted) gpcRouteStep(m);
  phonemeNetInputs(m);
  if (m.semantics)
    semanticNetInputs(m, model.cycleCount_ >= model.integerParameter(SemanticsExternalOnset));
  updates(m);
  model.outputPronunciation_ = outputPronunciation(m);
  compareWithTarget(m, model.outputPronunciation_, model.stimulus_, model.rulePronunciation_,
                    model.match_);
}

}  // namespace velm
