// The activation rule shared by every updated layer of the network.
#ifndef VELM_NETWORK_ACTIVATION_RULE_H_
#define VELM_NETWORK_ACTIVATION_RULE_H_

namespace velm {

// The activation after one step from `activation` with net input `net`:
// excitation moves it towards 1, inhibition towards 0, both at `rate`; the
// result is clamped to [0, 1]. Single precision, in this order of operations.
inline float applyNetInput(float activation, float net, float rate) {
  float a = net >= 0.0f ? activation + (1.0f - activation) * net * rate
                        : activation + activation * net * rate;
  if (a > 1.0f) return 1.0f;
  if (a < 0.0f) return 0.0f;
  return a;
}

// `activation` shrunk by `decay`, clamped to [0, 1].
inline float decayed(float activation, float decay) {
  float a = activation * (1.0f - decay);
  if (a > 1.0f) return 1.0f;
  if (a < 0.0f) return 0.0f;
  return a;
}

}  // namespace velm

#endif  // VELM_NETWORK_ACTIVATION_RULE_H_
