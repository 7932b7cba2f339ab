// The activation rule shared by every updated layer of the network, and the
// decay flag's part of an update. Both are written without branches on the
// data, so that a pass over a whole layer vectorises.
#ifndef VELM_NETWORK_ACTIVATION_RULE_H_
#define VELM_NETWORK_ACTIVATION_RULE_H_

#include <bit>
#include <cmath>
#include <cstdint>

namespace velm {

// `yes` when `condition` holds, else `no`, by masking bits: both values are
// computed anyway, and the compiler then vectorises loops that use this.
inline float selectFloat(bool condition, float yes, float no) {
  const uint32_t mask = 0u - static_cast<uint32_t>(condition);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(yes) & mask) |
                              (std::bit_cast<uint32_t>(no) & ~mask));
}

// The activation after one step from `activation` with net input `net`:
// excitation moves it towards 1 (activation + (1 - activation) x net x
// rate), inhibition towards 0 (activation + activation x net x rate); the
// result is clamped to [0, 1]. Single precision, in this order of
// operations. Only the factor before net differs between the two, so it is
// chosen first and the rest computed once; the clamps are masks too, which
// keeps the vectorised pass short.
inline float applyNetInput(float activation, float net, float rate) {
  const float towards = selectFloat(net >= 0.0f, 1.0f - activation, activation);
  const float a = activation + towards * net * rate;
  const float below = selectFloat(a > 1.0f, 1.0f, a);
  return selectFloat(below < 0.0f, 0.0f, below);
}

// True when an update without noise leaves the unit at exactly +0: its
// activation is +0 and its net input `net` (any bias included) is negative
// and finite. Then the rule picks the factor activation = +0, and
// +0 + (+0 x net) x rate = +0 + (-0 x rate) = +0 for every finite rate; the
// clamps keep +0, and decay multiplies it by 1 - decay >= 0, which keeps +0
// for decay in [0, 1]. Branch-free, for a vectorised pass.
inline bool staysAtZero(float activation, float net) {
  return (std::bit_cast<uint32_t>(activation) == 0u) & (net < 0.0f) & (net > -HUGE_VALF);
}

// Whether decaying by `decay` may turn +0 into -0: only a factor 1 - decay
// below 0 (or NaN) does; decay in [0, 1] never does. The rule itself never
// makes -0 from +0, so a layer can hold -0 only after such a decay.
inline bool decayMayMakeNegativeZero(float decay) { return !(1.0f - decay >= 0.0f); }

// Whether any of the `count` activations `a` is -0.
inline bool holdsNegativeZero(const float* a, int count) {
  for (int i = 0; i < count; ++i) {
    if (std::bit_cast<uint32_t>(a[i]) == std::bit_cast<uint32_t>(-0.0f)) return true;
  }
  return false;
}

// `activation` shrunk by `decay`, clamped to [0, 1].
inline float decayed(float activation, float decay) {
  float a = activation * (1.0f - decay);
  if (a > 1.0f) return 1.0f;
  if (a < 0.0f) return 0.0f;
  return a;
}

// Finishes an update of the `count` activations `a`, computed in order but
// without decay: from the unit after the one that sets `flag` (the first at
// or above `trigger`; from the first unit when the flag was set already),
// every activation is multiplied by (1 - decay) unless decay is 0. This is
// decaying each unit as it is updated once the flag is set. `reached` tells
// whether any of the activations is at or above `trigger` (the update pass
// notes it for free); without one an unset flag stays unset.
inline void applyDecayFlag(float* a, int count, bool& flag, float decay, float trigger,
                           bool reached) {
  int from = 0;
  if (!flag) {
    if (!reached) return;
    // Blocks with no unit at or above the trigger are passed over whole.
    constexpr int kBlock = 16;
    while (from + kBlock <= count) {
      unsigned reached = 0;
      for (int k = 0; k < kBlock; ++k) reached |= a[from + k] >= trigger;
      if (reached) break;
      from += kBlock;
    }
    while (from < count && !(a[from] >= trigger)) ++from;
    if (from == count) return;
    flag = true;
    ++from;
  }
  if (decay == 0.0f) return;
  const float kept = 1.0f - decay;
  for (int i = from; i < count; ++i) a[i] = a[i] * kept;
}

// One update of the `count` activations `a`: the activation rule with the net
// input `netInput(i)` of each unit, in index order, then the decay flag. The
// rule runs as one branch-free pass that the compiler can vectorise.
template <typename NetInput>
inline void updateActivations(float* a, int count, float rate, bool& flag, float decay,
                              float trigger, NetInput netInput) {
  unsigned reached = 0;
  for (int i = 0; i < count; ++i) {
    a[i] = applyNetInput(a[i], netInput(i), rate);
    reached |= static_cast<unsigned>(a[i] >= trigger);
  }
  applyDecayFlag(a, count, flag, decay, trigger, reached != 0);
}

}  // namespace velm

#endif  // VELM_NETWORK_ACTIVATION_RULE_H_
