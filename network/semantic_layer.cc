#include "network/semantic_layer.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "network/activation_rule.h"
#include "network/gaussian_noise.h"
#include "network/vector_path.h"

namespace velm {

namespace {

// The activation rule on every unit with the net inputs `net`, which are
// cleared for the next cycle in the same pass, then the decay flag.
[[gnu::always_inline]] inline void updateEveryUnit(float* activation, float* net, int n,
                                                   float rate, bool& flag, float decay,
                                                   float decayTrigger) {
  updateActivations(activation, n, rate, flag, decay, decayTrigger, [net](int u) {
    const float x = net[u];
    net[u] = 0.0f;
    return x;
  });
}

void updateEveryUnitGeneric(float* activation, float* net, int n, float rate, bool& flag,
                            float decay, float decayTrigger) {
  updateEveryUnit(activation, net, n, rate, flag, decay, decayTrigger);
}

VELM_AVX2 void updateEveryUnitAvx2(float* activation, float* net, int n, float rate, bool& flag,
                                   float decay, float decayTrigger) {
  updateEveryUnit(activation, net, n, rate, flag, decay, decayTrigger);
}

// Bit k set for each a[k] that is not 0 of either sign (NaN included), for
// the `count` (at most kMaskBlock) values of `a`; a full block four at a
// time in SSE registers, where an unordered not-equal holds for NaN.
constexpr int kMaskBlock = 32;
inline uint32_t nonZeroMask(const float* a, int count) {
  uint32_t mask = 0;
  int k = 0;
#if defined(__x86_64__)
  if (count == kMaskBlock) {
    for (; k < kMaskBlock; k += 4) {
      const __m128 notZero = _mm_cmpneq_ps(_mm_loadu_ps(a + k), _mm_setzero_ps());
      mask |= static_cast<uint32_t>(_mm_movemask_ps(notZero)) << k;
    }
  }
#endif
  for (; k < count; ++k) mask |= static_cast<uint32_t>(a[k] != 0.0f) << k;
  return mask;
}

}  // namespace

SemanticLayer::SemanticLayer(int units)
    : net_(std::max(units, 0), 0.0f),
      activation_(std::max(units, 0), 0.0f),
      nonZero_(std::max(units, 0), 0),
      listed_(std::max(units, 0), 0) {}

void SemanticLayer::reset() {
  decayFlag_ = false;
  mayHoldNegativeZero_ = false;
  othersSet_ = false;
  std::fill(net_.begin(), net_.end(), 0.0f);
  std::fill(activation_.begin(), activation_.end(), 0.0f);
  totalActivation_ = 0.0f;
  totalAboveThreshold_ = 0.0f;
  nonZeroCount_ = 0;
}

void SemanticLayer::setOthersNetInput(std::span<const int> listed, float others) {
  std::copy(listed.begin(), listed.end(), listed_.begin());
  listedCount_ = listed.size();
  others_ = others;
  othersSet_ = true;
}

// With the net inputs given in part, the listed units alone where the others
// provably stay at +0; else (and always when they are given whole) in
// passes: the noise draws in unit order, the activation rule on every unit,
// the decay flag, then the totals over the units that are not 0. Each unit
// gets the same operations in the same order as updating it alone.
void SemanticLayer::update(float rate, float noise, float decay, float threshold,
                           float decayTrigger, RandomStream& random) {
  if (othersSet_) {
    othersSet_ = false;
    if (othersStayAtZero(rate, noise, decay)) {
      updateListed(rate, decay, threshold, decayTrigger);
      return;
    }
    fillOthersNetInput();
  }
  const int n = units();
  float* net = net_.data();
  float* activation = activation_.data();
  if (noise != 0.0f) {
    addGaussianNoise(random, noise, net, net, n);
  }
  if (activeVectorPath() == VectorPath::Avx2)
    updateEveryUnitAvx2(activation, net, n, rate, decayFlag_, decay, decayTrigger);
  else
    updateEveryUnitGeneric(activation, net, n, rate, decayFlag_, decay, decayTrigger);
  noteDecayFactor(decay);
  addUpTotals(threshold);
}

void SemanticLayer::decayOnly(float decay, float threshold) {
  for (float& activation : activation_) activation = decayed(activation, decay);
  noteDecayFactor(decay);
  addUpTotals(threshold);
}

// The full pass would give a unit at +0 with the net input `others_` the
// activation applyNetInput(+0, others_, rate), computed here once for all of
// them. It stays at +0 when that is +0 and nothing else changes it: no
// noise (a draw would be due for every unit, in unit order), and decay 0 or
// a decay factor that keeps +0 at +0 (+0 x (1 - decay) is +0 for a finite
// factor >= 0). Such a unit adds nothing to the totals; whether it sets the
// decay flag (+0 at or above the trigger) updateListed works out.
bool SemanticLayer::othersStayAtZero(float rate, float noise, float decay) const {
  const auto isPositiveZero = [](float x) { return std::bit_cast<uint32_t>(x) == 0; };
  return noise == 0.0f && !mayHoldNegativeZero_ &&
         isPositiveZero(applyNetInput(0.0f, others_, rate)) &&
         (decay == 0.0f || isPositiveZero(0.0f * (1.0f - decay)));
}

// The rule, then the decay flag as the full pass applies it (the first unit
// at or above the trigger sets it, every later one decays), then the sums,
// all in unit order. A unit not listed ends at +0; with +0 at or above the
// trigger the first of them sets the flag, unless a listed unit before it
// did.
void SemanticLayer::updateListed(float rate, float decay, float threshold, float decayTrigger) {
  const float kept = 1.0f - decay;
  const bool zeroReachesTrigger = 0.0f >= decayTrigger;
  int firstNotListed = 0;  // the listed units are ascending and distinct
  while (static_cast<size_t>(firstNotListed) < listedCount_ &&
         listed_[firstNotListed] == firstNotListed)
    ++firstNotListed;
  float total = 0.0f;
  float above = 0.0f;
  size_t nonZeroCount = 0;
  for (size_t k = 0; k < listedCount_; ++k) {
    const int u = listed_[k];
    if (zeroReachesTrigger && firstNotListed < u) decayFlag_ = true;
    float a = applyNetInput(activation_[u], net_[u], rate);
    net_[u] = 0.0f;
    if (decayFlag_) {
      if (decay != 0.0f) a = a * kept;
    } else if (a >= decayTrigger) {
      decayFlag_ = true;
    }
    activation_[u] = a;
    if (a != 0.0f) {
      nonZero_[nonZeroCount++] = u;
      total += a;
      if (a >= threshold) above += a;
    }
  }
  if (zeroReachesTrigger && firstNotListed < units()) decayFlag_ = true;
  totalActivation_ = total;
  totalAboveThreshold_ = above;
  nonZeroCount_ = nonZeroCount;
}

void SemanticLayer::fillOthersNetInput() {
  size_t k = 0;
  for (int u = 0, n = units(); u < n; ++u) {
    if (k < listedCount_ && listed_[k] == u)
      ++k;
    else
      net_[u] = others_;
  }
}

void SemanticLayer::noteDecayFactor(float decay) {
  if (decayMayMakeNegativeZero(decay)) mayHoldNegativeZero_ = true;
}

// The sums run over the non-zero units alone, in unit order: a zero adds
// nothing to a sum begun at +0 (such a sum is never -0). They are added
// without branches, as under noise the units that are above the threshold
// follow no pattern a predictor could learn.
void SemanticLayer::addUpTotals(float threshold) {
  listNonZeroUnits();
  float total = 0.0f;
  float above = 0.0f;
  for (size_t k = 0; k < nonZeroCount_; ++k) {
    const float a = activation_[nonZero_[k]];
    total += a;
    above += selectFloat(a >= threshold, a, 0.0f);
  }
  totalActivation_ = total;
  totalAboveThreshold_ = above;
}

// A block at a time: a mask of the block's non-zero units, then one step
// per set bit, so that the branches follow the count of non-zero units
// rather than which ones they are, which under noise follows no pattern a
// predictor could learn.
void SemanticLayer::listNonZeroUnits() {
  const float* a = activation_.data();
  const int n = units();
  int* list = nonZero_.data();
  size_t count = 0;
  for (int from = 0; from < n; from += kMaskBlock) {
    uint32_t nonZero = nonZeroMask(a + from, std::min(kMaskBlock, n - from));
    for (; nonZero != 0; nonZero &= nonZero - 1)
      list[count++] = from + std::countr_zero(nonZero);
  }
  nonZeroCount_ = count;
}

void SemanticLayer::noteNonZeroUnits() {
  listNonZeroUnits();
  mayHoldNegativeZero_ = holdsNegativeZero(activation_.data(), units());
  othersSet_ = false;
}

}  // namespace velm
